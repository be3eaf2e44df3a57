#pragma once
#include <QImage>
#include <QString>

// How far a decode may stray from its reference.
struct Tolerance {
    int maxChannelDiff = 0;   // largest difference in any channel of any pixel
    double maxMeanDiff = 0.0; // mean over pixels of the largest channel difference
    int sizeSlackPercent = 0; // how far width and height may differ, in percent
    int blurFactor = 1;       // >1: compare both shrunk by this factor, flattened on white
    // Compare what each picture draws, cut to where it puts anything: for references from a
    // renderer that stretches a drawing to fill its frame (libwmf) where ours keeps the scale
    // the file declares.
    bool drawnPartOnly = false;
};

// Empty when the pictures agree within the tolerance, else what differs. Colour is
// compared only where both pictures are not fully transparent.
QString comparePictures(const QImage& actual, const QImage& reference, const Tolerance& tolerance);
