#include "BmpRle.h"

#include "ByteReader.h"

namespace pixora::bmp {

namespace {

class RleCanvas {
public:
    RleCanvas(const Header& header, QImage& image) : header_(header), image_(image) {}

    bool inside() const { return y_ < header_.height; }
    // A run must fit the rest of its row: data that spills over is damaged, and drawing
    // it on the next row would show a skewed picture as if it were fine.
    bool fits(int count) const { return x_ + count <= header_.width; }
    void put(uint8_t index)
    {
        row()[x_] = header_.palette[index];
        ++x_;
    }
    void endOfLine()
    {
        x_ = 0;
        ++y_;
    }
    void move(int dx, int dy)
    {
        x_ = qMin(x_ + dx, header_.width);
        y_ += dy;
    }

private:
    QRgb* row() { return reinterpret_cast<QRgb*>(image_.scanLine(header_.height - 1 - y_)); }

    const Header& header_;
    QImage& image_;
    int x_ = 0;
    int y_ = 0;
};

} // namespace

int decodeRle(QByteArrayView pixels, const Header& header, QImage& image)
{
    image.fill(Qt::transparent);
    const bool fourBit = header.compression == kRle4;
    RleCanvas canvas(header, image);
    ByteReader in(pixels);
    while (canvas.inside()) {
        const uint8_t count = in.u8();
        const uint8_t value = in.u8();
        if (!in.ok())
            return kImageUnreadable;
        if (count > 0) {
            if (!canvas.fits(count))
                return kImageUnreadable;
            for (int i = 0; i < count; ++i)
                canvas.put(fourBit ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
            continue;
        }
        switch (value) {
        case 0: // end of line
            canvas.endOfLine();
            break;
        case 1: // end of bitmap
            return kImageOk;
        case 2: { // delta: skipped pixels stay transparent
            const uint8_t dx = in.u8();
            const uint8_t dy = in.u8();
            if (!in.ok())
                return kImageUnreadable;
            canvas.move(dx, dy);
            break;
        }
        default: { // literal run, padded to a 16-bit boundary
            const int literalBytes = fourBit ? (value + 1) / 2 : value;
            const uint8_t* literal = in.bytes(literalBytes + (literalBytes & 1));
            if (!literal || !canvas.fits(value))
                return kImageUnreadable;
            for (int i = 0; i < value; ++i)
                canvas.put(fourBit ? (i % 2 == 0 ? literal[i / 2] >> 4 : literal[i / 2] & 0x0F) : literal[i]);
            break;
        }
        }
    }
    return kImageOk;
}

} // namespace pixora::bmp
