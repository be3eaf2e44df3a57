#pragma once
#include "PixelBudget.h"

#include <QByteArrayView>
#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

// Metafile text needs a GUI application (for fonts); fuzzing runs without a display.
inline void startGuiForFuzzing()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(argc, argv);
}

// Pictures of at most about a million pixels, as decoder fuzzers commonly allow: a larger one is refused as too large
// at once, so that no input takes seconds under the coverage hooks and the smoke run does not depend on the machine's
// speed. The sanitizer build's replay of the kept inputs checks them against the whole budget.
inline constexpr qint64 kFuzzPixelLimit = qint64(1) << 20;

// Every image target starts here.
inline void startImageFuzzing()
{
    startGuiForFuzzing();
    pixora::lowerPixelLimit(kFuzzPixelLimit);
}

inline QByteArrayView fuzzBytes(const uint8_t* data, size_t size)
{
    return QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size));
}
