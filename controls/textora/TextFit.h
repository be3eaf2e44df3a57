#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>

namespace textora {

// The smallest point size text may shrink to before it is left to overflow: below this it stops being readable.
inline constexpr double kMinimumPointSize = 6.0;

// Flags every piece of boxed text is laid out with: word-wrapped, each line centred, the block centred.
inline constexpr int kBoxTextFlags = Qt::AlignCenter | Qt::TextWordWrap;

// `font`, or the largest smaller size down to kMinimumPointSize, at which `text` wrapped into a box of
// `box` logical pixels fits it. Fonts are measured at the screen's resolution, so the answer holds at every DPI.
QFont fittedFont(const QFont& font, const QString& text, QSize box);

// `text` in `colour` on `background`, wrapped and centred, as a picture of `box` logical pixels drawn at
// `devicePixelRatio` physical pixels each, so that it stays sharp on high-density screens.
QImage renderBoxText(const QString& text, const QFont& font, const QColor& colour, const QColor& background, QSize box,
                     qreal devicePixelRatio);

} // namespace textora
