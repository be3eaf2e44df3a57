#pragma once
#include <QImage>
#include <QString>

// A photograph-like test picture: smooth gradients with texture and some noise, so that
// compressed formats compress as they would on real pictures.
QImage makeBenchPicture(int width, int height);

// Writes the picture in each bench format into folder; returns the path, empty on failure.
// TGA and PCX are written by ImageMagick, WMF by a small metafile writer of our own.
QString writeBenchFile(const QImage& picture, const QString& format, const QString& folder);
