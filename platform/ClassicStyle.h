#pragma once
#include <QProxyStyle>

// The desktop look the windows were designed for, on top of Qt's own style: a disabled caption is drawn in dark
// grey with a white shadow one pixel down and right, so it stays legible on the light grey windows.
class ClassicStyle : public QProxyStyle {
    Q_OBJECT
public:
    ClassicStyle();

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
};

namespace platform {

// Gives the running application the classic look; the programs call it once their application object exists.
void useClassicLook();

} // namespace platform
