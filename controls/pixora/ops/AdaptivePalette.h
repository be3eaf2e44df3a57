#pragma once
#include <QImage>
#include <QList>

namespace pixora {

// An adaptive palette of at most maxColours (1..256) opaque colours for the picture, chosen to keep the squared
// RGB error small: Wu's variance-minimising box cuts on a 64-level colour histogram, then rounds of k-means that
// move each colour to the mean of the histogram cells nearest to it. Pixels with alpha below 128 take no part.
// A picture with no more colours than that gets exactly its own colours. Empty only when the picture is.
QList<QRgb> adaptivePalette(const QImage& image, int maxColours);

} // namespace pixora
