#pragma once
#include <QString>

// Writes pictures of hundreds of megapixels row by row, so that neither the writer nor the test holds the
// whole picture: the big files that loads are tested and measured on are made when needed, never kept.
// The rows are a smooth gradient with a diagonal stripe, cheap to write and far from a single colour.
// Each returns false when the file cannot be written.
bool writeLargeJpeg(const QString& path, int width, int height);
bool writeLargePng(const QString& path, int width, int height);
