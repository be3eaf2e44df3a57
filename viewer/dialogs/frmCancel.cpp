/*
 * Lets the user pick the image control's cancel mode from a column of eight option buttons built
 * from a table, where each row's position in the table is its mode code. Loading marks the option
 * for the control's current mode. Each selection records its index, and OK writes that index back
 * and closes.
 */
#include "frmCancel.h"

#include "DialogParts.h"
#include "Option3D.h"
#include "Pixora.h"
#include "TitleBar.h"
#include "Twips.h"
#include "WindowFont.h"

#include <QKeyEvent>
#include <QPushButton>

namespace {

// One row of the option column: the caption, plus its top and width in twips. Left and height are
// shared by every row.
struct CancelOption {
    const char* caption;
    double top, width;
};

constexpr CancelOption kOptions[] = {
    {"None", 240, 810},
    {"ESC Key", 570, 1050},
    {"Enter Key", 930, 1185},
    {"Space Key", 1290, 1245},
    {"Key Press", 1620, 1185},
    {"Mouse Left Button", 1950, 1965},
    {"Mouse Right Button", 2280, 1935},
    {"Mouse Move", 2610, 1440},
};
constexpr double kOptionLeftTwips = 810, kOptionHeightTwips = 255;

} // namespace

frmCancel::frmCancel(Pixora* pixo, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      Pixo(pixo)
{
    setObjectName(QStringLiteral("frmCancel"));
    setWindowTitle(QStringLiteral("Select Effect Cancel Mode"));
    dialogparts::paintBackground(this, QColor(dialogparts::kLightGrey));
    setFont(platform::windowFont());
    platform::sizeWindowTwips(this, 3615, 3915);
    setFixedSize(size());
    platform::refuseMinimize(this);

    // Created in tab order: the button first, then the column of options.
    cmdOK = dialogparts::pushButton(this, "cmdOK", QStringLiteral("OK"), 930, 3210, 1740, 405);
    QWidget* previous = cmdOK;
    for (const CancelOption& choice : kOptions) {
        auto* option = new Option3D(QString::fromLatin1(choice.caption), this);
        // One control array: the elements share the name and are told apart by their index.
        option->setObjectName(QStringLiteral("optCancel"));
        // The index is taken before the append, so the first table row is 0; for example "ESC
        // Key", the second row, becomes mode 1.
        option->setProperty("Index", int(optCancel.size()));
        platform::placeTwips(option, kOptionLeftTwips, choice.top, choice.width, kOptionHeightTwips);
        const int index = int(optCancel.size());
        // Only a change to on records the index; a toggled(false) is ignored.
        connect(option, &Option3D::toggled, this, [this, index](bool on) {
            if (on)
                optCancelClick(index);
        });
        setTabOrder(previous, option);
        previous = option;
        optCancel.append(option);
    }
    connect(cmdOK, &QPushButton::clicked, this, &frmCancel::cmdOKClick);

    FormLoad();
    cmdOK->setFocus();
}

void frmCancel::FormLoad()
{
    platform::centreOnScreen(this);
    // A mode without an option selects nothing; OK then writes the last selected index, 0 if none.
    const qint16 mode = dialogparts::toInteger16(Pixo->CancelMode());
    // The code is signed, so both bounds are needed; for example -1 or 8 indexes no option.
    if (mode >= 0 && mode < optCancel.size())
        optCancel[mode]->setValue(true);
}

void frmCancel::optCancelClick(int index) { SelectedMode = qint16(index); }

void frmCancel::cmdOKClick()
{
    Pixo->setCancelMode(SelectedMode);
    accept();
}

void frmCancel::keyPressEvent(QKeyEvent* event)
{
    // Keys the shared dialog helper does not consume go on to QDialog's default handling.
    if (!dialogparts::handleDialogKey(event, focusWidget()))
        QDialog::keyPressEvent(event);
}
