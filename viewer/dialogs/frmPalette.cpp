/*
 * Edits two settings of the image control through two frames of radio buttons. The palette type is
 * 0 for Optimized, 1 for Fixed and 2 for Grayscale; the dither type is 0 for optNone, 1 for optFS
 * and 2 for optOrdered. FormLoad marks the current values and enables the dither frame only when
 * Fixed is marked, and the palette buttons' click handlers keep that rule while the window is
 * open. OK writes whichever buttons are marked and closes; Cancel writes nothing.
 */
#include "frmPalette.h"

#include "DialogParts.h"
#include "Frame3D.h"
#include "Pixora.h"
#include "Twips.h"
#include "WindowFont.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Shared left edge and height, in twips, of every radio button inside its frame.
constexpr double kOptionLeftTwips = 120, kOptionHeightTwips = 375;

// Makes a grey-backed radio button inside a frame. Buttons that are siblings in one frame are
// auto-exclusive with each other but not with the buttons of the other frame.
QRadioButton* option(QWidget* frame, const char* name, const QString& caption, double top, double width)
{
    auto* button = new QRadioButton(caption, frame);
    button->setObjectName(QLatin1String(name));
    dialogparts::paintBackground(button, QColor(dialogparts::kLightGrey));
    platform::placeTwips(button, kOptionLeftTwips, top, width, kOptionHeightTwips);
    return button;
}

// Both frames share top, width and height and differ only in their left edge.
Frame3D* frame(QWidget* parent, const char* name, const QString& caption, double left)
{
    auto* box = new Frame3D(caption, parent);
    box->setObjectName(QLatin1String(name));
    platform::placeTwips(box, left, 240, 2175, 1935);
    return box;
}

} // namespace

frmPalette::frmPalette(Pixora* pixo, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint),
      Pixo(pixo)
{
    setObjectName(QStringLiteral("frmPalette"));
    setWindowTitle(QStringLiteral("Set Palette"));
    dialogparts::paintBackground(this, QColor(dialogparts::kLightGrey));
    setFont(platform::windowFont());
    platform::sizeWindowTwips(this, 6435, 3660);

    // Created in tab order; each frame holds one exclusive group.
    f3dPalette = frame(this, "f3dPalette", QStringLiteral("Palette"), 600);
    optOptimized = option(f3dPalette, "optOptimized", QStringLiteral("Optimized"), 360, 1815);
    optFixed = option(f3dPalette, "optFixed", QStringLiteral("Fixed"), 840, 1575);
    optGrayscale = option(f3dPalette, "optGrayscale", QStringLiteral("Grayscale"), 1320, 1575);
    f3dDither = frame(this, "f3dDither", QStringLiteral("Dithering Style"), 3600);
    optNone = option(f3dDither, "optNone", QStringLiteral("None"), 1320, 1575);
    optOrdered = option(f3dDither, "optOrdered", QStringLiteral("Ordered"), 840, 1575);
    // optFS sits at the top of its frame and optNone at the bottom, the reverse of their tab order
    // below.
    optFS = option(f3dDither, "optFS", QStringLiteral("Floyd-Seinberg"), 360, 1815);
    cmdOK = dialogparts::pushButton(this, "cmdOK", QStringLiteral("OK"), 600, 2760, 2175, 495);
    cmdCancel = dialogparts::pushButton(this, "cmdCancel", QStringLiteral("Cancel"), 3600, 2760, 2175, 495);
    setTabOrder(optOptimized, optFixed);
    setTabOrder(optFixed, optGrayscale);
    setTabOrder(optGrayscale, optNone);
    setTabOrder(optNone, optOrdered);
    setTabOrder(optOrdered, optFS);
    setTabOrder(optFS, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    // These use clicked, not toggled: setChecked in FormLoad does not emit clicked, so FormLoad
    // sets the dither state itself.
    connect(optOptimized, &QRadioButton::clicked, this, &frmPalette::optOptimizedClick);
    connect(optFixed, &QRadioButton::clicked, this, &frmPalette::optFixedClick);
    connect(optGrayscale, &QRadioButton::clicked, this, &frmPalette::optGrayscaleClick);
    connect(cmdOK, &QPushButton::clicked, this, &frmPalette::cmdOKClick);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPalette::cmdCancelClick);

    FormLoad();
}

void frmPalette::FormLoad()
{
    platform::centreOnScreen(this);
    const int palette = Pixo->PaletteType();
    // A type outside 0..2 leaves no palette button marked, so the dither frame starts disabled and
    // OK writes no palette type.
    if (palette == 0)
        optOptimized->setChecked(true);
    else if (palette == 1)
        optFixed->setChecked(true);
    else if (palette == 2)
        optGrayscale->setChecked(true);
    const int dither = Pixo->DitherType();
    if (dither == 0)
        optNone->setChecked(true);
    else if (dither == 1)
        optFS->setChecked(true);
    else if (dither == 2)
        optOrdered->setChecked(true);
    // This runs after both groups are marked, so the disabled dither buttons still show the stored
    // choice.
    setDitherEnabled(optFixed->isChecked());
}

// A disabled dither option keeps its mark; only the choice is closed to the user.
void frmPalette::setDitherEnabled(bool enabled)
{
    f3dDither->setEnabled(enabled);
    optFS->setEnabled(enabled);
    optOrdered->setEnabled(enabled);
    optNone->setEnabled(enabled);
}

void frmPalette::optOptimizedClick() { setDitherEnabled(false); }
void frmPalette::optFixedClick() { setDitherEnabled(true); }
void frmPalette::optGrayscaleClick() { setDitherEnabled(false); }

void frmPalette::cmdOKClick()
{
    // The buttons of a group are exclusive, so at most one branch per group writes.
    if (optOptimized->isChecked())
        Pixo->setPaletteType(0);
    if (optFixed->isChecked())
        Pixo->setPaletteType(1);
    if (optGrayscale->isChecked())
        Pixo->setPaletteType(2);
    // Written even while the group is disabled, so leaving Fixed does not reset the dithering.
    if (optFS->isChecked())
        Pixo->setDitherType(1);
    if (optOrdered->isChecked())
        Pixo->setDitherType(2);
    if (optNone->isChecked())
        Pixo->setDitherType(0);
    accept();
}

void frmPalette::cmdCancelClick() { reject(); }

void frmPalette::keyPressEvent(QKeyEvent* event)
{
    if (!dialogparts::handleDialogKey(event, focusWidget()))
        QDialog::keyPressEvent(event);
}
