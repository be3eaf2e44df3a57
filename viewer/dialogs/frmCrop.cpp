/*
 * Shows the image control's size and current crop origin, and on OK stores new crop X and Y values
 * if both lie inside the picture. The size labels double as the range limits: FormLoad fills them
 * once and cmdOKClick reads them back. An out-of-range entry shows an error and leaves the window
 * open. Cancel closes it without writing.
 */
#include "frmCrop.h"

#include "Desktop.h"
#include "DialogParts.h"
#include "NumberText.h"
#include "Pixora.h"
#include "Twips.h"
#include "WindowFont.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Makes an entry box preset to 0, ties it to its caption label as buddy and accessible name, and
// places it at a fixed size in twips.
QLineEdit* textBox(QWidget* parent, const char* name, QLabel* caption, double left, double top)
{
    auto* box = new QLineEdit(QStringLiteral("0"), parent);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(caption->text());
    caption->setBuddy(box);
    dialogparts::paintBackground(box, QColor(dialogparts::kLightGrey));
    platform::placeTwips(box, left, top, 975, 375);
    return box;
}

// Makes a blue value label in the right-hand column, described for accessibility by its caption's
// text.
QLabel* sizeLabel(QWidget* parent, const char* name, QLabel* caption, double top)
{
    QLabel* value = dialogparts::label(parent, name, QStringLiteral("0"), 1920, top, 855, 255);
    dialogparts::paintText(value, Qt::blue);
    value->setAccessibleDescription(caption->text());
    return value;
}

// Whole-number text without a leading blank, as the window shows sizes and crop values.
QString wholeNumberText(double value) { return QString::number(dialogparts::toInteger16(value)); }

} // namespace

frmCrop::frmCrop(Pixora* pixo, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint),
      Pixo(pixo)
{
    setObjectName(QStringLiteral("frmCrop"));
    setWindowTitle(QStringLiteral("Crop"));
    dialogparts::paintBackground(this, QColor(dialogparts::kLightGrey));
    setFont(platform::windowFont());
    platform::sizeWindowTwips(this, 4005, 3465);

    Label1 = dialogparts::label(this, "Label1", QStringLiteral("Crop X"), 1080, 600, 735, 255);
    Label2 = dialogparts::label(this, "Label2", QStringLiteral("Crop Y"), 1080, 960, 735, 255);
    Label5 = dialogparts::label(this, "Label5", QStringLiteral("Image Width"), 720, 1560, 1095, 375);
    Label6 = dialogparts::label(this, "Label6", QStringLiteral("Image Height"), 600, 1920, 1215, 255);
    lblImgHeight = sizeLabel(this, "lblImgHeight", Label6, 1920);
    lblImgWidth = sizeLabel(this, "lblImgWidth", Label5, 1560);
    // Labels take no focus, so the tab order starts at the boxes.
    txtX = textBox(this, "txtX", Label1, 1920, 480);
    txtY = textBox(this, "txtY", Label2, 1920, 840);
    cmdOK = dialogparts::pushButton(this, "cmdOK", QStringLiteral("OK"), 360, 2520, 1455, 495);
    cmdCancel = dialogparts::pushButton(this, "cmdCancel", QStringLiteral("Cancel"), 2160, 2520, 1455, 495);
    setTabOrder(txtX, txtY);
    setTabOrder(txtY, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, &frmCrop::cmdOKClick);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCrop::cmdCancelClick);

    FormLoad();
    txtX->setFocus();
}

void frmCrop::FormLoad()
{
    platform::centreOnScreen(this);
    // The crop values arrive as text and are read as numbers, so the boxes show them in the same
    // whole-number form as the sizes.
    lblImgWidth->setText(wholeNumberText(Pixo->ImageWidth()));
    lblImgHeight->setText(wholeNumberText(Pixo->ImageHeight()));
    txtX->setText(wholeNumberText(platform::readNumber(Pixo->CropXText())));
    txtY->setText(wholeNumberText(platform::readNumber(Pixo->CropYText())));
}

void frmCrop::cmdOKClick()
{
    const double x = platform::readNumber(txtX->text());
    const double y = platform::readNumber(txtY->text());
    // The limits are the size shown when the window opened.
    const double w = platform::readNumber(lblImgWidth->text());
    const double h = platform::readNumber(lblImgHeight->text());
    // Both ranges are half-open: for a width of 640, X may be 0 to 639, while 640 or -1 fails.
    if (x >= 0 && x < w && y >= 0 && y < h) {
        // The box text goes to the control as typed, not the number that was checked.
        Pixo->setCropX(txtX->text());
        Pixo->setCropY(txtY->text());
        accept();
        return;
    }
    // There is no accept here, so the user can correct the values and press OK again.
    platform::messageBox(this, QStringLiteral("Error Crop parameters are out of range!"), QStringLiteral("Crop Image"),
                         platform::MessageIcon::Critical);
}

// Closes without touching the control's crop values.
void frmCrop::cmdCancelClick() { reject(); }

void frmCrop::keyPressEvent(QKeyEvent* event)
{
    if (!dialogparts::handleDialogKey(event, focusWidget()))
        QDialog::keyPressEvent(event);
}
