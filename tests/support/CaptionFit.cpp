#include "CaptionFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// The text as shown: "&&" is one ampersand, a single "&" marks the access key and takes no room.
QString shownText(const QString& caption)
{
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        text += caption[i];
    }
    return text;
}

QString report(const QWidget* control, const QString& text, QSize needs, QSize has)
{
    return QStringLiteral("%1: \"%2\" needs %3x%4 px, has %5x%6 px")
        .arg(control->objectName(), text)
        .arg(needs.width())
        .arg(needs.height())
        .arg(has.width())
        .arg(has.height());
}

// The room a control gives its caption.
QRect captionRoom(const QWidget* control)
{
    if (auto* label = qobject_cast<const QLabel*>(control)) {
        const int margin = label->margin();
        return label->contentsRect().adjusted(margin, margin, -margin, -margin);
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        if (qobject_cast<const QCheckBox*>(button))
            return button->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, button);
        if (qobject_cast<const QRadioButton*>(button))
            return button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
        // A push button's frame and the style's margin on either side.
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button) / 2 + 2;
        return button->rect().adjusted(margin, 2, -margin, -2);
    }
    // A frame's caption sits in its top edge, between small indents.
    return QRect(0, 0, control->width() - 16, control->height());
}

QString captionOf(const QWidget* control)
{
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->textFormat() == Qt::RichText || !label->pixmap().isNull() ? QString() : label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (auto* frame = qobject_cast<const QGroupBox*>(control))
        return frame->title();
    return QString();
}

} // namespace

QStringList captionsCutOff(const QWidget* window)
{
    QStringList cut;
    for (const QWidget* control : window->findChildren<QWidget*>()) {
        if (control->window() != window) // a dialog owned by this window is checked on its own
            continue;
        const QString caption = captionOf(control);
        if (caption.trimmed().isEmpty())
            continue;
        const QString text = shownText(caption);
        const QFontMetrics metrics = control->fontMetrics();
        const QRect room = captionRoom(control);
        const auto* label = qobject_cast<const QLabel*>(control);
        QSize needs;
        if (label && label->wordWrap())
            needs = metrics.boundingRect(room, Qt::TextWordWrap | int(label->alignment()), text).size();
        else // height is the ink's: line spacing may overhang a low label without cutting a letter
            needs = QSize(metrics.horizontalAdvance(text), metrics.tightBoundingRect(text).height());
        const bool tooLow = needs.height() > room.height() && !qobject_cast<const QGroupBox*>(control);
        if (needs.width() > room.width() || tooLow)
            cut << report(control, text, needs, room.size());
    }
    return cut;
}
