#pragma once
#include <QString>

namespace platform {

// Decimal digits led by one blank for zero and positive values, by a minus sign for negative ones.
QString displayNumber(qint64 value);

// At least three digits, padded with leading zeros ("007", "255").
QString threeDigits(int value);

// Reads typed text leniently: blanks, tabs and line feeds are ignored; the rest is read from the left as far as
// it forms a number (sign, digits, point, fraction, exponent, or &H hex / &O octal); anything else reads as 0.
double readNumber(const QString& text);

} // namespace platform
