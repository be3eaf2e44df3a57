#pragma once
#include <QFont>
#include <QStringList>

namespace platform {

// The font every window's text was laid out for (8.25 point bold, the classic desktop's system face), in a face
// with the same widths, so each caption fits the control it was drawn in.
QFont windowFont();

} // namespace platform
