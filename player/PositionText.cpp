/*
 * Checks a typed position against a pattern, then converts it: the text is trimmed, a "d" or "D"
 * exponent becomes "e", and the number is parsed as a double. Results that are not finite or fall
 * outside int are rejected; others are rounded half to even, so "2.5" gives 2 and "3.5" gives 4.
 */
#include "PositionText.h"

#include "BarScales.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

bool isNumericText(const QString& text)
{
    static const QRegularExpression numeric(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eEdD][+-]?\d+)?\s*$)"));
    return numeric.match(text).hasMatch();
}

std::optional<int> positionFromText(const QString& text)
{
    if (!isNumericText(text))
        return std::nullopt;
    QString number = text.trimmed();
    number.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    const double rounded = std::nearbyint(value);
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max())
        return std::nullopt;
    return roundHalfEven(value);
}
