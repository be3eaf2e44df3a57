// Small metafiles that ask for a great deal of work: each must end soon, with a picture or
// with the too-large error, and never take the memory of what it asks for. Most are too big
// to keep as files (up to a few megabytes), so they are made here.
#include "WmfDecoder.h"

#include <QByteArray>
#include <QtEndian>

#include <functional>
#include <gtest/gtest.h>

namespace {

// Records of a metafile, put together in memory.
class Metafile {
public:
    // The size counts 16-bit words, three for itself and the function plus the parameters: SaveDc
    // alone is 3 and SetPixel with four words is 7, so parameters must be whole words.
    void record(uint16_t function, const QByteArray& params = {})
    {
        Q_ASSERT(params.size() % 2 == 0);
        append32(body_, uint32_t(3 + params.size() / 2));
        append16(body_, function);
        body_ += params;
    }

    // A placeable metafile of width x height logical units at 96 units per inch.
    QByteArray placeable(int width, int height, int objects = 16) const
    {
        // Twenty bytes of placeable header: the key, a zero handle, the box from 0,0 to
        // width,height, 96 units per inch and a zero reserved field; the checksum XORs those ten
        // words.
        QByteArray file;
        append32(file, 0x9AC6CDD7);
        for (int value : {0, 0, 0, width, height, 96})
            append16(file, uint16_t(value));
        append32(file, 0);
        uint16_t checksum = 0;
        for (qsizetype i = 0; i < file.size(); i += 2)
            checksum ^= qFromLittleEndian<uint16_t>(file.constData() + i);
        append16(file, checksum);
        return file + standard(objects);
    }

    QByteArray plain(int objects = 16) const { return standard(objects); }

    static QByteArray words(std::initializer_list<int> values)
    {
        QByteArray bytes;
        for (int value : values)
            append16(bytes, uint16_t(value));
        return bytes;
    }

    static void append16(QByteArray& bytes, uint16_t value)
    {
        bytes.append(char(value & 0xFF)).append(char(value >> 8));
    }
    static void append32(QByteArray& bytes, uint32_t value)
    {
        append16(bytes, uint16_t(value & 0xFFFF));
        append16(bytes, uint16_t(value >> 16));
    }

private:
    // The standard header: type 1, a header of 9 words, version 0x300, the file's length in words,
    // the object table size, then a zero largest-record size and parameter count.
    QByteArray standard(int objects) const
    {
        QByteArray file;
        const QByteArray end = words({3, 0, 0});
        for (int value : {1, 9, 0x300})
            append16(file, uint16_t(value));
        // One SaveDc record plus the closing record of three words gives 9 + 3 + 3 = 15 words.
        append32(file, uint32_t(9 + (body_.size() + end.size()) / 2));
        append16(file, uint16_t(objects));
        append32(file, 0);
        append16(file, 0);
        return file + body_ + end;
    }

    QByteArray body_;
};

constexpr uint16_t kSaveDc = 0x001E;
constexpr uint16_t kDeleteObject = 0x01F0;
constexpr uint16_t kCreateFontIndirect = 0x02FB;
constexpr uint16_t kSelectClipRegion = 0x012C;
constexpr uint16_t kSelectObject = 0x012D;
constexpr uint16_t kDibCreatePatternBrush = 0x0142;
constexpr uint16_t kCreateBrushIndirect = 0x02FC;
constexpr uint16_t kCreateRegion = 0x06FF;
constexpr uint16_t kExcludeClipRect = 0x0415;
constexpr uint16_t kRectangle = 0x041B;
constexpr uint16_t kEllipse = 0x0418;
constexpr uint16_t kSetPixel = 0x041F;
constexpr uint16_t kPolygon = 0x0324;
constexpr uint16_t kExtTextOut = 0x0A32;
constexpr uint16_t kStretchDib = 0x0F43;

// A region of one rectangle per scan, each scan a step further right: nothing merges.
QByteArray staircaseRegion(int steps)
{
    QByteArray scans;
    // Scan i is a count of 2, top i, bottom i+1, left i, right i+2 and the count again: no two
    // scans share rows, so 4096 steps keep 4096 rectangles in a box steps+2 wide and steps tall.
    for (int i = 0; i < steps; ++i)
        scans += Metafile::words({2, i, i + 1, i, i + 2, 2});
    return Metafile::words({0, 6}) + Metafile::words({0, 0}) + Metafile::words({int(scans.size()), steps, 4}) +
           Metafile::words({0, 0, steps + 2, steps}) + scans;
}

// An RLE8 device-independent bitmap: the first rows each one run of grey, a few bytes a row.
QByteArray rleBitmap(int width, int height, int rows)
{
    QByteArray pixels;
    // Each row is a run of 255 pixels of palette entry 1 and an end-of-line, four bytes a row, and
    // 00 01 ends the bitmap: 16000 rows take 64 KB while declaring 256 million pixels.
    for (int row = 0; row < rows; ++row)
        pixels += QByteArray::fromRawData("\xFF\x01\x00\x00", 4);
    pixels += QByteArray::fromRawData("\x00\x01", 2);
    QByteArray dib;
    Metafile::append32(dib, 40);
    Metafile::append32(dib, uint32_t(width));
    Metafile::append32(dib, uint32_t(height));
    dib += Metafile::words({1, 8});
    Metafile::append32(dib, 1); // RLE8
    Metafile::append32(dib, uint32_t(pixels.size()));
    for (int value : {2835, 2835, 2, 2})
        Metafile::append32(dib, uint32_t(value));
    // Two palette entries, black and grey, as many as the header declares.
    Metafile::append32(dib, 0x00000000);
    Metafile::append32(dib, 0x00808080);
    return dib + pixels;
}

void stretchDib(Metafile& wmf, const QByteArray& dib, int width, int height, int targetSize)
{
    QByteArray params;
    Metafile::append32(params, 0x00CC0020); // SRCCOPY
    // After the raster operation and a zero colour usage: the whole source, height by width from
    // 0,0, stretched into a targetSize square at the origin.
    params += Metafile::words({0, height, width, 0, 0, targetSize, targetSize, 0, 0});
    wmf.record(kStretchDib, params + dib);
}

// A font record: character height, escapement in tenths of a degree, face name.
QByteArray font(int height, int escapementTenths, const QByteArray& face)
{
    QByteArray name = face + '\0';
    // Record parameters must be whole words, so an odd-length name gets a second zero byte.
    if (name.size() % 2)
        name += '\0';
    // A negative height with zero width, the escapement repeated as orientation, weight 400, then
    // eight zero bytes.
    return Metafile::words({-height, 0, escapementTenths, escapementTenths, 400, 0, 0, 0, 0}) + name;
}

// Text of two letters placed far apart, so the box behind them is long.
QByteArray spreadText(int x, int y, int advance)
{
    // y, x, two characters, no options, the letters, then one advance each, so the second letter
    // lands advance units after the first.
    return Metafile::words({y, x, 2, 0}) + QByteArray("ab") + Metafile::words({advance, advance});
}

struct WorkBomb {
    const char* name;
    std::function<QByteArray()> make;
    // Bombs whose work the budget must count: they end as too large, not with a picture
    // after all the work they ask for.
    bool budgetRunsOut = false;
};

const WorkBomb kWorkBombs[] = {
    {"ClipRegionOf4096RectanglesThen100000Pixels",
     [] {
         Metafile wmf;
         wmf.record(kCreateRegion, staircaseRegion(4096));
         wmf.record(kSelectClipRegion, Metafile::words({0}));
         // The colour is 0x000000FF; y and x use different moduli, 4096 and 4099, so the points do
         // not all fall on one diagonal.
         for (int i = 0; i < 100000; ++i)
             wmf.record(kSetPixel, Metafile::words({0x00FF, 0, i % 4096, i % 4099}));
         return wmf.placeable(4096, 4096);
     }},
    {"RleBitmapOf16000SquareInOneRecord",
     [] {
         Metafile wmf;
         // One record carries 64 KB of bitmap declaring 256 million pixels, squeezed into a
         // 1000-unit square.
         stretchDib(wmf, rleBitmap(16000, 16000, 16000), 16000, 16000, 1000);
         return wmf.placeable(1000, 1000);
     }},
    {"EightRleBitmapsOf16000Square",
     [] {
         Metafile wmf;
         const QByteArray dib = rleBitmap(16000, 16000, 16000);
         for (int i = 0; i < 8; ++i)
             stretchDib(wmf, dib, 16000, 16000, 1000);
         return wmf.placeable(1000, 1000);
     }},
    {"PatternBrushOf16000SquareSelectedAndFilled",
     [] {
         Metafile wmf;
         // Two zero words, then the bitmap; the brush is the only object made, so the select below
         // finds it at table entry 0.
         wmf.record(kDibCreatePatternBrush, Metafile::words({0, 0}) + rleBitmap(16000, 16000, 16000));
         wmf.record(kSelectObject, Metafile::words({0}));
         wmf.record(kRectangle, Metafile::words({1000, 1000, 0, 0}));
         return wmf.placeable(1000, 1000);
     }},
    {"Select1000TimesARegionOf4096Rectangles",
     [] {
         Metafile wmf;
         wmf.record(kCreateRegion, staircaseRegion(4096));
         // The same 4096-rectangle region becomes the clip 1000 times over.
         for (int i = 0; i < 1000; ++i)
             wmf.record(kSelectClipRegion, Metafile::words({0}));
         wmf.record(kRectangle, Metafile::words({1000, 1000, 0, 0}));
         return wmf.placeable(4096, 4096);
     }},
    {"FiveHundredBitmapsOf4000Square",
     [] {
         Metafile wmf;
         // 16 million pixels a bitmap, 8 billion across the 500 records.
         const QByteArray dib = rleBitmap(4000, 4000, 4000);
         for (int i = 0; i < 500; ++i)
             stretchDib(wmf, dib, 4000, 4000, 1000);
         return wmf.placeable(1000, 1000);
     }},
    {"TwentyThousandScatteredExcludedRectangles",
     [] {
         Metafile wmf;
         for (int i = 0; i < 20000; ++i) {
             const int x = (i * 37) % 1000;
             const int y = (i * 91) % 1000;
             // Parameters run bottom, right, top, left, cutting a 2 x 2 hole at x, y: i = 1 gives
             // 37, 91, and the pair repeats every 1000 records.
             wmf.record(kExcludeClipRect, Metafile::words({y + 2, x + 2, y, x}));
         }
         wmf.record(kRectangle, Metafile::words({1000, 1000, 0, 0}));
         return wmf.placeable(1000, 1000);
     }},
    {"SeventyThousandObjectsIntoAFullTable",
     [] {
         Metafile wmf;
         for (int i = 0; i < 70000; ++i)
             wmf.record(kCreateBrushIndirect, Metafile::words({0, 0x00FF, 0, 0}));
         wmf.record(kRectangle, Metafile::words({100, 100, 0, 0}));
         // None of the 70000 brushes is deleted, so they outnumber the 65535 table entries the
         // header declares.
         return wmf.placeable(100, 100, 65535);
     }},
    {"HundredThousandEllipsesOverTheWholePicture",
     [] {
         Metafile wmf;
         // Each ellipse's box, given bottom, right, top, left, covers the whole 4096-unit picture.
         for (int i = 0; i < 100000; ++i)
             wmf.record(kEllipse, Metafile::words({4096, 4096, 0, 0}));
         return wmf.placeable(4096, 4096);
     }},
    {"HundredPolygonsOf8000Points",
     [] {
         Metafile wmf;
         QByteArray points = Metafile::words({8000});
         // Multiplying by large odd numbers modulo 4096 scatters the 8000 points over the square.
         for (int i = 0; i < 8000; ++i)
             points += Metafile::words({(i * 7919) % 4096, (i * 104729) % 4096});
         for (int i = 0; i < 100; ++i)
             wmf.record(kPolygon, points);
         return wmf.placeable(4096, 4096);
     }},
    {"TwoHundredTextsOf8000PlacedCharacters",
     [] {
         Metafile wmf;
         // At y 100, x 0: 8000 characters, no options, 8000 letters W and an advance of 1 for
         // each.
         QByteArray params = Metafile::words({100, 0, 8000, 0}) + QByteArray(8000, 'W');
         for (int i = 0; i < 8000; ++i)
             params += Metafile::words({1});
         for (int i = 0; i < 200; ++i)
             wmf.record(kExtTextOut, params);
         return wmf.placeable(4096, 4096);
     }},
    {"ThousandSavedStatesEachWithAComplexClip",
     [] {
         Metafile wmf;
         for (int i = 0; i < 2000; ++i) {
             // Each clip change is followed by a save, so every saved state holds a different
             // clip; plain() gives no placeable header.
             wmf.record(kExcludeClipRect, Metafile::words({i % 1000 + 1, i % 997 + 1, i % 1000, i % 997}));
             wmf.record(kSaveDc);
         }
         wmf.record(kRectangle, Metafile::words({1000, 1000, 0, 0}));
         return wmf.plain();
     }},
    // The box behind opaque text turned 45 degrees crosses the whole picture however small the letters are.
    {"FiftyThousandOpaqueTextsTurnedAcrossThePicture",
     [] {
         Metafile wmf;
         // Height 10 with an escapement of 450 tenths, 45 degrees.
         wmf.record(kCreateFontIndirect, font(10, 450, "Arial"));
         wmf.record(kSelectObject, Metafile::words({0}));
         // Each text starts at 0, 4096 with its second letter 16000 units after the first.
         for (int i = 0; i < 50000; ++i)
             wmf.record(kExtTextOut, spreadText(0, 4096, 16000));
         return wmf.placeable(4096, 4096);
     },
     true},
    // Every face name is a new match against the font database.
    {"TenThousandTextsEachInANewFace",
     [] {
         Metafile wmf;
         for (int i = 0; i < 10000; ++i) {
             // Face0, Face1 and so on: each round creates, selects, draws with and deletes a new
             // font, so table entry 0 is reused.
             wmf.record(kCreateFontIndirect, font(20, 0, "Face" + QByteArray::number(i)));
             wmf.record(kSelectObject, Metafile::words({0}));
             wmf.record(kExtTextOut, spreadText(10, 100, 10));
             wmf.record(kDeleteObject, Metafile::words({0}));
         }
         return wmf.placeable(1000, 1000);
     },
     true},
};

// Lets gtest print a parameter as its name, not its bytes.
void PrintTo(const WorkBomb& bomb, std::ostream* out) { *out << bomb.name; }

class WmfWorkBomb : public testing::TestWithParam<WorkBomb> {};

TEST_P(WmfWorkBomb, EndsWithAPictureOrTheTooLargeError)
{
    // The metafile is made inside the test and goes straight to the metafile decoder.
    const pixora::DecodeResult result = pixora::decodeWmf(GetParam().make());
    if (GetParam().budgetRunsOut)
        EXPECT_EQ(result.errorCode, pixora::kImageTooLarge);
    else
        EXPECT_TRUE(result.errorCode == pixora::kImageOk || result.errorCode == pixora::kImageTooLarge)
            << result.errorCode;
    EXPECT_EQ(result.image.isNull(), result.errorCode != pixora::kImageOk);
}

INSTANTIATE_TEST_SUITE_P(Files, WmfWorkBomb, testing::ValuesIn(kWorkBombs),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
