#pragma once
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

inline QByteArrayView fuzzBytes(const uint8_t* data, size_t size)
{
    return QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size));
}
