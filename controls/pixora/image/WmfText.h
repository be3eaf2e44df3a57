#pragma once
#include <QByteArray>
#include <QFont>
#include <QString>

namespace pixora::wmf {

// Text in a Symbol-charset font uses the font's own code points; Qt needs the Greek letters,
// operators and bracket pieces they stand for.
QString symbolText(const QByteArray& bytes);

// Windows font heights: negative is the character (em) height, positive the cell height,
// which includes the internal leading. Returns Qt's pixel size for a height in pixels.
int fontPixelSize(const QFont& font, double height);

} // namespace pixora::wmf
