#pragma once
#include "MediaCommand.h"

namespace movra {

// The command value for a command code written to the Command property (1..17, not 9); From
// and To are the control's positions for the commands that use them.
ParsedCommand commandForCode(int code, qint64 from, qint64 to);

} // namespace movra
