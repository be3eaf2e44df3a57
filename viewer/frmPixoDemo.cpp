/*
 * Builds the viewer's main window and keeps its layout: a background image control stretched over
 * the client area, the user's image control raised above it, and a status panel along the bottom.
 * The constructor makes the widgets and menus, then Form_Load starts with the image menus disabled
 * and sets the background file and the logo path. Form_Activate lays the three parts out. It runs
 * once after the first showing, once more when a maximized size arrives, and each time a window
 * owned by this one is hidden.
 */
#include "frmPixoDemo.h"

#include "CommonDialog.h"
#include "Desktop.h"
#include "LogoPicturePath.h"
#include "Panel3D.h"
#include "Pixora.h"
#include "Twips.h"
#include "WindowFont.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QTimer>
#include <QWindow>

const QString frmPixoDemo::kCaption = QStringLiteral("Lumora Professional Pixora Control Demo");

namespace {

const QColor kLightGrey(192, 192, 192);

// Makes one caption or readout label at the status panel's fixed top and height. Readouts (value
// true) get blue text; captions keep the palette's colour.
QLabel* statusLabel(QWidget* panel, const char* name, const QString& text, double left, double width, bool value)
{
    constexpr double kLabelTopTwips = 105, kLabelHeightTwips = 195;
    auto* label = new QLabel(text, panel);
    label->setObjectName(QLatin1String(name));
    platform::placeTwips(label, left, kLabelTopTwips, width, kLabelHeightTwips);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, value ? QColor(Qt::blue) : pal.color(QPalette::WindowText));
    label->setPalette(pal);
    return label;
}

} // namespace

frmPixoDemo::frmPixoDemo(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmPixoDemo"));
    setWindowTitle(kCaption);
    setFont(platform::windowFont());

    client_ = new QWidget(this);
    client_->setAutoFillBackground(true);
    QPalette pal = client_->palette();
    pal.setColor(QPalette::Window, kLightGrey);
    client_->setPalette(pal);
    setCentralWidget(client_);

    buildStatusPanel();
    Pixo = new Pixora(client_);
    Pixo->setObjectName(QStringLiteral("Pixo"));
    platform::placeTwips(Pixo, 165, 165, 4230, 1815);
    Pixo->hide();
    Pixo1 = new Pixora(client_);
    Pixo1->setObjectName(QStringLiteral("Pixo1"));
    platform::placeTwips(Pixo1, 0, 0, 9585, 6615);
    Pixo1->hide();
    // Lowered below its siblings so the panel and the image control draw over it.
    Pixo1->lower();
    comQz = new CommonDialog(this);
    connect(Pixo, &Pixora::MouseMove, this, &frmPixoDemo::Pixo_MouseMove);

    buildMenus();
    setGeometry(QRect(platform::twipsRect(165, 1890, 7005, 6030)));
    // Activation means coming back from one of this program's own windows (a dialog or message box closing),
    // not from another program; so it is tied to the closing of the windows this one owns.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
        // Only windows whose transient parent is this window, such as its dialogs and message
        // boxes, get the hook. UniqueConnection stops a window that is focused again from being
        // connected twice.
        if (focused && focused != windowHandle() && focused->transientParent() == windowHandle())
            connect(focused, &QWindow::visibleChanged, this, &frmPixoDemo::ownWindowVisibleChanged,
                    Qt::UniqueConnection);
    });
    Form_Load();
}

void frmPixoDemo::buildStatusPanel()
{
    Panel3D1 = new Panel3D(client_);
    Panel3D1->setObjectName(QStringLiteral("Panel3D1"));
    platform::placeTwips(Panel3D1, 0, 6600, 9600, 420);
    statusLabel(Panel3D1, "lblX", QStringLiteral("X:"), 255, 195, false);
    lblXPos = statusLabel(Panel3D1, "lblXPos", QStringLiteral("0"), 465, 495, true);
    statusLabel(Panel3D1, "lblY", QStringLiteral("Y:"), 1185, 195, false);
    lblYPos = statusLabel(Panel3D1, "lblYPos", QStringLiteral("0"), 1395, 495, true);
    statusLabel(Panel3D1, "lblRed", QStringLiteral("Red:"), 5790, 420, false);
    lblRedVal = statusLabel(Panel3D1, "lblRedVal", QStringLiteral("0"), 6225, 495, true);
    statusLabel(Panel3D1, "lblGreen", QStringLiteral("Green:"), 6885, 585, false);
    lblGreenVal = statusLabel(Panel3D1, "lblGreenVal", QStringLiteral("0"), 7485, 495, true);
    statusLabel(Panel3D1, "lblBlue", QStringLiteral("Blue:"), 8115, 450, false);
    lblBlueVal = statusLabel(Panel3D1, "lblBlueVal", QStringLiteral("0"), 8580, 495, true);
}

void frmPixoDemo::buildMenus()
{
    // Creates an action owned by the window, adds it to a menu or straight to the menu bar, and
    // wires its trigger. Bar-level items (Reload, Effects, About, Info) run at once with no
    // drop-down.
    auto action = [this](QWidget* owner, const char* name, const QString& caption, void (frmPixoDemo::*slot)()) {
        auto* item = new QAction(caption, this);
        item->setObjectName(QLatin1String(name));
        owner->addAction(item);
        connect(item, &QAction::triggered, this, slot);
        return item;
    };
    QMenuBar* bar = menuBar();
    mnuFile = bar->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuOpen = action(mnuFile, "mnuOpen", QStringLiteral("&Open..."), &frmPixoDemo::mnuOpen_Click);
    mnuPrint = action(mnuFile, "mnuPrint", QStringLiteral("&Print"), &frmPixoDemo::mnuPrint_Click);
    mnuFile->addSeparator()->setObjectName(QStringLiteral("mnuBlank1"));
    mnuExit = action(mnuFile, "mnuExit", QStringLiteral("E&xit"), &frmPixoDemo::mnuExit_Click);

    mnuReload = action(bar, "mnuReload", QStringLiteral("&Reload"), &frmPixoDemo::mnuReload_Click);

    mnuOptions = bar->addMenu(QStringLiteral("&Options"));
    mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
    mnuFlip = action(mnuOptions, "mnuFlip", QStringLiteral("&Flip"), &frmPixoDemo::mnuFlip_Click);
    mnuFlip->setCheckable(true);
    mnuReverse = action(mnuOptions, "mnuReverse", QStringLiteral("&Reverse"), &frmPixoDemo::mnuReverse_Click);
    mnuReverse->setCheckable(true);
    mnuRotate = action(mnuOptions, "mnuRotate", QStringLiteral("Rotate"), &frmPixoDemo::mnuRotate_Click);
    mnuCrop = action(mnuOptions, "mnuCrop", QStringLiteral("&Crop"), &frmPixoDemo::mnuCrop_Click);
    mnuPalette = action(mnuOptions, "mnuPalette", QStringLiteral("&Palette"), &frmPixoDemo::mnuPalette_Click);
    mnuBorder = action(mnuOptions, "mnuBorder", QStringLiteral("Change &Border..."), &frmPixoDemo::mnuBorder_Click);
    mnuCancel =
        action(mnuOptions, "mnuCancel", QStringLiteral("&Set Effect Cancel Mode..."), &frmPixoDemo::mnuCancel_Click);
    mnuFit = action(mnuOptions, "mnuFit", QStringLiteral("Fit Image to &Window"), &frmPixoDemo::mnuFit_Click);
    mnuFit->setCheckable(true);

    mnuEffects = action(bar, "mnuEffects", QStringLiteral("&Effects..."), &frmPixoDemo::mnuEffects_Click);
    mnuAbout = action(bar, "mnuAbout", QStringLiteral("&About..."), &frmPixoDemo::mnuAbout_Click);
    mnuInfo = action(bar, "mnuInfo", QStringLiteral("&Info..."), &frmPixoDemo::mnuInfo_Click);
}

void frmPixoDemo::Form_Load()
{
    // Reload and Options start disabled, before any image is loaded.
    setImageMenusEnabled(false);
    Pixo->raise();
    // Both files are looked up two folders above the application folder.
    Pixo1->setFileName(platform::applicationFolder() + QStringLiteral("/../../Media/GRANITE.BMP"));
    LogoPicturePath = platform::applicationFolder() + QStringLiteral("/../../Media/LUMRA.BMP");
}

void frmPixoDemo::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    firstLayoutPending_ = true;
    // Queued with a zero delay so the layout runs after the show has finished and the client area
    // has its size.
    QTimer::singleShot(0, this, &frmPixoDemo::Form_Activate);
}

void frmPixoDemo::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Some window systems deliver the maximized size only after the first showing; that showing's layout waits
    // for it. Later resizes are left alone: the layout follows at the next activation.
    if (firstLayoutPending_ && isMaximized()) {
        // Cleared so only the first maximized resize lays the window out again. The queued call
        // does not clear it, so both may run.
        firstLayoutPending_ = false;
        Form_Activate();
    }
}

void frmPixoDemo::ownWindowVisibleChanged(bool visible)
{
    // A hidden owned window counts only while this window itself is still visible.
    if (!visible && isVisible())
        Form_Activate();
}

void frmPixoDemo::Form_Activate()
{
    // The background fills the client area minus the panel's height, and the panel is then moved
    // to start just below it.
    Pixo1->resize(client_->width(), client_->height() - Panel3D1->height());
    Pixo1->move(0, 0);
    Pixo1->show();
    Pixo1->Redraw();
    // Raised again after Pixo1 is shown so the user's image stays on top.
    Pixo->raise();
    Panel3D1->move(0, Pixo1->height());
}

void frmPixoDemo::closeEvent(QCloseEvent* event)
{
    // The image control is hidden and the window repainted at once, before the close goes ahead.
    Pixo->hide();
    repaint();
    event->accept();
}

void frmPixoDemo::setImageMenusEnabled(bool enabled)
{
    mnuReload->setEnabled(enabled);
    // Disabling the menu's own action greys the Options title and blocks the whole drop-down.
    mnuOptions->menuAction()->setEnabled(enabled);
}
