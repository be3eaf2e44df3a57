/*
 * Formats numbers for display and reads typed numbers leniently. readNumber drops blanks, then
 * either reads &H or &O literals through readRadix or takes the longest decimal prefix and hands
 * it to strtod. A missing or non-finite number yields 0.
 */
#include "NumberText.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace platform {

QString displayNumber(qint64 value)
{
    // Non-negative values get a leading blank: 42 gives " 42", and -42 gives "-42".
    return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

// Pads to three digits with zeros; a longer value such as 1234 is left whole.
QString threeDigits(int value) { return QStringLiteral("%1").arg(value, 3, 10, QLatin1Char('0')); }

namespace {

double readRadix(const std::string& s, size_t pos, int radix)
{
    // Hex and octal literals are 32-bit: &HFFFFFFFF reads as -1, as the desktop did.
    quint64 value = 0;
    bool any = false;
    for (; pos < s.size(); ++pos) {
        const char c = s[pos];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (radix == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (radix == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        if (digit >= radix)
            break;
        // Only the low 32 bits are kept as digits accumulate, so long input wraps instead of
        // overflowing.
        value = (value * quint64(radix) + quint64(digit)) & 0xFFFFFFFFull;
        any = true;
    }
    if (!any)
        return 0;
    // Values above 0xFFFF are read as signed 32-bit and smaller ones as signed 16-bit: &HFFFF
    // gives -1, and &H7FFF gives 32767.
    if (value > 0xFFFF && value <= 0xFFFFFFFFull)
        return double(qint32(quint32(value)));
    if (value <= 0xFFFF)
        return double(qint16(quint16(value)));
    return double(value);
}

} // namespace

double readNumber(const QString& text)
{
    std::string s;
    for (const QChar ch : text) {
        if (ch == QLatin1Char(' ') || ch == QLatin1Char('\t') || ch == QLatin1Char('\n'))
            continue;
        // A non-ASCII character becomes \x01, which no branch accepts, so parsing stops there.
        s.push_back(ch.unicode() < 128 ? char(ch.unicode()) : '\x01');
    }
    if (s.size() >= 2 && s[0] == '&') {
        const char kind = char(std::toupper(static_cast<unsigned char>(s[1])));
        if (kind == 'H')
            return readRadix(s, 2, 16);
        if (kind == 'O')
            return readRadix(s, 2, 8);
        // An & followed by any letter other than H or O reads as 0.
        return 0;
    }
    // Longest prefix of the form [sign] digits [. digits] [(E|D) [sign] digits].
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    const size_t digitsStart = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
        ++i;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
            ++i;
    }
    // A lone point has no digits, but "-.5" and "5." both count as numbers.
    const bool hasDigits = i > digitsStart && !(i == digitsStart + 1 && s[digitsStart] == '.');
    if (!hasDigits)
        return 0;
    size_t end = i;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        const size_t expDigits = j;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])))
            ++j;
        // The exponent is included only when it has digits: "2E" reads as 2, and "2E3x" reads as
        // 2000.
        if (j > expDigits)
            end = j;
    }
    std::string number = s.substr(0, end);
    for (char& c : number)
        if (c == 'd' || c == 'D')
            c = 'e';
    const double value = std::strtod(number.c_str(), nullptr);
    // Overflow such as "1E999" gives infinity, which is returned as 0.
    return std::isfinite(value) ? value : 0;
}

} // namespace platform
