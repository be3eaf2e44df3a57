/*
 * Reads the corpus manifest, a tab-separated table whose first line names the columns, into
 * entries of path, format and expectation, and maps each entry to its reference decode under the
 * corpus's reference folder.
 */
#include "CorpusManifest.h"

#include <QFile>
#include <QStringList>

QString corpusDir() { return QStringLiteral(LUMORA_TESTDATA_DIR "/images"); }

QList<CorpusEntry> readManifest()
{
    QList<CorpusEntry> entries;
    QFile file(corpusDir() + "/manifest.tsv");
    // A manifest that cannot be opened yields no entries.
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    file.readLine(); // column names
    while (!file.atEnd()) {
        const QStringList fields = QString::fromUtf8(file.readLine()).trimmed().split('\t');
        // Rows with fewer than three fields, such as a trailing blank line, are skipped.
        if (fields.size() >= 3)
            entries.append({fields[0], fields[1], fields[2]});
    }
    return entries;
}

QString referencePath(const CorpusEntry& entry) { return corpusDir() + "/reference/" + entry.path + ".png"; }
