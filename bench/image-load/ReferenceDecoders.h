#pragma once
#include <QString>

// The fastest decoder available here for each format, called in the bench's own process and decoding into the
// same kind of memory as the image control (huge pages for a large picture), so that a ratio compares decoding
// alone. Each returns false when it could not decode the file.
bool decodeWithLibjpegTurbo(const QString& path);
bool decodeWithLibpng(const QString& path);
bool decodeWithLibtiff(const QString& path);
// ImageMagick's library, for formats without a library of their own; its start-up is done once beforehand by
// startImageMagick().
void startImageMagick(const char* programPath);
bool decodeWithImageMagick(const QString& path);
