#pragma once
#include <QByteArray>
#include <QString>

// The fastest decoder available here for each format, used bare as the bench reference.
// Each returns false when it could not decode the file.
bool decodeWithLibjpegTurbo(const QByteArray& file);
bool decodeWithLibpng(const QByteArray& file);
bool decodeWithLibtiff(const QString& path);
// ImageMagick, for formats without a library: a whole `convert` run to raw RGBA.
bool decodeWithImageMagick(const QString& path);
