#pragma once
#include <QImage>
#include <QList>
#include <QString>

// The shared video clips and what their manifest says about them.
struct CorpusClip {
    QString path;   // absolute
    QString name;   // as listed in the manifest
    QString expect; // ok, fail or either
    int frames = -1;
    int durationMs = -1;
};

QList<CorpusClip> readVideoCorpus();

// The frame index drawn as a barcode along the bottom of every corpus picture; -1 when unreadable.
int readBarcode(const QImage& picture);

// Frame n of a file as FFmpeg decodes it straight through from the start, with no seeking.
QImage referenceFrame(const QString& path, int frame);

// Mean absolute difference per channel of two pictures of the same size (255 when sizes differ).
double meanDifference(const QImage& a, const QImage& b);
