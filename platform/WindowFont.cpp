#include "WindowFont.h"

namespace platform {

namespace {
constexpr double kWindowFontPoints = 8.25;
// A touch narrower than the face's own width: the 3-D option buttons leave their captions a few pixels less than
// the layouts allowed for.
constexpr int kWindowFontStretchPercent = 95;
} // namespace

QFont windowFont()
{
    QFont font;
    // Liberation Sans has the widths of the face the layouts were drawn with; wider faces cut captions off.
    font.setFamilies(
        QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("Nimbus Sans")});
    font.setPointSizeF(kWindowFontPoints);
    font.setBold(true);
    font.setStretch(kWindowFontStretchPercent);
    return font;
}

} // namespace platform
