#pragma once
#include <QByteArray>
#include <QFont>
#include <QString>

namespace pixora::wmf {

// Matching a face name against the font database, or loading a face at a size not used
// before, takes about a millisecond (in work-budget units): a file naming a new face or size
// in every record must pay for each.
constexpr qint64 kFontLoadCost = qint64(1) << 20;

// Text in a Symbol-charset font uses the font's own code points; Qt needs the Greek letters,
// operators and bracket pieces they stand for.
QString symbolText(const QByteArray& bytes);

// The font for a face name of a metafile, matched against the font database: the face found
// is named in it, so using it again at any size needs no new match. Symbol-charset text is
// drawn mapped to Unicode, so in a serif face with Greek letters (the Symbol face's own design)
// rather than a font with symbol encoding; a name that resolves to a font without Latin letters
// (a dingbat font standing in for a face not installed) falls back to the generic face.
QFont textFont(const QString& family, bool symbolCharset, bool bold, bool italic);

// Windows font heights: negative is the character (em) height, positive the cell height,
// which includes the internal leading. Returns the em in pixels, from 1 to 4096, for a height
// in pixels.
double emPixels(const QFont& font, double height);

} // namespace pixora::wmf
