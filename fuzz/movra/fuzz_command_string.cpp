// libFuzzer target for the video control's command-string reader: any bytes, read as UTF-8, must
// come back as a command or an error code, never a crash.
#include "CommandParser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const movra::ParsedCommand parsed = movra::parseCommandString(text, {QStringLiteral("movie"), QString()});
    (void)parsed;
    return 0;
}
