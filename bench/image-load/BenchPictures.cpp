/*
 * Builds the bench's input files. makeBenchPicture fills a repeatable RGB32 picture, and
 * writeBenchFile writes it in the requested format. Most formats go through Qt's writer, TGA and
 * PCX go through the external convert program, and WMF becomes a generated placeable metafile of
 * random shapes that uses only the picture's size. The metafile's records are built first so that
 * its header can state the total length.
 */
#include "BenchPictures.h"

#include <QFile>
#include <QImageWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QtEndian>

#include <cmath>

QImage makeBenchPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    // A fixed seed makes every run produce the same pixels, so timings always compare the same
    // input.
    QRandomGenerator random(42);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int noise = int(random.bounded(16));
            // Red ramps from left to right. With the noise added it can pass 255, and the mask
            // then wraps it to a low value instead of clamping: 250 + 10 gives 4.
            const int r = (x * 255 / width + noise) & 0xFF;
            const int g = int(128 + 100 * std::sin(x / 37.0) * std::cos(y / 53.0)) + noise / 2;
            // Blue ramps from top to bottom and gains 20 on every other 8×8 cell: x 8..15, y 0..7
            // gives (1 + 0) % 2 = 1.
            const int b = (y * 255 / height + ((x / 8 + y / 8) % 2) * 20) & 0xFF;
            row[x] = qRgb(r, qBound(0, g, 255), b);
        }
    }
    return picture;
}

namespace {

void appendRecord(QByteArray& out, uint16_t function, std::initializer_list<int16_t> params)
{
    // The size field counts 16-bit words: two for itself, one for the function and one per
    // parameter, so SetWindowExt with two parameters is 5 words, 10 bytes.
    const uint32_t words = 3 + uint32_t(params.size());
    out.append(reinterpret_cast<const char*>(&words), 4);
    out.append(reinterpret_cast<const char*>(&function), 2);
    for (int16_t p : params)
        out.append(reinterpret_cast<const char*>(&p), 2);
}

// A placeable metafile drawing a clip-art-like scene: filled polygons, ellipses, lines.
QByteArray makeMetafile(int width, int height, int shapes)
{
    QByteArray records;
    QRandomGenerator random(7);
    appendRecord(records, 0x020B, {0, 0});                            // SetWindowOrg
    appendRecord(records, 0x020C, {int16_t(height), int16_t(width)}); // SetWindowExt
    for (int i = 0; i < shapes; ++i) {
        const auto colour = random.generate() & 0xFFFFFF;
        // The 24-bit colour goes out as its low 16 bits followed by its top 8 bits.
        appendRecord(records, 0x02FC, {0, int16_t(colour & 0xFFFF), int16_t(colour >> 16), 0}); // brush
        appendRecord(records, 0x012D, {0});                                                     // select
        const int16_t x = int16_t(random.bounded(width));
        const int16_t y = int16_t(random.bounded(height));
        const int16_t size = int16_t(20 + random.bounded(200));
        // Odd shapes are ellipses with a size×size box at (x, y), given as bottom, right, top,
        // left. Even shapes are three-point polygons, a right triangle with corners (x, y), (x +
        // size, y) and (x, y + size).
        if (i % 2)
            appendRecord(records, 0x0418, {int16_t(y + size), int16_t(x + size), y, x}); // Ellipse
        else
            appendRecord(records, 0x0324, {3, x, y, int16_t(x + size), y, x, int16_t(y + size)}); // Polygon
        appendRecord(records, 0x01F0, {0});                                                       // DeleteObject
    }
    // A record with function 0 and no parameters ends the stream.
    appendRecord(records, 0x0000, {});
    QByteArray file;
    auto put16 = [&](uint16_t v) { file.append(reinterpret_cast<const char*>(&v), 2); };
    auto put32 = [&](uint32_t v) { file.append(reinterpret_cast<const char*>(&v), 4); };
    put32(0x9AC6CDD7);
    put16(0);
    put16(0);
    put16(0);
    put16(uint16_t(width));
    put16(uint16_t(height));
    put16(96);
    put32(0);
    // XORs the ten 16-bit words written so far, the whole placeable header before the checksum.
    uint16_t checksum = 0;
    for (int i = 0; i < file.size(); i += 2)
        checksum ^= qFromLittleEndian<uint16_t>(file.constData() + i);
    put16(checksum);
    put16(1);
    put16(9);
    put16(0x300);
    // Total length in 16-bit words, counting the 18-byte header begun by put16(1) and the records.
    // Every record is an even number of bytes, so the division loses nothing.
    put32(uint32_t((18 + records.size()) / 2));
    put16(1);
    put32(8);
    put16(0);
    return file + records;
}

} // namespace

QString writeBenchFile(const QImage& picture, const QString& format, const QString& folder)
{
    const QString path = folder + "/bench." + format.toLower();
    // WMF gets a metafile of 4000 random shapes sized to the picture; the pixels themselves are
    // not written.
    if (format == "WMF") {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(makeMetafile(picture.width(), picture.height(), 4000));
        return path;
    }
    if (format == "TGA" || format == "PCX") {
        const QString source = folder + "/source.png";
        // QProcess::execute returns non-zero when convert fails or cannot be started, and either
        // way the path comes back empty.
        if (!picture.save(source) || QProcess::execute("convert", {source, path}) != 0)
            return {};
        return path;
    }
    // Qt's writer is picked by the lower-cased format name, which is also the file's extension.
    QImageWriter writer(path, format.toLower().toLatin1());
    if (format == "JPEG")
        writer.setQuality(90);
    if (format == "TIFF")
        writer.setCompression(1); // LZW
    return writer.write(picture) ? path : QString();
}
