/*
 * Checks a window's layout against its design. controlsOutOfPlace flags each counted control that
 * extends past the widget holding it or overlaps a sibling. layoutFaults adds captionsCutOff's
 * findings, then repeats both checks for each dialog while it is shown. placedAt compares one
 * control's geometry with a rectangle given in twips. All geometry is in holder coordinates, so
 * describe's numbers and occupied's rectangles compare directly between siblings.
 */
#include "Placement.h"

#include "CaptionFit.h"
#include "Twips.h"

#include <QLabel>
#include <QMenuBar>
#include <QStyle>
#include <QTest>
#include <QWidget>

namespace {

QString describe(const QWidget* control)
{
    // Produces the form "name (x,y WxH)": the position within the holder, then the size.
    const QRect r = control->geometry();
    return QStringLiteral("%1 (%2,%3 %4x%5)")
        .arg(control->objectName())
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

bool counts(const QWidget* control, const QWidget* window)
{
    // A widget inside a dialog that the window owns has that dialog as its window(), so it is left
    // to the dialog's own check.
    return control->window() == window && !control->isHidden() && !control->objectName().isEmpty() &&
           !qobject_cast<const QMenuBar*>(control);
}

// The part of its holder a control shows something in: for a label with a text, the ink of
// the text, since the design lets a tall label reach into the control below its text.
QRect occupied(const QWidget* control)
{
    const auto* label = qobject_cast<const QLabel*>(control);
    // Empty, wrapped or rich-text labels claim their whole rectangle.
    if (!label || label->text().isEmpty() || label->wordWrap() || label->textFormat() == Qt::RichText)
        return control->geometry();
    const QFontMetrics metrics = label->fontMetrics();
    const QSize line = metrics.size(Qt::TextShowMnemonic, label->text());
    const QRect lineInLabel =
        QStyle::alignedRect(label->layoutDirection(), label->alignment(), line, label->contentsRect());
    const QRect ink = metrics.tightBoundingRect(label->text());
    // tightBoundingRect measures its top from the baseline, negative above it, so the ink starts
    // at the line's top plus the ascent plus that offset. The width stays the whole line's, and
    // only the height shrinks to the ink.
    const QRect inkInLabel(lineInLabel.left(), lineInLabel.top() + metrics.ascent() + ink.top(), line.width(),
                           ink.height());
    // Clipped to the label, then moved into holder coordinates so it compares with a sibling's
    // geometry().
    return inkInLabel.intersected(label->rect()).translated(label->pos());
}

// The design's rows of buttons overlap their neighbours by up to 30 twips (two pixels), so
// that their frames meet: that much is a shared edge, not an overlap.
bool overlap(const QRect& a, const QRect& b)
{
    const QRect common = a.intersected(b);
    // For example, two buttons sharing a strip 2 pixels wide intersect with width 2 and pass,
    // while a 3-pixel strip is a fault. Rectangles that do not meet intersect in an empty
    // rectangle of width 0.
    return common.width() > 2 && common.height() > 2;
}

} // namespace

QStringList controlsOutOfPlace(const QWidget* window)
{
    QStringList faults;
    const QList<QWidget*> controls = window->findChildren<QWidget*>();
    for (const QWidget* control : controls) {
        if (!counts(control, window))
            continue;
        const QWidget* holder = control->parentWidget();
        // Controls placed straight on the window are not checked against it.
        if (holder != window && !holder->rect().contains(control->geometry()))
            faults << describe(control) + QStringLiteral(": sticks out of ") + describe(holder);
        for (const QWidget* other : controls) {
            // Ordering by pointer checks each pair only once. Only siblings in one holder are
            // compared, since only their geometries share coordinates.
            if (other <= control || other->parentWidget() != holder || !counts(other, window))
                continue;
            if (overlap(occupied(control), occupied(other)))
                faults << describe(control) + QStringLiteral(": overlaps ") + describe(other);
        }
    }
    return faults;
}

QStringList layoutFaults(QWidget* window, const std::vector<std::unique_ptr<QWidget>>& dialogs)
{
    // The window is checked as it stands. Each dialog is shown for its own check and hidden again
    // before the next one.
    QStringList faults = captionsCutOff(window) + controlsOutOfPlace(window);
    for (const auto& dialog : dialogs) {
        dialog->show();
        // A dialog that never became exposed is still checked, and a fault line records it.
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            faults << dialog->objectName() + QStringLiteral(" was not shown");
        for (const QString& fault : captionsCutOff(dialog.get()) + controlsOutOfPlace(dialog.get()))
            faults << dialog->objectName() + QStringLiteral(" ") + fault;
        dialog->hide();
    }
    return faults;
}

bool placedAt(const QWidget* control, double left, double top, double width, double height)
{
    const QRect expected = platform::twipsRect(left, top, width, height);
    const QRect actual = control->geometry();
    // right() and bottom() are the last pixels inside the rectangle, so comparing them checks the
    // size as well. Each of the four edges may be off by one pixel.
    return std::abs(actual.left() - expected.left()) <= 1 && std::abs(actual.top() - expected.top()) <= 1 &&
           std::abs(actual.right() - expected.right()) <= 1 && std::abs(actual.bottom() - expected.bottom()) <= 1;
}
