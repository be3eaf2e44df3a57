#pragma once
#include <QString>
#include <optional>

// The From and To boxes take a position as typed text: blanks around it, a sign, digits with an optional
// decimal point and an optional exponent ("1e3"). The empty text is not a number.
bool isNumericText(const QString& text);

// The whole-number position such a text stands for (halves to the even neighbour), or nothing when the text
// is not numeric or lies outside the 32-bit range the control keeps positions in.
std::optional<int> positionFromText(const QString& text);
