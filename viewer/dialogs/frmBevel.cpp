/*
 * Builds and runs the Border dialog, which edits a BevelSettingsRecord held by reference while it
 * is open. The constructor lays out three framed groups (outer bevel, inner bevel, border) of
 * width entries, colour swatches and, for the bevels, style lists, and wires them to the record;
 * then FormLoad fills every control from the record. Changes go into the record as they happen: a
 * style when its list item is chosen, a colour when the colour dialog returns OK, and a width when
 * its entry loses the focus inside the window, after being held within its range. OK only closes
 * the dialog; nothing is rolled back, and the caller reads the record afterwards.
 */
#include "frmBevel.h"

#include "ColourSwatch.h"
#include "CommonDialog.h"
#include "DialogParts.h"
#include "Frame3D.h"
#include "NumberText.h"
#include "Panel3D.h"
#include "TitleBar.h"
#include "Twips.h"
#include "WindowFont.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Widths are held between the minimum, 1 for a bevel and 0 for the border, and 30.
constexpr int kMaxWidth = 30;
constexpr int kBevelMinWidth = 1, kBorderMinWidth = 0;
// All three frames share one left edge and width; only their top and height differ.
constexpr double kFrameLeftTwips = 255, kFrameWidthTwips = 3240;

Frame3D* frame(QWidget* parent, const char* name, const QString& caption, double top, double height)
{
    auto* box = new Frame3D(caption, parent);
    box->setObjectName(QLatin1String(name));
    platform::placeTwips(box, kFrameLeftTwips, top, kFrameWidthTwips, height);
    return box;
}

Panel3D* panel(QWidget* parent, const char* name, double left, double top, double width, double height)
{
    auto* p = new Panel3D(parent);
    p->setObjectName(QLatin1String(name));
    platform::placeTwips(p, left, top, width, height);
    return p;
}

ColourSwatch* swatch(Panel3D* holder, const char* name, const QString& spokenName)
{
    auto* s = new ColourSwatch(spokenName, holder);
    s->setObjectName(QLatin1String(name));
    platform::placeTwips(s, 45, 45, 225, 210);
    return s;
}

QLineEdit* widthBox(Panel3D* holder, const char* name, QLabel* caption, const QString& spokenName)
{
    // Starts at 1; FormLoad replaces the text with the record's value.
    auto* box = new QLineEdit(QStringLiteral("1"), holder);
    box->setObjectName(QLatin1String(name));
    box->setFrame(false);
    box->setAccessibleName(spokenName);
    caption->setBuddy(box);
    dialogparts::paintBackground(box, QColor(dialogparts::kLightGrey));
    dialogparts::paintText(box, Qt::blue);
    platform::placeTwips(box, 60, 45, 465, 210);
    return box;
}

QComboBox* styleList(Panel3D* holder, const char* name, const QString& spokenName)
{
    auto* list = new QComboBox(holder);
    list->setObjectName(QLatin1String(name));
    list->setAccessibleName(spokenName);
    dialogparts::paintBackground(list, QColor(dialogparts::kLightGrey));
    dialogparts::paintText(list, Qt::blue);
    platform::placeTwips(list, 45, 45, 1035, 300);
    return list;
}

void fillStyles(QComboBox* list, int style)
{
    list->clear();
    // The item index is the style number, so these must stay in this order, because the activated
    // handler stores the index itself as the style.
    list->insertItem(0, QStringLiteral("None"));
    list->insertItem(1, QStringLiteral("Inset"));
    list->insertItem(2, QStringLiteral("Raised"));
    // A style without an item leaves the list showing nothing.
    list->setCurrentIndex(style >= 0 && style <= 2 ? style : -1);
}

} // namespace

frmBevel::frmBevel(QWidget* parent, BevelSettingsRecord& settings)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      settings_(settings)
{
    setObjectName(QStringLiteral("frmBevel"));
    setWindowTitle(QStringLiteral("Set the Border & Bevels"));
    dialogparts::paintBackground(this, QColor(dialogparts::kLightGrey));
    setFont(platform::windowFont());
    // The dialog is sized in twips and then locked at that size, with the title-bar close and
    // minimize refused.
    platform::sizeWindowTwips(this, 3765, 4515);
    setFixedSize(size());
    platform::refuseTitleBarClose(this);
    platform::refuseMinimize(this);

    pnlOK = panel(this, "pnlOK", 960, 3765, 1725, 495);
    cmdOK = dialogparts::pushButton(pnlOK, "cmdOK", QStringLiteral("OK"), 75, 75, 1560, 345);
    buildOuterBevel();
    buildInnerBevel();
    buildBorder();
    CMDialog1 = new CommonDialog(this);

    // Only these take the focus; labels (the swatches among them), panels and frames do not.
    const QList<QWidget*> tabOrder = {cmdOK, comboOStyle, txtOWidth, txtIWidth, txtBorderWidth, comboIStyle};
    // Chains neighbours in the list, so Tab goes from OK to the outer style, outer width, inner
    // width, border width and inner style.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    // Each width entry's key and focus events pass through eventFilter first.
    for (QLineEdit* box : {txtOWidth, txtIWidth, txtBorderWidth})
        box->installEventFilter(this);

    connect(cmdOK, &QPushButton::clicked, this, &frmBevel::cmdOKClick);
    // The list's index is stored directly as the style; activated fires only for the user's
    // choice, not for FormLoad's setCurrentIndex.
    connect(comboOStyle, &QComboBox::activated, this, [this](int index) { settings_.OuterBevelStyle = qint16(index); });
    connect(comboIStyle, &QComboBox::activated, this, [this](int index) { settings_.InnerBevelStyle = qint16(index); });
    // Each swatch carries the record field it edits, so one chooseColour serves all five.
    connect(lblOColor1, &ColourSwatch::clicked, this, [this] { chooseColour(lblOColor1, settings_.OuterBevelColor1); });
    connect(lblOColor2, &ColourSwatch::clicked, this, [this] { chooseColour(lblOColor2, settings_.OuterBevelColor2); });
    connect(lblIColor1, &ColourSwatch::clicked, this, [this] { chooseColour(lblIColor1, settings_.InnerBevelColor1); });
    connect(lblIColor2, &ColourSwatch::clicked, this, [this] { chooseColour(lblIColor2, settings_.InnerBevelColor2); });
    connect(lblBorderColor, &ColourSwatch::clicked, this,
            [this] { chooseColour(lblBorderColor, settings_.BorderColor); });

    // FormLoad must follow the build, since it writes into every control.
    FormLoad();
    // OK has the focus at the start, so the first Enter closes the dialog without touching any
    // entry.
    cmdOK->setFocus();
}

void frmBevel::buildOuterBevel()
{
    // Child coordinates in the build functions are in twips relative to the frame or panel that
    // holds them.
    fOuterBevel = frame(this, "fOuterBevel", QStringLiteral("Outer Bevel"), 165, 1050);
    lblOWidth = dialogparts::label(fOuterBevel, "lblOWidth", QStringLiteral("Width"), 1725, 195, 510, 195);
    pnlOWidth = panel(fOuterBevel, "pnlOWidth", 2295, 150, 585, 315);
    txtOWidth = widthBox(pnlOWidth, "txtOWidth", lblOWidth, QStringLiteral("Outer Bevel Width"));
    lblOuterColor = dialogparts::label(fOuterBevel, "lblOuterColor", QStringLiteral("Color"), 315, 420, 450, 195);
    pnlOColor1 = panel(fOuterBevel, "pnlOColor1", 795, 390, 330, 315);
    lblOColor1 = swatch(pnlOColor1, "lblOColor1", QStringLiteral("Outer Bevel Color 1"));
    pnlOColor2 = panel(fOuterBevel, "pnlOColor2", 1200, 390, 330, 315);
    lblOColor2 = swatch(pnlOColor2, "lblOColor2", QStringLiteral("Outer Bevel Color 2"));
    pnlOStyle = panel(fOuterBevel, "pnlOStyle", 1740, 555, 1140, 405);
    comboOStyle = styleList(pnlOStyle, "comboOStyle", QStringLiteral("Outer Bevel Style"));
}

void frmBevel::buildInnerBevel()
{
    fInnerBevel = frame(this, "fInnerBevel", QStringLiteral("Inner Bevel"), 1305, 1050);
    lblIWidth = dialogparts::label(fInnerBevel, "lblIWidth", QStringLiteral("Width"), 1725, 195, 510, 195);
    pnlIWidth = panel(fInnerBevel, "pnlIWidth", 2295, 150, 585, 315);
    txtIWidth = widthBox(pnlIWidth, "txtIWidth", lblIWidth, QStringLiteral("Inner Bevel Width"));
    lblInnerColor = dialogparts::label(fInnerBevel, "lblInnerColor", QStringLiteral("Color"), 315, 480, 450, 195);
    pnlIColor1 = panel(fInnerBevel, "pnlIColor1", 795, 450, 330, 315);
    lblIColor1 = swatch(pnlIColor1, "lblIColor1", QStringLiteral("Inner Bevel Color 1"));
    pnlIColor2 = panel(fInnerBevel, "pnlIColor2", 1200, 450, 330, 315);
    lblIColor2 = swatch(pnlIColor2, "lblIColor2", QStringLiteral("Inner Bevel Color 2"));
    Panel3D7 = panel(fInnerBevel, "Panel3D7", 1740, 555, 1140, 405);
    comboIStyle = styleList(Panel3D7, "comboIStyle", QStringLiteral("Inner Bevel Style"));
}

void frmBevel::buildBorder()
{
    // The border group has no style list, only a width and one colour.
    fBorder = frame(this, "fBorder", QStringLiteral("Border"), 2505, 990);
    lblBWidth = dialogparts::label(fBorder, "lblBWidth", QStringLiteral("Width"), 1725, 435, 510, 195);
    pnlBorder = panel(fBorder, "pnlBorder", 2295, 375, 585, 315);
    txtBorderWidth = widthBox(pnlBorder, "txtBorderWidth", lblBWidth, QStringLiteral("Border Width"));
    lblBorder = dialogparts::label(fBorder, "lblBorder", QStringLiteral("Color"), 315, 450, 450, 195);
    pnlBorderColor = panel(fBorder, "pnlBorderColor", 795, 420, 330, 315);
    lblBorderColor = swatch(pnlBorderColor, "lblBorderColor", QStringLiteral("Border Color"));
}

void frmBevel::FormLoad()
{
    // Widths are not checked here, so an out-of-range value from the record shows until its entry
    // loses the focus.
    platform::centreOnScreen(this);
    lblOColor1->paintColour(settings_.OuterBevelColor1);
    lblOColor2->paintColour(settings_.OuterBevelColor2);
    lblIColor1->paintColour(settings_.InnerBevelColor1);
    lblIColor2->paintColour(settings_.InnerBevelColor2);
    lblBorderColor->paintColour(settings_.BorderColor);
    txtOWidth->setText(platform::displayNumber(settings_.OuterBevelWidth));
    txtIWidth->setText(platform::displayNumber(settings_.InnerBevelWidth));
    txtBorderWidth->setText(platform::displayNumber(settings_.BorderWidth));
    // An unknown style leaves its list blank, and the record keeps that value unless the user
    // picks an item.
    fillStyles(comboOStyle, settings_.OuterBevelStyle);
    fillStyles(comboIStyle, settings_.InnerBevelStyle);
}

// Out-of-range widths are corrected silently; a width inside the range stays exactly as typed.
void frmBevel::applyWidthRule(QLineEdit* box, int minimum, qint16& field)
{
    // Checks run in turn on the current text: 45 becomes "30" and 0 in a bevel entry becomes "1",
    // while 2.5 stays on screen and stores toInteger16(2.5) = 2.
    if (platform::readNumber(box->text()) < minimum)
        box->setText(QString::number(minimum));
    // The text is read again after the first check, so the corrected text is what the second check
    // and the store see.
    if (platform::readNumber(box->text()) > kMaxWidth)
        box->setText(QString::number(kMaxWidth));
    field = dialogparts::toInteger16(platform::readNumber(box->text()));
}

void frmBevel::chooseColour(ColourSwatch* swatchLabel, qint32& field)
{
    // The dialog opens on the colour it returned last (its own start colour the first time), not the swatch's.
    CMDialog1->DialogTitle = QStringLiteral("Select Label Bevel Color");
    // On Cancel neither the record nor the swatch changes.
    if (!CMDialog1->ShowColor())
        return;
    // The colour is stored exactly as the dialog gives it and painted onto the swatch that was
    // clicked.
    field = CMDialog1->Color;
    swatchLabel->paintColour(field);
}

bool frmBevel::eventFilter(QObject* watched, QEvent* event)
{
    // Only the three width entries are filtered; anything else goes straight to QDialog.
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdOK->setFocus(Qt::OtherFocusReason); // the box loses the focus and corrects itself
            // Returning true keeps the key from both the entry and the dialog's own Enter
            // handling.
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Only a move of the focus inside the window counts; switching windows leaves the entry alone.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // The entry itself picks the record field and the minimum to apply.
            if (box == txtOWidth)
                applyWidthRule(box, kBevelMinWidth, settings_.OuterBevelWidth);
            else if (box == txtIWidth)
                applyWidthRule(box, kBevelMinWidth, settings_.InnerBevelWidth);
            else if (box == txtBorderWidth)
                applyWidthRule(box, kBorderMinWidth, settings_.BorderWidth);
        }
    }
    // Events are passed on, so the entry still loses the focus normally after the rule has run.
    return QDialog::eventFilter(watched, event);
}

// Clicking OK gives the button the focus first, so a width being edited is corrected and stored
// before accept.
void frmBevel::cmdOKClick() { accept(); }

void frmBevel::keyPressEvent(QKeyEvent* event)
{
    // Keys the dialog itself receives go through the shared Esc and Enter rules before QDialog's.
    if (!dialogparts::handleDialogKey(event, focusWidget()))
        QDialog::keyPressEvent(event);
}
