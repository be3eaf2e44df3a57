#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QRgb>

#include <cstdint>

namespace pixora::bmp {

enum Compression : uint32_t {
    kRgb = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitFields = 3,
    kJpeg = 4,
    kPng = 5,
    kAlphaBitFields = 6,
};

// Everything decode() needs, validated against the file by readHeader().
struct Header {
    int width = 0;
    int height = 0; // always positive; topDown says the row order
    bool topDown = false;
    int bitsPerPixel = 0;
    uint32_t compression = kRgb;
    uint32_t masks[4] = {}; // red, green, blue, alpha for 16 and 32 bits per pixel
    QList<QRgb> palette;
    qsizetype pixelOffset = 0;
    QByteArray iccProfile;
};

// Reads and checks the headers; returns kImageOk or the error code for the file.
int readHeader(QByteArrayView data, bool hasFileHeader, Header& header);

} // namespace pixora::bmp
