/*
 * A proxy over the Fusion style that forces etched disabled text on and dithered disabled text
 * off. It draws disabled item text itself as a light copy one pixel down and right, under a shadow
 * copy. useClassicLook installs the style only if it is not already the application's style.
 */
#include "ClassicStyle.h"

#include "Bevel.h"

#include <QApplication>
#include <QPainter>

ClassicStyle::ClassicStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

int ClassicStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const
{
    if (hint == SH_EtchDisabledText)
        return 1;
    if (hint == SH_DitherDisabledText)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void ClassicStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                                const QString& text, QPalette::ColorRole textRole) const
{
    // Enabled or empty text is left to Fusion unchanged.
    if (enabled || text.isEmpty()) {
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
        return;
    }
    // Qt's own disabled text colour is nearly the window's grey; the etched pair reads on any light background.
    const QPen saved = painter->pen();
    // The light copy goes first so the shadow copy is painted over it.
    painter->setPen(platform::bevelLight());
    painter->drawText(rect.translated(1, 1), flags, text);
    painter->setPen(platform::bevelShadow());
    painter->drawText(rect, flags, text);
    // Restoring the pen keeps the caller's later drawing unaffected.
    painter->setPen(saved);
}

namespace platform {

void useClassicLook()
{
    // The qobject_cast check makes repeated calls do nothing instead of stacking new style
    // objects.
    if (!qobject_cast<ClassicStyle*>(QApplication::style()))
        QApplication::setStyle(new ClassicStyle);
}

} // namespace platform
