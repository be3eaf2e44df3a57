#pragma once
#include <QString>

namespace pixora {

// The message for an error code of a load, as the viewer shows it; empty for codes without one.
QString imageErrorMessage(int code);

} // namespace pixora
