#pragma once
#include <QImage>
#include <QString>

// How far a decode may stray from its reference.
struct Tolerance {
    int maxChannelDiff = 0;    // largest difference in any channel of any pixel
    double maxMeanDiff = 0.0;  // mean difference over all channels of all pixels
    int sizeSlack = 0;         // pixels the width and height may differ by
};

// Empty when the pictures agree within the tolerance, else what differs. Colour is
// compared only where the reference is not fully transparent.
QString comparePictures(const QImage& actual, const QImage& reference, const Tolerance& tolerance);
