// Draws the demonstration pictures the programs show: a granite background and the suite's logo.
#include "Granite.h"
#include "Logo.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-media OUTPUT_FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // Qt would take a folder named like one of its options (-reverse, -style) for itself.
    int qtArgumentCount = 1;
    QGuiApplication app(qtArgumentCount, argv);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    constexpr int kGraniteSizePx = 256;
    constexpr quint32 kGraniteSeed = 1994;
    const bool ok = drawGranite(kGraniteSizePx, kGraniteSeed).save(folder + "/GRANITE.BMP", "BMP") &&
                    drawLogo().save(folder + "/LUMRA.BMP", "BMP");
    if (!ok)
        std::fprintf(stderr, "cannot write the media files\n");
    return ok ? 0 : 1;
}
