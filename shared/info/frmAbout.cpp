/*
 * Builds and runs the About window. The constructor dresses the fixed window and creates OK, the
 * hidden animated label control, the information labels and the hidden picture control, in that
 * order. It then centres the window and gives the picture its file name last. Activation, or the
 * first showing, reveals both controls. Each AnimationCycle signal advances CycleStep and applies
 * the next colour and effect from kCycleLooks. OK turns the animation off and hides both controls
 * before accepting, and Escape is swallowed.
 */
#include "frmAbout.h"

#include "FixedWindow.h"
#include "LogoPicturePath.h"
#include "MakerDetails.h"
#include "Pixora.h"
#include "Textora.h"
#include "Twips.h"
#include "TwipsLabel.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <array>

namespace {

constexpr double kWidthTwips = 6675;
constexpr double kHeightTwips = 4095;
constexpr QRgb kLightGrey = qRgb(192, 192, 192);

struct CycleLook {
    qint32 displayColor; // red + 256 × green + 65536 × blue
    int transitionEffect;
};

// What each cycle of the advertising text looks like, CycleStep 1 first.
constexpr std::array<CycleLook, 6> kCycleLooks{{
    {0x000000, 18}, // black
    {0xFF00FF, 17}, // magenta
    {0x00FFFF, 18}, // yellow
    {0x000040, 17}, // dark red
    {0xC0C0C0, 18}, // light grey
    {0x00FF00, 17}, // green
}};

// The label control's design settings: quick enough to catch the eye, slow enough to read.
constexpr int kOrderGrainPixels = 4;
constexpr int kOrderStepDelayMs = 15;
constexpr int kOrderHoldMs = 2500;

// The order phone number is inserted with arg, so this text uses the same maker constant as the
// other windows.
QString advertisingText()
{
    return QStringLiteral("The Lumora Pro package contains 8 custom controls that add multimedia impact to your "
                          "applications.  Only $399.00!  Call %1 today to order your copy.")
        .arg(QLatin1String(maker::kOrderPhone));
}

} // namespace

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    info::dressFixedWindow(*this, QColor(kLightGrey), kWidthTwips, kHeightTwips);
    // dressFixedWindow sets only the Window role, so the text colour is forced to black here, on
    // top of that grey background.
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    // Created in tab order, so that keyboard and screen-reader order follow it.
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    platform::placeTwips(cmdOK, 3720, 3360, 1935, 435);
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOKClick);

    // The control stays hidden until formActivate; its caption, grain, step delay and hold time
    // are all set before it is first shown.
    qzOrder = new Textora(this);
    qzOrder->setObjectName(QStringLiteral("qzOrder"));
    qzOrder->hide();
    qzOrder->setCaption(advertisingText());
    qzOrder->setTransitionGrain(kOrderGrainPixels);
    qzOrder->setTransitionDelay(kOrderStepDelayMs);
    qzOrder->setHoldTime(kOrderHoldMs);
    platform::placeTwips(qzOrder, 240, 2160, 2415, 1680);
    connect(qzOrder, &Textora::AnimationCycle, this, &frmAbout::qzOrderAnimationCycle);

    using info::Align;
    lblVersion =
        info::twipsLabel(this, "lblVersion", QStringLiteral("Control Demo 4.0"), Align::Centre, 3945, 780, 1500, 195);
    lblQzName = info::twipsLabel(this, "lblQzName", QStringLiteral("LUMORA Professional Edition"), Align::Centre, 3435,
                                 540, 2625, 195);
    lblTele = info::twipsLabel(this, "lblTele", QStringLiteral("TEL: ") + QLatin1String(maker::kInformationPhone),
                               Align::Left, 3885, 1305, 1770, 195);
    lblCopyright =
        info::twipsLabel(this, "lblCopyright", QLatin1String(maker::kNotice), Align::Centre, 3405, 1050, 2640, 195);
    lblCompuserve = info::twipsLabel(this, "lblCompuserve",
                                     QStringLiteral("CompuServe - GO ") + QLatin1String(maker::kForumKeyword),
                                     Align::Left, 3480, 2805, 2400, 195);
    lblInternet =
        info::twipsLabel(this, "lblInternet", QStringLiteral("Internet - ") + QLatin1String(maker::kWebAddress),
                         Align::Left, 3240, 2520, 2940, 195);
    lblFax = info::twipsLabel(this, "lblFax", QStringLiteral("FAX: ") + QLatin1String(maker::kFax), Align::Left, 3885,
                              1560, 1770, 195);

    qzAbout = new Pixora(this);
    qzAbout->setObjectName(QStringLiteral("qzAbout"));
    qzAbout->hide();
    qzAbout->setSizeMode(Pixora::kSizeStretch);
    platform::placeTwips(qzAbout, 240, 120, 2430, 1875);

    platform::centreOnScreen(this);
    // The file name is set only after the control is placed with stretch sizing and the window is
    // centred. The path is read at construction, so it must be set before the window is created.
    qzAbout->setFileName(LogoPicturePath);
}

bool frmAbout::event(QEvent* event)
{
    // Activation can come again after the window loses focus, so formActivate runs more than once.
    // It only updates, shows and refreshes, so repeating it is harmless.
    if (event->type() == QEvent::WindowActivate)
        formActivate();
    return QDialog::event(event);
}

void frmAbout::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Some desktops (and the offscreen one) never activate a window; its first showing counts as activation.
    formActivate();
}

void frmAbout::keyPressEvent(QKeyEvent* event)
{
    // There is no Cancel: Escape does not close the window, only OK does.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmAbout::formActivate()
{
    cmdOK->update();
    qzOrder->show();
    qzAbout->show();
    qzAbout->Refresh();
}

void frmAbout::qzOrderAnimationCycle()
{
    // Example: CycleStep starts at 0, so the first cycle uses row 0 (black, effect 18). After step
    // 6 it wraps to 1, so the seventh cycle is black again.
    ++CycleStep;
    if (CycleStep > int(kCycleLooks.size()))
        CycleStep = 1;
    const CycleLook& look = kCycleLooks[CycleStep - 1];
    qzOrder->setDisplayColor(look.displayColor);
    qzOrder->setTransitionEffect(look.transitionEffect);
}

void frmAbout::cmdOKClick()
{
    // The animation is stopped and both controls are hidden, and the window is repainted without
    // them, before accept ends the modal loop.
    qzOrder->setAnimationEnabled(false);
    qzOrder->hide();
    qzAbout->hide();
    repaint();
    accept();
}
