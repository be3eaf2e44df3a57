/*
 * Converts between QImage and nested rows of QRgb, so tests can write expected pictures inline and
 * compare whole pictures with a single EXPECT_EQ.
 */
#pragma once
#include <QImage>
#include <QList>
#include <vector>

// Small pictures written out as rows of pixel values, for exact comparisons.
using PixelRows = std::vector<std::vector<QRgb>>;

// The width comes from the first row, so rows must hold at least one row, each as long as the
// first.
inline QImage imageFromRows(const PixelRows& rows, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(int(rows.front().size()), int(rows.size()), format);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, rows[size_t(y)][size_t(x)]);
    return image;
}

// image.pixel gives ARGB values; for opaque formats the alpha is 0xff, which matches the qRgb
// values the tests write.
inline PixelRows rowsFromImage(const QImage& image)
{
    PixelRows rows(size_t(image.height()), std::vector<QRgb>(size_t(image.width())));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            rows[size_t(y)][size_t(x)] = image.pixel(x, y);
    return rows;
}

inline QRgb grey(int level) { return qRgb(level, level, level); }

inline PixelRows greyRows(const std::vector<std::vector<int>>& levels)
{
    PixelRows rows;
    for (const auto& line : levels) {
        rows.emplace_back();
        for (int level : line)
            rows.back().push_back(grey(level));
    }
    return rows;
}
