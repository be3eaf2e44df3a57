#pragma once
#include <QList>
#include <QString>

// One row of the image corpus manifest: a file and what a loader must do with it.
struct CorpusEntry {
    QString path;   // relative to the corpus folder
    QString format; // BMP, DIB, ... as the extension claims
    QString expect; // ok, fail or either
};

QString corpusDir();
QList<CorpusEntry> readManifest();
QString referencePath(const CorpusEntry& entry);
