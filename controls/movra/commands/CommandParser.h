#pragma once
#include "MediaCommand.h"

#include <QStringList>

namespace movra {

// Reads a media command string ("play from 10 to 20 notify", "status mode", "seek to end") into
// a command value. Keywords are case-insensitive and extra blanks are ignored; a file name with
// blanks is written in double quotes. The word after the verb may name the device: any of
// deviceNames (the alias given at open, the file name), compared without regard to case.
ParsedCommand parseCommandString(const QString& text, const QStringList& deviceNames);

} // namespace movra
