// Small files that ask for far more memory or work than their size: each ends with a
// picture or a clear error (too large), through the load entry point. Those too big to keep
// as files are made here; the small ones are fixtures (FixtureTest).
#include "ImageDecoder.h"

#include <QByteArray>
#include <QtEndian>

#include <cstdio> // jpeglib.h needs FILE
#include <functional>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <vector>
#include <zlib.h>

namespace {

void append16(QByteArray& bytes, uint16_t value) { bytes.append(char(value & 0xFF)).append(char(value >> 8)); }

// A WPG 1 file: its header, then records of a type byte, a length and the data.
class Wpg1 {
public:
    Wpg1& record(uint8_t type, const QByteArray& data)
    {
        records_.append(char(type));
        if (data.size() < 0xFF) {
            records_.append(char(data.size()));
        } else {
            records_.append(char(0xFF));
            append16(records_, uint16_t(0x8000 | (data.size() >> 16)));
            append16(records_, uint16_t(data.size() & 0xFFFF));
        }
        records_ += data;
        return *this;
    }
    Wpg1& repeat(uint8_t type, const QByteArray& data, int count)
    {
        for (int i = 0; i < count; ++i)
            record(type, data);
        return *this;
    }
    QByteArray file() const
    {
        QByteArray header("\xffWPC", 4);
        header += QByteArray("\x10\x00\x00\x00\x01\x16\x01\x00\x00\x00\x00\x00", 12);
        return header + records_ + QByteArray("\x10\x00", 2);
    }
    static QByteArray words(std::initializer_list<int> values)
    {
        QByteArray bytes;
        for (int value : values)
            append16(bytes, uint16_t(value));
        return bytes;
    }

private:
    QByteArray records_;
};

constexpr uint8_t kWpgFillAttributes = 0x01;
constexpr uint8_t kWpgLineAttributes = 0x02;
constexpr uint8_t kWpgRectangle = 0x07;
constexpr uint8_t kWpgEllipse = 0x09;
constexpr uint8_t kWpgBitmap = 0x0B;
constexpr uint8_t kWpgStart = 0x0F;

// A page of the given size in 1/1200 inch, 65535 (5243 pixels) at most.
Wpg1 wpgPage(int widthUnits, int heightUnits)
{
    Wpg1 wpg;
    wpg.record(kWpgStart, QByteArray("\x01\x00", 2) + Wpg1::words({widthUnits, heightUnits}));
    return wpg;
}

// The largest page; filled shapes with a wide outline.
Wpg1 wpgPageWithStyle()
{
    Wpg1 wpg = wpgPage(65535, 65535);
    wpg.record(kWpgFillAttributes, QByteArray("\x01\x01", 2));
    wpg.record(kWpgLineAttributes, QByteArray("\x01\x01", 2) + Wpg1::words({50}));
    return wpg;
}

// A one-bit bitmap, every row one run of white, rows repeated 256 at a time.
QByteArray wpgBlankBitmap(int width, int height)
{
    QByteArray row;
    for (int left = (width + 7) / 8; left > 0; left -= 127)
        row += QByteArray(1, char(0x80 | std::min(left, 127))) + QByteArray(1, '\0');
    QByteArray data = Wpg1::words({width, height, 1, 75, 75});
    for (int rows = height; rows > 0;) {
        const int repeat = std::min(rows - 1, 255);
        data += row;
        if (repeat > 0)
            data += QByteArray(1, '\0') + QByteArray(1, char(repeat));
        rows -= repeat + 1;
    }
    return data;
}

// A grey JPEG of side x side pixels, each of its 64 coefficients sent in a scan of its own and
// refined in a second one: 128 scans, each decoded over the whole picture.
QByteArray jpegOf128Scans(int side)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long outBytes = 0;
    jpeg_mem_dest(&cinfo, &out, &outBytes);
    cinfo.image_width = JDIMENSION(side);
    cinfo.image_height = JDIMENSION(side);
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    std::vector<jpeg_scan_info> scans;
    for (int coefficient = 0; coefficient < 64; ++coefficient)
        scans.push_back({1, {0}, coefficient, coefficient, 0, 1});
    for (int coefficient = 0; coefficient < 64; ++coefficient)
        scans.push_back({1, {0}, coefficient, coefficient, 1, 0});
    cinfo.scan_info = scans.data();
    cinfo.num_scans = int(scans.size());
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(size_t(side), 128);
    for (int y = 0; y < side; ++y) {
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    const QByteArray jpeg(reinterpret_cast<const char*>(out), qsizetype(outBytes));
    std::free(out);
    return jpeg;
}

QByteArray pngChunk(const char* kind, const QByteArray& body)
{
    QByteArray typed = QByteArray(kind, 4) + body;
    const uint32_t length = qToBigEndian<uint32_t>(uint32_t(body.size()));
    const uint32_t crc = qToBigEndian<uint32_t>(
        uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))));
    return QByteArray(reinterpret_cast<const char*>(&length), 4) + typed +
           QByteArray(reinterpret_cast<const char*>(&crc), 4);
}

QByteArray zlibCompressed(const QByteArray& data)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
              uLong(data.size()), 9);
    out.truncate(qsizetype(size));
    return out;
}

// A 1 x 1 picture followed by compressed text chunks of 8 MB of text in all.
QByteArray pngWithCompressedText()
{
    QByteArray header;
    for (uint32_t side : {1u, 1u}) {
        const uint32_t bigEndian = qToBigEndian(side);
        header.append(reinterpret_cast<const char*>(&bigEndian), 4);
    }
    header += QByteArray("\x08\x02\x00\x00\x00", 5);
    QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header);
    const QByteArray text = zlibCompressed(QByteArray(1 << 20, 'a'));
    for (int i = 0; i < 8; ++i) {
        png += pngChunk("zTXt", QByteArray("Comment\0\0", 9) + text);
        png += pngChunk("iTXt", QByteArray("Comment\0\x01\0\0\0", 13) + text);
    }
    png += pngChunk("IDAT", zlibCompressed(QByteArray("\x00\x80\x80\x80", 4)));
    return png + pngChunk("IEND", {});
}

struct Bomb {
    const char* name;
    const char* fileName; // its extension is the load entry point's hint
    std::function<QByteArray()> make;
    int expectedCode;
};

const Bomb kBombs[] = {
    {"WpgTenThousandEllipsesOverThePage", "bomb.wpg",
     [] {
         return wpgPageWithStyle()
             .repeat(kWpgEllipse, Wpg1::words({32767, 32767, 32000, 32000, 0, 0, 360, 0}), 10000)
             .file();
     },
     pixora::kImageTooLarge},
    {"WpgTenThousandRectanglesOverThePage", "bomb.wpg",
     [] { return wpgPageWithStyle().repeat(kWpgRectangle, Wpg1::words({0, 0, 32000, 32000}), 10000).file(); },
     pixora::kImageTooLarge},
    {"WpgBitmapOf16384x16383", "bomb.wpg",
     [] { return wpgPage(65535, 65535).record(kWpgBitmap, wpgBlankBitmap(16384, 16383)).file(); }, pixora::kImageTooLarge},
    {"WpgThousandBitmapsOf1024Square", "bomb.wpg",
     [] { return wpgPageWithStyle().repeat(kWpgBitmap, wpgBlankBitmap(1024, 1024), 1000).file(); },
     pixora::kImageTooLarge},
    {"WpgBitmapOf1024SquareLoads", "fine.wpg",
     [] { return wpgPage(16384, 16384).record(kWpgBitmap, wpgBlankBitmap(1024, 1024)).file(); }, pixora::kImageOk},
    {"JpegOf128ProgressiveScans", "bomb.jpg", [] { return jpegOf128Scans(1024); }, pixora::kImageTooLarge},
    {"PngOf1x1With8MbOfCompressedText", "bomb.png", pngWithCompressedText, pixora::kImageOk},
};

void PrintTo(const Bomb& bomb, std::ostream* out) { *out << bomb.name; }

class ImageBomb : public testing::TestWithParam<Bomb> {};

TEST_P(ImageBomb, EndsWithAPictureOrTheTooLargeError)
{
    const Bomb& bomb = GetParam();
    const pixora::DecodeResult result = pixora::decodeImageData(bomb.make(), bomb.fileName);
    EXPECT_EQ(result.errorCode, bomb.expectedCode);
    EXPECT_EQ(result.image.isNull(), result.errorCode != pixora::kImageOk);
}

INSTANTIATE_TEST_SUITE_P(Files, ImageBomb, testing::ValuesIn(kBombs),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
