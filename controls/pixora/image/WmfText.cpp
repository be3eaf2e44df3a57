/*
 * Maps WMF font choices onto Qt. symbolText turns the bytes of Symbol-charset text into the
 * Unicode characters Qt can draw. textFont picks a QFont and pins it to the family Qt actually
 * resolved. emPixels converts a Windows font height into an em size in pixels for that font.
 */
#include "WmfText.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace pixora::wmf {

QString symbolText(const QByteArray& bytes)
{
    // Indexed by a letter's offset from 'a' (or 'A' in kUpper), so both strings must keep exactly
    // 26 entries in alphabet order; for example, 'c' takes the third entry.
    static const char16_t kLower[] = u"αβχδεφγηιϕκλμνοπθρστυϖωξψζ";
    static const char16_t kUpper[] = u"ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖ";
    // Only the listed codes are remapped.
    static const QHash<uint8_t, char16_t> kOthers = {
        {0x2A, u'∗'}, {0x2D, u'−'}, {0xA2, u'′'}, {0xA3, u'≤'}, {0xA5, u'∞'}, {0xA6, u'ƒ'}, {0xAE, u'→'}, {0xB0, u'°'},
        {0xB1, u'±'}, {0xB2, u'″'}, {0xB3, u'≥'}, {0xB4, u'×'}, {0xB5, u'∝'}, {0xB6, u'∂'}, {0xB7, u'•'}, {0xB8, u'÷'},
        {0xB9, u'≠'}, {0xBA, u'≡'}, {0xBB, u'≈'}, {0xBC, u'…'}, {0xC4, u'⊗'}, {0xC5, u'⊕'}, {0xC6, u'∅'}, {0xC7, u'∩'},
        {0xC8, u'∪'}, {0xCE, u'∈'}, {0xCF, u'∉'}, {0xD1, u'∇'}, {0xD6, u'√'}, {0xD7, u'⋅'}, {0xE5, u'∑'}, {0xE6, u'⎛'},
        {0xE7, u'⎜'}, {0xE8, u'⎝'}, {0xE9, u'⎡'}, {0xEA, u'⎢'}, {0xEB, u'⎣'}, {0xEC, u'⎧'}, {0xED, u'⎨'}, {0xEE, u'⎩'},
        {0xEF, u'⎪'}, {0xF2, u'∫'}, {0xF6, u'⎞'}, {0xF7, u'⎟'}, {0xF8, u'⎠'}, {0xF9, u'⎤'}, {0xFA, u'⎥'}, {0xFB, u'⎦'},
        {0xFC, u'⎫'}, {0xFD, u'⎬'}, {0xFE, u'⎭'},
    };
    QString text;
    for (char c : bytes) {
        const uint8_t code = uint8_t(c);
        if (code >= 'a' && code <= 'z')
            text += QChar(kLower[code - 'a']);
        else if (code >= 'A' && code <= 'Z')
            text += QChar(kUpper[code - 'A']);
        else
            text += QChar(kOthers.value(code, char16_t(code)));
    }
    return text;
}

QFont textFont(const QString& family, bool symbolCharset, bool bold, bool italic)
{
    QFont font;
    font.setStyleHint(symbolCharset ? QFont::Serif : QFont::SansSerif);
    font.setFamily(symbolCharset ? QStringLiteral("serif") : family);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(italic);
    // QFontInfo reports the family the font database matched, which can differ from the requested
    // name.
    QString found = QFontInfo(font).family();
    if (!symbolCharset) {
        const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(found);
        // An empty list of writing systems keeps the match; only a family that lists systems
        // without Latin is replaced.
        if (!systems.isEmpty() && !systems.contains(QFontDatabase::Latin)) {
            font.setFamily(QStringLiteral("sans-serif"));
            found = QFontInfo(font).family();
        }
    }
    // Naming the resolved family makes later copies of this font skip the match.
    font.setFamily(found);
    return font;
}

double emPixels(const QFont& font, double height)
{
    double pixels = std::abs(height);
    if (height > 0) {
        QFont probe = font;
        probe.setPixelSize(100);
        const QFontMetricsF metrics(probe);
        // Rescales the cell height to an em by the probe's ascent plus descent at 100 px; for
        // example, a height of 20 with a sum of 120 gives 20 × 100 / 120 ≈ 16.7. The qMax guards
        // against a zero sum.
        pixels *= 100.0 / qMax(1.0, metrics.ascent() + metrics.descent());
    }
    // A height of 0 ends here as 1.
    return std::clamp(pixels, 1.0, 4096.0);
}

} // namespace pixora::wmf
