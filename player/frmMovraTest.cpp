/*
 * Builds the program's main window in code. The constructor makes a client widget and fills it
 * area by area with the status panels, the command-string box, the table-driven playback buttons,
 * the options and the menus, each placed in twips. It then creates the poll timer and the file
 * dialog, watches focus so that a return from another of the program's windows counts as a fresh
 * activation, fixes the size and calls startUp. The command-string, From and To boxes report
 * through this window's eventFilter, while buttons, bars and check boxes use signals connected to
 * handlers defined elsewhere in the class.
 */
#include "frmMovraTest.h"

#include "Check3D.h"
#include "CommonDialog.h"
#include "Frame3D.h"
#include "Movra.h"
#include "Option3D.h"
#include "Panel3D.h"
#include "PlaybackButtons.h"
#include "TitleBar.h"
#include "Twips.h"
#include "WindowFont.h"
#include "WindowHelpers.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

namespace {

// Period of Timer1 while playback is being followed.
constexpr int kPollIntervalMs = 100;
// Grey fills the window and the text boxes; blue marks values taken from the control.
const QColor kLightGrey(192, 192, 192);
const QColor kValueBlue(0, 0, 255);

// Sets the object name and places the widget in twips, returning it with its own type so the call
// can wrap a new.
template <typename Widget>
Widget* placed(Widget* widget, const char* name, double left, double top, double width, double height)
{
    widget->setObjectName(QLatin1String(name));
    platform::placeTwips(widget, left, top, width, height);
    return widget;
}

// Plain text format keeps markup-like text from being read as rich text.
QLabel* label(QWidget* parent, const char* name, const QString& text, double left, double top, double width,
              double height)
{
    auto* lbl = new QLabel(text, parent);
    lbl->setTextFormat(Qt::PlainText);
    return placed(lbl, name, left, top, width, height);
}

// Sets both the label roles (WindowText, Window) and the edit roles (Text, Base), so one call
// serves labels and line edits; autofill makes the background paint.
void colourText(QWidget* widget, const QColor& text, const QColor& background)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::Window, background);
    pal.setColor(QPalette::Base, background);
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

// An inset panel, the frame used for every status value.
Panel3D* statusPanel(QWidget* parent, const char* name, double left, double top, double width, double height)
{
    auto* panel = placed(new Panel3D(parent), name, left, top, width, height);
    panel->setBevelOuter(Panel3D::Inset);
    return panel;
}

// A text box inside a 3-D panel, 45 twips in from the panel's corner.
QLineEdit* framedTextBox(QWidget* parent, const char* panelName, const char* boxName, const QRectF& panelTwips,
                         double boxWidth, double boxHeight)
{
    auto* panel = placed(new Panel3D(parent), panelName, panelTwips.left(), panelTwips.top(), panelTwips.width(),
                         panelTwips.height());
    panel->setBevelOuter(Panel3D::Inset);
    // The box is the panel's child, so 45,45 is relative to it; a 375-twip panel around a 285-twip
    // box leaves 45 below as well (45 + 285 + 45).
    return placed(new QLineEdit(panel), boxName, 45, 45, boxWidth, boxHeight);
}

// Where the font at hand is still wider than the designer's, a fixed caption grows to the right rather than
// being cut off; the boxes beside them leave room for that.

} // namespace

// Every widget, Movra1 included, exists before startUp reads from them; the timer exists before
// anything can start polling.
frmMovraTest::frmMovraTest(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMovraTest"));
    setWindowTitle(QStringLiteral("Lumora Professional - Movra Control Demo"));
    // Title bar with the system menu and close button only, no minimize or maximize button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(platform::windowFont());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kLightGrey);
    setPalette(pal);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    // Areas are built top to bottom, which also sets the default tab order, since Qt chains focus
    // in creation order.
    buildStatusArea(client);
    buildCommandStringArea(client);
    buildPlaybackButtons(client);
    buildOptionsArea(client);
    buildMenus();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kPollIntervalMs);
    connect(Timer1, &QTimer::timeout, this, &frmMovraTest::Timer1Tick);
    cdialog = new CommonDialog(this);
    cdialog->setObjectName(QStringLiteral("cdialog"));

    // Menus and tool tips pop up without taking the activation away.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
        // Only this program's windows appear here; switching to another program gives a null
        // window and is ignored. A dialog such as Info or the effects window sets the flag, so the
        // next activation of this window runs activate.
        if (focused && focused != windowHandle() && focused->type() != Qt::Popup && focused->type() != Qt::ToolTip)
            ownWindowWasActive_ = true;
    });

    // A fixed single border: the user cannot resize the window.
    setFixedSize(size());
    platform::refuseMinimize(this);
    // With the size just fixed, minimum equals maximum, so SizeAndCentreForm in startUp applies
    // its twips size with setFixedSize and the window stays unresizable.
    startUp();
}

// Child widgets and the timer are owned through Qt parents and deleted with the window.
frmMovraTest::~frmMovraTest() = default;

void frmMovraTest::buildStatusArea(QWidget* client)
{
    label(client, "lblFileTitle", QStringLiteral("Filename"), 120, 120, 765, 195);
    // lblFile sits inside this panel, so its 45,45 is relative to the panel.
    auto* fileFrame = placed(new Panel3D(client), "Panel3D2", 960, 75, 3375, 375);
    fileFrame->setBevelOuter(Panel3D::Inset);
    lblFile = label(fileFrame, "lblFile", QString(), 45, 45, 3280, 255);
    // Blue text on the base colour, so the file name looks like a field value.
    colourText(lblFile, kValueBlue, palette().color(QPalette::Base));

    label(client, "lblErrorTitle", QStringLiteral("MCI Error Message"), 120, 480, 1620, 195);
    pnlErrMsg = statusPanel(client, "pnlErrMsg", 120, 720, 2535, 1215);
    label(client, "lblResultTitle", QStringLiteral("MCI Result"), 120, 2040, 945, 195);
    pnlResult = statusPanel(client, "pnlResult", 120, 2280, 2535, 975);
    // The untitled panel under the result shows the notification text Movra1CommandDone sets.
    pnlNotify = statusPanel(client, "pnlNotify", 120, 3240, 2535, 360);

    label(client, "lblModeTitle", QStringLiteral("Mode"), 2760, 480, 525, 165);
    pnlMode = statusPanel(client, "pnlMode", 2760, 675, 1575, 360);
    label(client, "lblLengthTitle", QStringLiteral("Length"), 2760, 1080, 600, 255);
    pnlLength = statusPanel(client, "pnlLength", 2760, 1275, 1575, 360);
    label(client, "lblPosTitle", QStringLiteral("Position"), 2760, 1680, 705, 195);
    pnlPosition = statusPanel(client, "pnlPosition", 2760, 1875, 1575, 360);
    label(client, "lblLastCmdTitle", QStringLiteral("Last Cmd"), 2760, 2280, 795, 195);
    pnlLastCmd = statusPanel(client, "pnlLastCmd", 2760, 2475, 1575, 360);

    // Each option passes its own time-format constant to timeFormatClick; Frames starts selected.
    auto* timeFormat = placed(new Frame3D(QStringLiteral("Time Format"), client), "Frame3D1", 2760, 2880, 1575, 975);
    ckFrames = placed(new Option3D(QStringLiteral("Frames"), timeFormat), "ckFrames", 120, 240, 855, 195);
    ckMS = placed(new Option3D(QStringLiteral("Milliseconds"), timeFormat), "ckMS", 120, 600, 1335, 195);
    ckFrames->setValue(true);
    connect(ckFrames, &Option3D::clicked, this, [this] { timeFormatClick(Movra::kTimeFormatFrames); });
    connect(ckMS, &Option3D::clicked, this, [this] { timeFormatClick(Movra::kTimeFormatMilliseconds); });

    // The video control itself, in the right part of the client area; its CommandDone signal feeds
    // the Mode, Position and Notify panels.
    Movra1 = placed(new Movra(client), "Movra1", 4545, 150, 4860, 3660);
    connect(Movra1, &Movra::CommandDone, this, &frmMovraTest::Movra1CommandDone);
}

void frmMovraTest::buildCommandStringArea(QWidget* client)
{
    label(client, "Label2", QStringLiteral("MCI String -"), 120, 3670, 1215, 195);
    label(client, "lblMCITitle", QStringLiteral("Type command string, then press Enter"), 120, 3855, 3855, 195);
    // Key presses in this box are filtered through eventFilter to txtMCIKeyPress.
    txtMCI = framedTextBox(client, "Panel3D1", "txtMCI", QRectF(120, 4080, 3975, 375), 3885, 285);
    colourText(txtMCI, palette().color(QPalette::WindowText), kLightGrey);
    txtMCI->setAccessibleName(QStringLiteral("Type command string, then press Enter"));
    txtMCI->installEventFilter(this);
}

void frmMovraTest::buildPlaybackButtons(QWidget* client)
{
    // One button per table entry, created in table order.
    for (const PlaybackButton& button : kPlaybackButtons) {
        auto* cmd = placed(new QPushButton(QLatin1String(button.caption), client), button.name, button.leftTwips,
                           button.topTwips, button.widthTwips, kPlaybackButtonHeightTwips);
        // The lambda keeps a reference to the entry, which lives as long as the program because it
        // belongs to the constant table.
        connect(cmd, &QPushButton::clicked, this, [this, &button] { playbackButtonClick(button); });
        // Kept in table order so activate can repaint them.
        playbackButtons_.append(cmd);
    }
}

void frmMovraTest::buildOptionsArea(QWidget* client)
{
    ck3AutoPlay = placed(new Check3D(QStringLiteral("Auto Play"), client), "ck3AutoPlay", 4710, 4125, 1095, 255);
    ck3Repeat = placed(new Check3D(QStringLiteral("Repeat"), client), "ck3Repeat", 6165, 4110, 960, 255);
    chkQzEnabled = placed(new Check3D(QStringLiteral("Qz Enabled"), client), "chkQzEnabled", 4695, 4485, 1275, 255);
    ck3Sound = placed(new Check3D(QStringLiteral("Sound"), client), "ck3Sound", 6150, 4470, 855, 255);
    ck3Notify = placed(new Check3D(QStringLiteral("Notify"), client), "ck3Notify", 4695, 4800, 855, 255);
    ck3Visible = placed(new Check3D(QStringLiteral("Visible"), client), "ck3Visible", 6135, 4800, 915, 255);
    // All six start checked; activate later sets them from the control's settings.
    for (Check3D* box : {ck3AutoPlay, ck3Repeat, chkQzEnabled, ck3Sound, ck3Notify, ck3Visible})
        box->setValue(true);
    // Each box writes its own state into its setting; nothing else happens.
    connect(ck3AutoPlay, &Check3D::clicked, this, [this] { Movra1->setAutoPlay(ck3AutoPlay->Value()); });
    connect(ck3Repeat, &Check3D::clicked, this, [this] { Movra1->setRepeat(ck3Repeat->Value()); });
    connect(ck3Notify, &Check3D::clicked, this, [this] { Movra1->setNotify(ck3Notify->Value()); });
    connect(ck3Visible, &Check3D::clicked, this, [this] { Movra1->setVisible(ck3Visible->Value()); });
    // Sound shows the opposite of the control's Mute setting.
    connect(ck3Sound, &Check3D::clicked, this, [this] { Movra1->setMute(!ck3Sound->Value()); });
    connect(chkQzEnabled, &Check3D::clicked, this, [this] { Movra1->setEffectsEnabled(chkQzEnabled->Value()); });

    auto* fromLabel = label(client, "lblPlayFrom", QStringLiteral("From "), 4185, 5355, 480, 195);
    txtPlayFrom = framedTextBox(client, "Panel3D3", "txtPlayFrom", QRectF(4695, 5265, 855, 375), 750, 285);
    auto* toLabel = label(client, "Label1", QStringLiteral("To"), 4350, 5940, 240, 195);
    txtPlayTo = framedTextBox(client, "Panel3D4", "txtPlayTo", QRectF(4680, 5850, 855, 375), 750, 285);
    fromLabel->setBuddy(txtPlayFrom);
    toLabel->setBuddy(txtPlayTo);
    // Both boxes start at "0" and report focus loss through eventFilter, where
    // positionBoxLostFocus checks the text.
    for (QLineEdit* box : {txtPlayFrom, txtPlayTo}) {
        box->setText(QStringLiteral("0"));
        colourText(box, kValueBlue, kLightGrey);
        box->installEventFilter(this);
    }
    txtPlayFrom->setAccessibleName(QStringLiteral("From"));
    txtPlayTo->setAccessibleName(QStringLiteral("To"));

    auto* settings = placed(new Frame3D(QStringLiteral("Settings"), client), "Frame3D3", 5640, 5175, 3855, 855);
    label(settings, "Label7", QStringLiteral("Volume"), 90, 240, 630, 195);
    hsbWaveVolume = placed(new QScrollBar(Qt::Horizontal, settings), "hsbWaveVolume", 840, 240, 2415, 240);
    // Same ranges as kVolumeBarMin..kVolumeBarMax and kSpeedBarMin..kSpeedBarMax.
    hsbWaveVolume->setRange(0, 100);
    hsbWaveVolume->setValue(0);
    lblWaveVolume = label(settings, "lblWaveVolume", QStringLiteral("0"), 3240, 240, 555, 225);
    label(settings, "lblSpeedTitle", QStringLiteral("Speed"), 120, 480, 570, 195);
    hsbSpeed = placed(new QScrollBar(Qt::Horizontal, settings), "hsbSpeed", 840, 480, 2415, 240);
    hsbSpeed->setRange(1, 200);
    // The bar starts at 10 and its label at "0" until a change handler writes the value; startUp
    // then moves the bar to the control's speed.
    hsbSpeed->setValue(10);
    lblSpeed = label(settings, "lblSpeed", QStringLiteral("0"), 3240, 480, 555, 225);
    hsbWaveVolume->setAccessibleName(QStringLiteral("Volume"));
    hsbSpeed->setAccessibleName(QStringLiteral("Speed"));
    for (QScrollBar* bar : {hsbWaveVolume, hsbSpeed}) {
        bar->setSingleStep(1);
        bar->setPageStep(10);
        // Only the final position counts, not every step of a thumb drag.
        bar->setTracking(false);
    }
    for (QLabel* value : {lblWaveVolume, lblSpeed}) {
        QPalette pal = value->palette();
        pal.setColor(QPalette::WindowText, kValueBlue);
        value->setPalette(pal);
    }
    // valueChanged fires for setValue calls as well as user moves, which is how startUp's setValue
    // writes back into the control.
    connect(hsbWaveVolume, &QScrollBar::valueChanged, this, &frmMovraTest::hsbWaveVolumeChange);
    connect(hsbSpeed, &QScrollBar::valueChanged, this, &frmMovraTest::hsbSpeedChange);

    cmdEffects = placed(new QPushButton(QStringLiteral("Setup Effects"), client), "cmdEffects", 5640, 6195, 3855, 360);
    connect(cmdEffects, &QPushButton::clicked, this, &frmMovraTest::cmdEffectsClick);
}

// Info and About sit directly on the menu bar as actions, without a menu of their own.
void frmMovraTest::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    // Each action is named after the handler it runs.
    QAction* selFile = file->addAction(QStringLiteral("&Select Video File"), this, &frmMovraTest::mnuSelFileClick);
    selFile->setObjectName(QStringLiteral("mnuSelFile"));
    file->addSeparator()->setObjectName(QStringLiteral("mnuBlank"));
    QAction* exit = file->addAction(QStringLiteral("E&xit"), this, &frmMovraTest::mnuExitClick);
    exit->setObjectName(QStringLiteral("mnuExit"));
    menuBar()
        ->addAction(QStringLiteral("&Info..."), this, &frmMovraTest::mnuInfoClick)
        ->setObjectName(QStringLiteral("mnuInfo"));
    menuBar()
        ->addAction(QStringLiteral("&About..."), this, &frmMovraTest::mnuAboutClick)
        ->setObjectName(QStringLiteral("mnuAbout"));
}

// Serves the three boxes that installed this filter; other events go on to the base class.
bool frmMovraTest::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtMCI && event->type() == QEvent::KeyPress)
        return txtMCIKeyPress(static_cast<const QKeyEvent&>(*event));
    if ((watched == txtPlayFrom || watched == txtPlayTo) && event->type() == QEvent::FocusOut) {
        // Leaving the window (another window or program takes over) is not leaving the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            positionBoxLostFocus(static_cast<QLineEdit*>(watched));
    }
    // Focus-out events are never consumed, so the box still loses focus normally.
    return QMainWindow::eventFilter(watched, event);
}
