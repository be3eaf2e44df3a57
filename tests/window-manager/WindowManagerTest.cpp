#include "EffectSettings.h"
#include "Pixora.h"
#include "Twips.h"
#include "WindowHelpers.h"
#include "frmAbout.h"
#include "frmBevel.h"
#include "frmCancel.h"
#include "frmInfo.h"
#include "frmMovraTest.h"
#include "frmSelectEffect.h"

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

// Runs under tests/window-manager/under-openbox.sh: the windows are real X windows framed by openbox, and what the
// window manager was asked for and what it did are read back with xprop and xwininfo.

namespace {

// The Motif hints every common window manager reads for a window's buttons and functions.
constexpr unsigned kMwmFlagFunctions = 1, kMwmFlagDecorations = 2;
constexpr unsigned kMwmFuncAll = 1, kMwmFuncMinimize = 8, kMwmFuncMaximize = 16, kMwmFuncClose = 32;
constexpr unsigned kMwmDecorAll = 1, kMwmDecorMinimize = 32, kMwmDecorMaximize = 64;

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000))
        qFatal("%s did not finish", qPrintable(program));
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// One property of a window as xprop prints it after "=", or empty when the window does not have it.
QString windowProperty(const QWidget& window, const char* name)
{
    const QString line =
        run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window.winId()), QLatin1String(name)});
    const qsizetype equals = line.indexOf(QLatin1String(" = "));
    return equals < 0 ? QString() : line.mid(equals + 3).trimmed();
}

QList<unsigned> numbers(const QString& text)
{
    QList<unsigned> values;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        values << part.trimmed().toUInt(nullptr, 0);
    return values;
}

// Which title-bar buttons and functions the window asks for: functions and decorations, each "all" when the
// window leaves them to the window manager.
struct Asked {
    unsigned functions = ~0u, decorations = ~0u;
};

Asked askedOf(const QWidget& window)
{
    const QList<unsigned> hints = numbers(windowProperty(window, "_MOTIF_WM_HINTS"));
    Asked asked;
    if (hints.size() >= 3) {
        if ((hints[0] & kMwmFlagFunctions) && !(hints[1] & kMwmFuncAll))
            asked.functions = hints[1];
        if ((hints[0] & kMwmFlagDecorations) && !(hints[2] & kMwmDecorAll))
            asked.decorations = hints[2];
    }
    return asked;
}

// The whole window on the screen, frame included: the client's place grown by the frame's extents.
QRect wholeWindow(const QWidget& window)
{
    const QList<unsigned> extents = numbers(windowProperty(window, "_NET_FRAME_EXTENTS"));
    if (extents.size() != 4)
        return {};
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window.winId())});
    const auto value = [&info](const char* label) {
        const QRegularExpression pattern(QLatin1String(label) + QStringLiteral(":\\s*(-?\\d+)"));
        return pattern.match(info).captured(1).toInt();
    };
    const QRect client(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"));
    return client.adjusted(-int(extents[0]), -int(extents[2]), int(extents[1]), int(extents[3]));
}

bool framed(const QWidget& window) { return !windowProperty(window, "_NET_FRAME_EXTENTS").isEmpty(); }

// Where the player's windows belong: 9600 x 7320 twips, frame included, centred on the screen.
QRect playerPlace()
{
    const QSize size = platform::twipsSize(kFormWidthTwips, kFormHeightTwips);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return QRect(screen.left() + (screen.width() - size.width()) / 2,
                 screen.top() + (screen.height() - size.height()) / 2, size.width(), size.height());
}

void showFramed(QWidget& window)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY_WITH_TIMEOUT(framed(window), 5000);
}

// Asks the window manager to minimize the window, as its minimize button does, and tells whether the window is back
// in its normal state afterwards.
bool cameBackFromMinimize(QWidget& window)
{
    run(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QString::number(window.winId())});
    QTest::qWait(300);
    return QTest::qWaitFor(
        [&] {
            return window.isVisible() && !(window.windowState() & Qt::WindowMinimized) &&
                   !windowProperty(window, "_NET_WM_STATE").contains(QLatin1String("HIDDEN"));
        },
        3000);
}

// Asks the window manager to close the window, as its close button or Alt+F4 does.
void askWindowManagerToClose(const QWidget& window)
{
    run(QStringLiteral("xdotool"),
        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window.winId())});
    run(QStringLiteral("xdotool"),
        {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+F4")});
    QTest::qWait(300);
}

} // namespace

class WindowManagerTest : public QObject {
    Q_OBJECT
private slots:
    void playerWindowHasNeitherMinimizeNorMaximizeAndFillsItsPlaceFrameIncluded()
    {
        frmMovraTest window;
        showFramed(window);
        const Asked asked = askedOf(window);
        QCOMPARE(asked.functions & (kMwmFuncMinimize | kMwmFuncMaximize), 0u);
        QCOMPARE(asked.decorations & (kMwmDecorMinimize | kMwmDecorMaximize), 0u);
        QVERIFY(asked.functions & kMwmFuncClose);
        QVERIFY(!windowProperty(window, "_NET_WM_ALLOWED_ACTIONS").contains(QLatin1String("MAXIMIZE")));
        QVERIFY(cameBackFromMinimize(window));
        // Sized again once the frame is known: the whole window, not its client area, gets the size and place.
        QTRY_COMPARE_WITH_TIMEOUT(wholeWindow(window), playerPlace(), 5000);
    }

    void playerEffectsDialogFillsTheSamePlace()
    {
        frmMovraTest owner;
        frmSelectEffect dialog(EffectSettings, EffectDialogVariant::Player, &owner, &SizeAndCentreForm);
        showFramed(dialog);
        const Asked asked = askedOf(dialog);
        QCOMPARE(asked.functions & (kMwmFuncMinimize | kMwmFuncMaximize), 0u);
        QTRY_COMPARE_WITH_TIMEOUT(wholeWindow(dialog), playerPlace(), 5000);
        QVERIFY(cameBackFromMinimize(dialog));
    }

    void fixedDialogsAskForNoTitleBarButtons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("closeRefused");
        QTest::newRow("About") << QStringLiteral("frmAbout") << true;
        QTest::newRow("Information") << QStringLiteral("frmInfo") << true;
        QTest::newRow("Border") << QStringLiteral("frmBevel") << true;
        // The cancel mode dialog may be closed by the desktop; it then writes nothing.
        QTest::newRow("Cancel mode") << QStringLiteral("frmCancel") << false;
    }

    void fixedDialogsAskForNoTitleBarButtons()
    {
        QFETCH(QString, name);
        QFETCH(bool, closeRefused);
        Pixora pixo;
        std::unique_ptr<QWidget> dialog;
        if (name == QLatin1String("frmAbout"))
            dialog = std::make_unique<frmAbout>();
        else if (name == QLatin1String("frmInfo"))
            dialog = std::make_unique<frmInfo>();
        else if (name == QLatin1String("frmBevel"))
            dialog = std::make_unique<frmBevel>();
        else
            dialog = std::make_unique<frmCancel>(&pixo);
        showFramed(*dialog);
        QVERIFY(windowProperty(*dialog, "_NET_WM_WINDOW_TYPE").startsWith(QLatin1String("_NET_WM_WINDOW_TYPE_DIALOG")));
        // A title without buttons is asked for through the functions alone (moving only); the decorations are
        // left to the window manager, since some drop the whole title bar for a partial list.
        QCOMPARE(askedOf(*dialog).functions & (kMwmFuncMinimize | kMwmFuncMaximize | kMwmFuncClose), 0u);
        // openbox keeps minimize and close on every titled window whatever the hints; it does drop maximize, and
        // the window itself undoes a minimize and refuses a close it has no control for.
        QVERIFY(!windowProperty(*dialog, "_NET_WM_ALLOWED_ACTIONS").contains(QLatin1String("MAXIMIZE")));
        QVERIFY(cameBackFromMinimize(*dialog));
        askWindowManagerToClose(*dialog);
        QCOMPARE(dialog->isVisible(), closeRefused);
    }
};

QTEST_MAIN(WindowManagerTest)
#include "WindowManagerTest.moc"
