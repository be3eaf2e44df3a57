/*
 * Shows the image control's rotation code as four option buttons, codes 0 to 3 for the captions 0,
 * 90, 180 and 270, and writes the marked one back on OK. FormLoad marks the button of the current
 * code; Cancel closes without writing.
 */
#include "frmRotate.h"

#include "DialogParts.h"
#include "Option3D.h"
#include "Pixora.h"
#include "Twips.h"
#include "WindowFont.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>

namespace {

// Shared left edge, width and height, in twips, of the options inside the group box; only their
// tops differ, 360 twips apart.
constexpr double kOptionLeftTwips = 480, kOptionWidthTwips = 855, kOptionHeightTwips = 375;

Option3D* option(QWidget* frame, const char* name, const QString& caption, double top)
{
    // The option is parented to the group box, so its position is relative to the box, not to the
    // window.
    auto* button = new Option3D(caption, frame);
    button->setObjectName(QLatin1String(name));
    platform::placeTwips(button, kOptionLeftTwips, top, kOptionWidthTwips, kOptionHeightTwips);
    return button;
}

} // namespace

frmRotate::frmRotate(Pixora* pixo, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint),
      Pixo(pixo)
{
    setObjectName(QStringLiteral("frmRotate"));
    setWindowTitle(QStringLiteral("Rotate Image"));
    dialogparts::paintBackground(this, QColor(dialogparts::kLightGrey));
    setFont(platform::windowFont());
    platform::sizeWindowTwips(this, 3510, 4500);

    // Created in tab order.
    cmdOK = dialogparts::pushButton(this, "cmdOK", QStringLiteral("OK"), 840, 3120, 1815, 495);
    cmdCancel = dialogparts::pushButton(this, "cmdCancel", QStringLiteral("Cancel"), 840, 3720, 1815, 495);
    Frame1 = new QGroupBox(QStringLiteral("Rotation Degrees"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    platform::placeTwips(Frame1, 840, 360, 1815, 2535);
    opt0 = option(Frame1, "opt0", QStringLiteral("0"), 720);
    opt90 = option(Frame1, "opt90", QStringLiteral("90"), 1080);
    opt180 = option(Frame1, "opt180", QStringLiteral("180"), 1440);
    opt270 = option(Frame1, "opt270", QStringLiteral("270"), 1800);
    setTabOrder(cmdOK, cmdCancel);
    setTabOrder(cmdCancel, opt0);
    setTabOrder(opt0, opt90);
    setTabOrder(opt90, opt180);
    setTabOrder(opt180, opt270);
    connect(cmdOK, &QPushButton::clicked, this, &frmRotate::cmdOKClick);
    connect(cmdCancel, &QPushButton::clicked, this, &frmRotate::cmdCancelClick);

    FormLoad();
    cmdOK->setFocus();
}

void frmRotate::FormLoad()
{
    platform::centreOnScreen(this);
    // The property is read afresh for each comparison, as the control may be asked each time.
    if (Pixo->Rotation() == 0)
        opt0->setValue(true);
    // A code outside 0..3 marks no button; OK then writes nothing and the control keeps that code.
    if (Pixo->Rotation() == 1)
        opt90->setValue(true);
    if (Pixo->Rotation() == 2)
        opt180->setValue(true);
    if (Pixo->Rotation() == 3)
        opt270->setValue(true);
}

void frmRotate::cmdOKClick()
{
    // These are independent checks: if more than one option reports a value, the last one in this
    // order is the code left in the control.
    if (opt0->Value())
        Pixo->setRotation(0);
    if (opt90->Value())
        Pixo->setRotation(1);
    if (opt180->Value())
        Pixo->setRotation(2);
    if (opt270->Value())
        Pixo->setRotation(3);
    accept();
}

// Leaves the control's rotation untouched.
void frmRotate::cmdCancelClick() { reject(); }

void frmRotate::keyPressEvent(QKeyEvent* event)
{
    if (!dialogparts::handleDialogKey(event, focusWidget()))
        QDialog::keyPressEvent(event);
}
