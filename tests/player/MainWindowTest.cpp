// The player's main window with the video control at rest: layout, texts, start-up, activation, the button
// and box handling, options and closing.
#include "Check3D.h"
#include "Desktop.h"
#include "EffectSettings.h"
#include "Frame3D.h"
#include "LogoPicturePath.h"
#include "Option3D.h"
#include "Placement.h"
#include "PlayerWindow.h"
#include "Twips.h"
#include "WindowHelpers.h"
#include "frmAbout.h"
#include "frmInfo.h"
#include "frmSelectEffect.h"

#include "SimulatedPlayback.h"
#include <QAccessible>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

QString testClip(const char* name)
{
    // cleanPath folds any doubled or mixed separators, so the result compares equal to a path the
    // program stores, such as the control's FileName.
    return QDir::cleanPath(QStringLiteral(LUMORA_TESTDATA_DIR "/video/") + QLatin1String(name));
}

// Leaves a text box the way a user does, by moving the focus on.
void leaveBox(QLineEdit* box, QWidget* next)
{
    // The box must hold the focus before the focus moves on, otherwise nothing is left and the
    // box's leave check never runs.
    box->setFocus(Qt::OtherFocusReason);
    // Focus can arrive after setFocus returns, so this waits for it.
    QTRY_VERIFY(box->hasFocus());
    next->setFocus(Qt::TabFocusReason);
}

// Holds what the message box showed, so the test can check it after the box has been answered and
// closed.
struct MessageSeen {
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Counts the buttons rather than naming them, so a box with only OK gives 1.
    int buttons = 0;
};

// Arms a handler for the next modal window that expects a QMessageBox, records what it shows and
// answers it with OK.
void answerMessage(MessageSeen& seen)
{
    answerNextModal([&seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        // The whole record is filled in one assignment while the box is still open; after the
        // click the box is gone.
        seen = {box->text(), box->windowTitle(), box->icon(), int(box->buttons().size())};
        // Clicking OK returns control to the code that opened the box; a box without an OK button
        // gives a null pointer here.
        box->button(QMessageBox::Ok)->click();
    });
}

} // namespace

// Each test slot except initTestCase builds its own PlayerWindow, so no state is carried from one
// test to the next.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before any test, so every window the tests build uses simulated playback and not a
    // real video device.
    void initTestCase() { useSimulatedPlayback(); }
    void startsCentredAtItsFixedSize();
    void everyControlSitsAtItsPlace();
    void textsAreShownAsWritten();
    void startUpShowsTheHintWithEmptyPanelsAndNoPolling();
    void startUpWritesTheBarPositionsBack();
    void playbackButtonsNameThemselvesAndSetPolling_data();
    void playbackButtonsNameThemselvesAndSetPolling();
    void closeButtonEmptiesTheMediaPanels();
    void positionBoxesRefuseWhatIsNotANumber_data();
    void positionBoxesRefuseWhatIsNotANumber();
    void positionBoxesPassNumbersOn();
    void enterSendsTheWholeCommandString();
    void everyTypedKeyRefreshesTheResultPanels();
    void barsScaleIntoTheControl();
    void checkBoxesSwitchTheirSettings();
    void timeFormatIsWrittenOnlyWhenClicked();
    void returningFromAModalWindowReadsTheSettingsBack();
    void returningFromAnotherProgramIsNoActivation();
    void choosingAFileSetsTheDeviceTypeAndEmptiesThePanels_data();
    void choosingAFileSetsTheDeviceTypeAndEmptiesThePanels();
    void choosingAFileWithAutoPlayPollsAndSendsNoCommand();
    void cancellingTheFileDialogChangesNothing();
    void fileDialogStartsWithBothVideoPatternsAndFiltersByATypedOne();
    void everyControlShowsWholeInRoomOfItsOwn();
    void setupEffectsCopiesTheSettingsThroughTheRecord();
    void setupEffectsKeepsTheEffectSwitch();
    void infoAndAboutOpenModallyWithTheProgramsLogo();
    void closingTheWindowSendsClose();
    // Ends the test program's event loops, so it runs last.
    void exitClosesTheMediaWithoutTheClosingStep();
};

void MainWindowTest::startsCentredAtItsFixedSize()
{
    PlayerWindow p;
    const QRect frame = p.window->frameGeometry();
    // The frame size, title bar and borders included, must equal the form's twips size converted
    // to pixels.
    QCOMPARE(frame.size(), platform::twipsSize(kFormWidthTwips, kFormHeightTwips));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    QCOMPARE(p.window->minimumSize(), p.window->maximumSize());
    const QRect screen = p.window->screen()->geometry();
    // A tolerance of one pixel allows for centring when the difference between screen and frame
    // sizes is odd.
    QVERIFY(qAbs(frame.center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(frame.center().y() - screen.center().y()) <= 1);
    QCOMPARE(p.window->windowTitle(), QStringLiteral("Lumora Professional - Movra Control Demo"));
    // Neither a minimize nor a maximize button is offered, in keeping with the fixed size.
    QVERIFY(!(p.window->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(p.window->windowFlags() & Qt::WindowMaximizeButtonHint));
}

void MainWindowTest::everyControlSitsAtItsPlace()
{
    struct Place {
        const char* name;
        double left, top, width, height;
    };
    // Left, top, width and height are in twips, relative to each widget's parent: the entries at
    // 45, 45 are children of their panels, not of the form.
    const Place places[] = {
        {"lblFileTitle", 120, 120, 765, 195},
        {"Panel3D2", 960, 75, 3375, 375},
        {"lblFile", 45, 45, 3280, 255},
        {"lblErrorTitle", 120, 480, 1620, 195},
        {"pnlErrMsg", 120, 720, 2535, 1215},
        {"lblResultTitle", 120, 2040, 945, 195},
        {"pnlResult", 120, 2280, 2535, 975},
        {"pnlNotify", 120, 3240, 2535, 360},
        {"lblModeTitle", 2760, 480, 525, 165},
        {"pnlMode", 2760, 675, 1575, 360},
        {"lblLengthTitle", 2760, 1080, 600, 255},
        {"pnlLength", 2760, 1275, 1575, 360},
        {"lblPosTitle", 2760, 1680, 705, 195},
        {"pnlPosition", 2760, 1875, 1575, 360},
        {"lblLastCmdTitle", 2760, 2280, 795, 195},
        {"pnlLastCmd", 2760, 2475, 1575, 360},
        {"Frame3D1", 2760, 2880, 1575, 975},
        {"ckFrames", 120, 240, 855, 195},
        {"ckMS", 120, 600, 1335, 195},
        {"Movra1", 4545, 150, 4860, 3660},
        {"Label2", 120, 3670, 1215, 195},
        {"lblMCITitle", 120, 3855, 3855, 195},
        {"Panel3D1", 120, 4080, 3975, 375},
        {"txtMCI", 45, 45, 3885, 285},
        {"cmdOpen", 120, 4470, 1320, 360},
        {"cmdClose", 1440, 4470, 1320, 360},
        {"cmdPlay", 2760, 4470, 1320, 360},
        {"cmdOpenCue", 120, 4815, 1320, 360},
        {"cmdOpenPlay", 1440, 4815, 1320, 360},
        {"cmdCue", 2760, 4815, 1320, 360},
        {"cmdSeekEnd", 120, 5160, 1320, 360},
        {"cmdSeekStart", 1440, 5160, 1320, 360},
        {"cmdSeekTo", 2760, 5160, 1320, 360},
        {"cmdPause", 120, 5490, 1320, 360},
        {"cmdResume", 1440, 5505, 1320, 360},
        {"cmdStop", 2760, 5505, 1320, 360},
        {"cmdPlayFromTo", 120, 5850, 1320, 360},
        {"cmdPlayFrom", 1440, 5850, 1320, 360},
        {"cmdPlayTo", 2760, 5850, 1320, 360},
        {"cmdPlayFromStart", 120, 6195, 3960, 360},
        {"ck3AutoPlay", 4710, 4125, 1095, 255},
        {"ck3Repeat", 6165, 4110, 960, 255},
        {"chkQzEnabled", 4695, 4485, 1275, 255},
        {"ck3Sound", 6150, 4470, 855, 255},
        {"ck3Notify", 4695, 4800, 855, 255},
        {"ck3Visible", 6135, 4800, 915, 255},
        {"lblPlayFrom", 4185, 5355, 480, 195},
        {"Panel3D3", 4695, 5265, 855, 375},
        {"txtPlayFrom", 45, 45, 750, 285},
        {"Label1", 4350, 5940, 240, 195},
        {"Panel3D4", 4680, 5850, 855, 375},
        {"txtPlayTo", 45, 45, 750, 285},
        {"Frame3D3", 5640, 5175, 3855, 855},
        {"Label7", 90, 240, 630, 195},
        {"hsbWaveVolume", 840, 240, 2415, 240},
        {"lblWaveVolume", 3240, 240, 555, 225},
        {"lblSpeedTitle", 120, 480, 570, 195},
        {"hsbSpeed", 840, 480, 2415, 240},
        {"lblSpeed", 3240, 480, 555, 225},
        {"cmdEffects", 5640, 6195, 3855, 360},
    };
    PlayerWindow p;
    for (const Place& place : places) {
        // The widget name becomes the failure message, so a misplaced control is named at once.
        QVERIFY2(placedAt(p.find(place.name), place.left, place.top, place.width, place.height), place.name);
    }
    // The status area is laid out in the client area below the menu bar.
    QCOMPARE(p.find("pnlMode")->parentWidget(), p.window->centralWidget());
    // These parents are what the relative coordinates above assume; a control moved to another
    // parent would sit elsewhere even with the same numbers.
    QCOMPARE(p.find("txtPlayFrom")->parentWidget(), p.find("Panel3D3"));
    QCOMPARE(p.find("hsbSpeed")->parentWidget(), p.find("Frame3D3"));
    QCOMPARE(p.find("ckMS")->parentWidget(), p.find("Frame3D1"));
}

void MainWindowTest::textsAreShownAsWritten()
{
    PlayerWindow p;
    struct Text {
        const char* name;
        const char* text;
    };
    // Texts are compared exactly, trailing blank included, as in "From ".
    const Text labels[] = {
        {"lblFileTitle", "Filename"},
        {"lblErrorTitle", "MCI Error Message"},
        {"lblResultTitle", "MCI Result"},
        {"lblModeTitle", "Mode"},
        {"lblLengthTitle", "Length"},
        {"lblPosTitle", "Position"},
        {"lblLastCmdTitle", "Last Cmd"},
        {"Label2", "MCI String -"},
        {"lblMCITitle", "Type command string, then press Enter"},
        {"lblPlayFrom", "From "},
        {"Label1", "To"},
        {"Label7", "Volume"},
        {"lblSpeedTitle", "Speed"},
    };
    for (const Text& t : labels)
        QCOMPARE(p.find<QLabel>(t.name)->text(), QString::fromUtf8(t.text));

    // The check boxes are QAbstractButton objects too, so they share this list; "&&" is how a
    // single visible ampersand is written in button text.
    const Text buttons[] = {
        {"cmdOpen", "Open"},
        {"cmdClose", "Close"},
        {"cmdPlay", "Play"},
        {"cmdOpenCue", "Open && Cue"},
        {"cmdOpenPlay", "Open && Play"},
        {"cmdCue", "Cue"},
        {"cmdSeekEnd", "Seek End"},
        {"cmdSeekStart", "Seek Start"},
        {"cmdSeekTo", "Seek To"},
        {"cmdPause", "Pause"},
        {"cmdResume", "Resume"},
        {"cmdStop", "Stop"},
        {"cmdPlayFromTo", "Play From/To"},
        {"cmdPlayFrom", "Play From"},
        {"cmdPlayTo", "Play To"},
        {"cmdPlayFromStart", "Play From Start"},
        {"cmdEffects", "Setup Effects"},
        {"ck3AutoPlay", "Auto Play"},
        {"ck3Repeat", "Repeat"},
        {"chkQzEnabled", "Qz Enabled"},
        {"ck3Sound", "Sound"},
        {"ck3Notify", "Notify"},
        {"ck3Visible", "Visible"},
        {"ckFrames", "Frames"},
        {"ckMS", "Milliseconds"},
    };
    for (const Text& t : buttons)
        QCOMPARE(p.find<QAbstractButton>(t.name)->text(), QString::fromUtf8(t.text));
    // A screen reader hears the single ampersand a user sees on the button.
    QAccessibleInterface* openPlay = QAccessible::queryAccessibleInterface(p.find("cmdOpenPlay"));
    QCOMPARE(openPlay->text(QAccessible::Name), QStringLiteral("Open & Play"));

    // Frame titles are read through Frame3D's own title(), not through a label.
    QCOMPARE(p.find<Frame3D>("Frame3D1")->title(), QStringLiteral("Time Format"));
    QCOMPARE(p.find<Frame3D>("Frame3D3")->title(), QStringLiteral("Settings"));

    // Info and About sit directly on the menu bar as actions; only File has a submenu.
    const QList<QAction*> bar = p.window->menuBar()->actions();
    QCOMPARE(bar.size(), 3);
    QCOMPARE(bar[0]->text(), QStringLiteral("&File"));
    QCOMPARE(bar[1]->text(), QStringLiteral("&Info..."));
    QCOMPARE(bar[2]->text(), QStringLiteral("&About..."));
    // The File menu holds exactly three entries, with the separator counted as the middle one.
    const QList<QAction*> file = bar[0]->menu()->actions();
    QCOMPARE(file.size(), 3);
    QCOMPARE(file[0]->text(), QStringLiteral("&Select Video File"));
    QVERIFY(file[1]->isSeparator());
    QCOMPARE(file[2]->text(), QStringLiteral("E&xit"));
}

void MainWindowTest::startUpShowsTheHintWithEmptyPanelsAndNoPolling()
{
    PlayerWindow p;
    QCOMPARE(p.find<QLabel>("lblFile")->text(), QStringLiteral("Select a file from the File menu."));
    for (const char* name : {"pnlErrMsg", "pnlMode", "pnlLength", "pnlPosition", "pnlLastCmd", "pnlNotify"})
        QVERIFY2(p.panel(name).isEmpty(), name);
    QVERIFY(!p.polling());
    // The poll timer is set to 100 milliseconds but not started until a command or auto play asks
    // for it.
    QCOMPARE(p.poller()->interval(), 100);
    // Of the two time format options, Frames starts selected.
    QVERIFY(p.find<Option3D>("ckFrames")->Value());
    QVERIFY(!p.find<Option3D>("ckMS")->Value());
    QCOMPARE(p.find<QLineEdit>("txtPlayFrom")->text(), QStringLiteral("0"));
    QCOMPARE(p.find<QLineEdit>("txtPlayTo")->text(), QStringLiteral("0"));
    // The effects box copies the control's setting at start-up.
    QCOMPARE(p.find<Check3D>("chkQzEnabled")->Value(), p.movra()->EffectsEnabled());
    // The first showing is an activation: the boxes, all ticked in the design, now show the control's settings.
    QCOMPARE(p.find<Check3D>("ck3Notify")->Value(), p.movra()->Notify());
    QCOMPARE(p.find<Check3D>("ck3Repeat")->Value(), p.movra()->Repeat());
    QCOMPARE(p.find<Check3D>("ck3AutoPlay")->Value(), p.movra()->AutoPlay());
    QCOMPARE(p.find<Check3D>("ck3Sound")->Value(), !p.movra()->Mute());
    QCOMPARE(p.find<Check3D>("ck3Visible")->Value(), !p.movra()->isHidden());
    // At least one setting differs from the design's ticked box, so the copy is seen.
    QVERIFY(!p.movra()->Notify() || !p.movra()->Repeat() || !p.movra()->AutoPlay() || p.movra()->Mute());
}

void MainWindowTest::startUpWritesTheBarPositionsBack()
{
    PlayerWindow p;
    auto* speed = p.find<QScrollBar>("hsbSpeed");
    auto* volume = p.find<QScrollBar>("hsbWaveVolume");
    // Whatever the control started with, bar and control agree after start-up, in whole percent.
    QCOMPARE(p.movra()->Speed(), speed->value() * 10);
    // Wave volume runs from 0 to 65535, 655.35 per percent; the half-unit tolerance allows for the
    // rounding to a whole value.
    QVERIFY(qAbs(p.movra()->WaveVolume() - volume->value() * 655.35) <= 0.5);
    // A bar that start-up did not move keeps the label's initial text.
    const auto label = [](int position, int initial) {
        // Speed's bar starts at 10 and volume's at 0; if start-up left a bar there, its label
        // still reads "0", otherwise it reads e.g. " 55%" with a leading blank.
        return position == initial ? QStringLiteral("0") : QStringLiteral(" %1%").arg(position);
    };
    QCOMPARE(p.find<QLabel>("lblSpeed")->text(), label(speed->value(), 10));
    QCOMPARE(p.find<QLabel>("lblWaveVolume")->text(), label(volume->value(), 0));
    // Speed goes from 1 to 200 percent and volume from 0 to 100 percent.
    QCOMPARE(speed->minimum(), 1);
    QCOMPARE(speed->maximum(), 200);
    QCOMPARE(volume->minimum(), 0);
    QCOMPARE(volume->maximum(), 100);
    // Both bars move by 1 per arrow and 10 per page.
    for (QScrollBar* bar : {speed, volume}) {
        QCOMPARE(bar->singleStep(), 1);
        QCOMPARE(bar->pageStep(), 10);
    }
}

void MainWindowTest::playbackButtonsNameThemselvesAndSetPolling_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("lastCmd");
    QTest::addColumn<bool>("pollingBefore");
    QTest::addColumn<bool>("pollingAfter");
    // pollingAfter is an int, not a bool, so that one row can also say "keep whatever was there".
    struct Row {
        const char* button;
        int code;
        const char* shown;
        int pollingAfter;
    };
    // pollingAfter: 1 on, 0 off, -1 unchanged.
    const Row rows[] = {
        {"cmdOpen", 3, "Open", 1},
        {"cmdClose", 1, "Close", 0},
        {"cmdPlay", 7, "Play", 1},
        {"cmdOpenCue", 4, "Open & Cue", 0},
        {"cmdOpenPlay", 5, "Open & Play", 1},
        {"cmdCue", 2, "Cue", -1},
        {"cmdSeekEnd", 12, "Seek To End", -1},
        {"cmdSeekStart", 13, "Seek To Start", -1},
        {"cmdSeekTo", 14, "Seek", -1},
        {"cmdPause", 6, "Pause", -1},
        {"cmdResume", 10, "Resume", 1},
        {"cmdStop", 11, "Stop", -1},
        {"cmdPlayFromTo", 15, "Play From/To", 1},
        {"cmdPlayFrom", 16, "Play From", 1},
        {"cmdPlayTo", 17, "Play To", 1},
        {"cmdPlayFromStart", 8, "Play From Start", 1},
    };
    // Each button gets two rows, starting with polling off and on, so "unchanged" is proven in
    // both directions.
    for (const Row& row : rows) {
        for (const bool before : {false, true}) {
            // For example cmdCue (-1) started with polling on expects on, while cmdClose (0)
            // expects off either way.
            const bool after = row.pollingAfter < 0 ? before : row.pollingAfter == 1;
            // Row names read like "cmdOpen, polling off".
            QTest::addRow("%s, polling %s", row.button, before ? "on" : "off")
                << QString::fromLatin1(row.button) << row.code << QString::fromUtf8(row.shown) << before << after;
        }
    }
}

void MainWindowTest::playbackButtonsNameThemselvesAndSetPolling()
{
    QFETCH(QString, button);
    QFETCH(int, code);
    QFETCH(QString, lastCmd);
    QFETCH(bool, pollingBefore);
    QFETCH(bool, pollingAfter);
    PlayerWindow p;
    // Starting the poller directly, without a command, gives the button a known polling state to
    // keep or change.
    if (pollingBefore)
        p.poller()->start();
    // The command code the control received identifies which command the button sent.
    p.click(button.toLatin1().constData());
    QCOMPARE(p.movra()->Command(), code);
    QCOMPARE(p.panel("pnlLastCmd"), lastCmd);
    // The panel's accessible name follows its caption, so a screen reader hears the same command
    // name.
    QCOMPARE(p.find<Panel3D>("pnlLastCmd")->accessibleName(), lastCmd);
    QCOMPARE(p.polling(), pollingAfter);
    // Every command shows the control's verdict.
    QVERIFY(!p.panel("pnlErrMsg").isEmpty());
}

void MainWindowTest::closeButtonEmptiesTheMediaPanels()
{
    PlayerWindow p;
    // Cue fills the mode, length and position panels, so Close has something to empty.
    p.click("cmdCue");
    QVERIFY(!p.panel("pnlMode").isEmpty());
    QVERIFY(!p.panel("pnlLength").isEmpty());
    QVERIFY(!p.panel("pnlPosition").isEmpty());
    // After Close the three panels hold a null QString, not just any empty text.
    p.click("cmdClose");
    QCOMPARE(p.panel("pnlMode"), QString());
    QCOMPARE(p.panel("pnlLength"), QString());
    QCOMPARE(p.panel("pnlPosition"), QString());
}

void MainWindowTest::positionBoxesRefuseWhatIsNotANumber_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // Each text gives one row for the From box and one for the To box; "12x" and "1e20" are
    // refused as well as plain letters and an empty box.
    for (const char* typed : {"abc", "", "12x", "1e20"}) {
        QTest::addRow("From '%s'", typed) << "txtPlayFrom" << typed << "From Position must be numeric";
        QTest::addRow("To '%s'", typed) << "txtPlayTo" << typed << "To Position must be numeric";
    }
}

void MainWindowTest::positionBoxesRefuseWhatIsNotANumber()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    PlayerWindow p;
    const bool isFrom = box == QLatin1String("txtPlayFrom");
    // The control gets a known value first, so the box can be seen to return to it after the
    // refusal.
    if (isFrom)
        p.movra()->setFrom(12);
    else
        p.movra()->setTo(34);
    auto* edit = p.find<QLineEdit>(box.toLatin1().constData());
    leaveBox(edit, edit); // gives it the focus first
    // The text is put in while the box has the focus, so leaving the box is what triggers the
    // check.
    edit->setText(typed);
    MessageSeen seen;
    // The handler is armed before the focus moves, because the message box opens modally during
    // the focus change.
    answerMessage(seen);
    p.find("txtMCI")->setFocus(Qt::TabFocusReason);
    // Waits until the handler has run and recorded the message text.
    QTRY_COMPARE(seen.text, message);
    QCOMPARE(seen.title, QStringLiteral("Lumora/Kit Demo"));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, 1);
    // The box shows the control's value again, in plain decimal.
    QCOMPARE(edit->text(), isFrom ? QStringLiteral("12") : QStringLiteral("34"));
    // The refused text was not written: the control keeps its value.
    QCOMPARE(isFrom ? p.movra()->From() : p.movra()->To(), isFrom ? 12 : 34);
}

void MainWindowTest::positionBoxesPassNumbersOn()
{
    PlayerWindow p;
    auto* from = p.find<QLineEdit>("txtPlayFrom");
    auto* to = p.find<QLineEdit>("txtPlayTo");
    from->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(from->hasFocus());
    // "1e3" is a number in exponent form and is accepted as 1000.
    from->setText(QStringLiteral("1e3"));
    to->setFocus(Qt::TabFocusReason);
    // Moving the focus to the other box is what writes the value.
    QCOMPARE(p.movra()->From(), 1000);
    // The box keeps the text as typed; only a refusal rewrites it.
    QCOMPARE(from->text(), QStringLiteral("1e3"));
    // Blanks around a number do not make it invalid.
    to->setText(QStringLiteral(" 25 "));
    // Clicking a button takes the focus first, so the value is in the control before the command runs.
    QTest::mouseClick(p.find("cmdPlayTo"), Qt::LeftButton);
    QCOMPARE(p.movra()->To(), 25);
    QCOMPARE(p.movra()->Command(), int(Movra::kPlayTo));
    QCOMPARE(to->text(), QStringLiteral(" 25 "));
    // Leaving the window is not leaving the box: no check, no message.
    from->setFocus(Qt::OtherFocusReason);
    // The focus stays in the box, so no leave check runs when another window takes over.
    from->setText(QStringLiteral("junk"));
    QDialog other;
    other.show();
    other.activateWindow();
    QTRY_VERIFY(other.isActiveWindow());
    // No modal message box was opened by the window change.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // The junk text never reached the control, which still holds 1000 from before.
    QCOMPARE(p.movra()->From(), 1000);
}

void MainWindowTest::enterSendsTheWholeCommandString()
{
    PlayerWindow p;
    auto* box = p.find<QLineEdit>("txtMCI");
    box->setFocus();
    // Seeding the last-command panel shows that a typed command string does not overwrite it.
    p.find<Panel3D>("pnlLastCmd")->setCaption(QStringLiteral("Stop"));
    QTest::keyClicks(box, QStringLiteral("status movie mode"));
    QTest::keyClick(box, Qt::Key_Return);
    // The text is sent as typed, and the box is not cleared afterwards.
    QCOMPARE(p.movra()->CommandString(), QStringLiteral("status movie mode"));
    QCOMPARE(box->text(), QStringLiteral("status movie mode"));
    QCOMPARE(p.panel("pnlLastCmd"), QStringLiteral("Stop"));
    // A typed command string does not start polling.
    QVERIFY(!p.polling());

    // An empty box sent with Enter shows the box's whole text is sent even when it is empty.
    box->clear();
    p.movra()->setCommandString(QStringLiteral("something else"));
    // Key_Enter, the keypad key, is handled like Return.
    QTest::keyClick(box, Qt::Key_Enter);
    // The earlier "something else" is replaced by the empty string from the box.
    QCOMPARE(p.movra()->CommandString(), QString());
}

void MainWindowTest::everyTypedKeyRefreshesTheResultPanels()
{
    PlayerWindow p;
    auto* box = p.find<QLineEdit>("txtMCI");
    box->setFocus();
    // The two panels are seeded with values that a refresh must replace, so the keystroke's effect
    // is visible.
    p.find<Panel3D>("pnlNotify")->setCaption(QStringLiteral("(Successful)"));
    p.find<Panel3D>("pnlErrMsg")->setCaption(QString());
    QTest::keyClick(box, Qt::Key_P);
    QCOMPARE(box->text(), QStringLiteral("p"));
    QCOMPARE(p.panel("pnlNotify"), QString());
    // The result panel mirrors the control's ReturnString.
    QCOMPARE(p.panel("pnlErrMsg"), QStringLiteral("OK"));
    QCOMPARE(p.panel("pnlResult"), p.movra()->ReturnString());
}

void MainWindowTest::barsScaleIntoTheControl()
{
    PlayerWindow p;
    auto* speed = p.find<QScrollBar>("hsbSpeed");
    auto* volume = p.find<QScrollBar>("hsbWaveVolume");
    struct Case {
        QScrollBar* bar;
        int position;
        int written;
        const char* label;
        const char* labelName;
    };
    // Speed is written as position times 10; volume as position times 655.35 rounded, so 50 gives
    // 32767.5 and then 32768, and 61 gives 39976.35 and then 39976.
    const Case cases[] = {
        {speed, 1, 10, " 1%", "lblSpeed"},
        {speed, 200, 2000, " 200%", "lblSpeed"},
        {speed, 55, 550, " 55%", "lblSpeed"},
        {volume, 50, 32768, " 50%", "lblWaveVolume"},
        {volume, 100, 65535, " 100%", "lblWaveVolume"},
        {volume, 0, 0, " 0%", "lblWaveVolume"},
        {volume, 61, 39976, " 61%", "lblWaveVolume"},
    };
    for (const Case& c : cases) {
        // Each case seeds the notify panel again, so every bar change is seen to clear it.
        p.find<Panel3D>("pnlNotify")->setCaption(QStringLiteral("(Aborted)"));
        c.bar->setValue(c.position);
        // The speed bar writes Speed and the volume bar writes WaveVolume; the value is checked
        // right after setValue.
        QCOMPARE(c.bar == speed ? p.movra()->Speed() : p.movra()->WaveVolume(), c.written);
        QCOMPARE(p.find<QLabel>(c.labelName)->text(), QString::fromLatin1(c.label));
        // Moving a bar clears any earlier notify text.
        QCOMPARE(p.panel("pnlNotify"), QString());
    }
    // While the thumb is dragged nothing is written; the drop counts.
    speed->setValue(100);
    // setValue(100) above has written 1000; with the slider held down, the move to 150 must not be
    // written yet.
    speed->setSliderDown(true);
    speed->setSliderPosition(150);
    QCOMPARE(p.movra()->Speed(), 1000);
    speed->setSliderDown(false);
    // Releasing the slider writes its position, 150 times 10.
    QCOMPARE(p.movra()->Speed(), 1500);
}

void MainWindowTest::checkBoxesSwitchTheirSettings()
{
    PlayerWindow p;
    Movra* m = p.movra();
    struct Case {
        const char* box;
        std::function<bool()> setting;
        bool inverted;
    };
    // Each entry pairs a box with a reading of the setting it controls; only ck3Sound is inverted,
    // ticked meaning not muted.
    const Case cases[] = {
        {"ck3AutoPlay", [m] { return m->AutoPlay(); }, false},
        {"ck3Repeat", [m] { return m->Repeat(); }, false},
        {"ck3Notify", [m] { return m->Notify(); }, false},
        {"ck3Visible", [m] { return !m->isHidden(); }, false},
        {"chkQzEnabled", [m] { return m->EffectsEnabled(); }, false},
        {"ck3Sound", [m] { return m->Mute(); }, true},
    };
    for (const Case& c : cases) {
        auto* box = p.find<Check3D>(c.box);
        // Two clicks switch the box one way and back, whatever its starting value, so both
        // directions are checked.
        for (int i = 0; i < 2; ++i) {
            const QString lastCmd = p.panel("pnlLastCmd");
            box->click();
            // After each click the control's setting follows the box's new value.
            QCOMPARE(c.setting(), c.inverted ? !box->Value() : box->Value());
            // Switching a setting is not a command: the last-command panel stays as it was.
            QCOMPARE(p.panel("pnlLastCmd"), lastCmd);
        }
    }
}

void MainWindowTest::timeFormatIsWrittenOnlyWhenClicked()
{
    PlayerWindow p;
    // The control is set to milliseconds while the Frames option still shows as selected.
    p.movra()->setTimeFormat(Movra::kTimeFormatMilliseconds);
    QVERIFY(p.find<Option3D>("ckFrames")->Value());
    // Clicking the option already shown as selected still writes its format to the control.
    p.click("ckFrames");
    QCOMPARE(p.movra()->TimeFormat(), int(Movra::kTimeFormatFrames));
    // The click refreshes the panels at once, as a poll tick does.
    QCOMPARE(p.panel("pnlMode"), p.movra()->Mode());
    // The position panel shows the number with a leading blank, as in " 0".
    QCOMPARE(p.panel("pnlPosition"), QStringLiteral(" %1").arg(p.movra()->Position()));
    p.click("ckMS");
    QCOMPARE(p.movra()->TimeFormat(), int(Movra::kTimeFormatMilliseconds));
    // The two options exclude each other: choosing Milliseconds clears Frames.
    QVERIFY(!p.find<Option3D>("ckFrames")->Value());
}

void MainWindowTest::returningFromAModalWindowReadsTheSettingsBack()
{
    PlayerWindow p;
    Movra* m = p.movra();
    m->setNotify(true);
    m->setRepeat(true);
    m->setAutoPlay(false);
    m->setMute(true);
    m->hide();
    // The effects setting is flipped, so it can be seen that returning from a modal window does
    // not copy it into the box.
    const bool effects = !m->EffectsEnabled();
    m->setEffectsEnabled(effects);
    // Command holds the last command sent, so an unchanged value after the return means no command
    // went out.
    const int writesBefore = m->Command();

    QDialog modal(p.window.get());
    // The handler closes the dialog as soon as it appears, so exec returns.
    answerNextModal([](QWidget* w) { w->close(); });
    modal.exec();
    // The desktop hands the activation back to the window that opened the modal one.
    p.window->activateWindow();
    // Activation arrives asynchronously, so both the activation and the boxes refreshed by it are
    // waited for.
    QTRY_VERIFY(p.window->isActiveWindow());
    QTRY_VERIFY(p.find<Check3D>("ck3Notify")->Value());
    QVERIFY(p.find<Check3D>("ck3Repeat")->Value());
    QVERIFY(!p.find<Check3D>("ck3AutoPlay")->Value());
    QVERIFY(!p.find<Check3D>("ck3Sound")->Value());
    QVERIFY(!p.find<Check3D>("ck3Visible")->Value());
    // The effects switch is the start-up's business only, and the settings stay as the control had them.
    QCOMPARE(p.find<Check3D>("chkQzEnabled")->Value(), !effects);
    QVERIFY(m->Notify() && m->Repeat() && !m->AutoPlay() && m->Mute() && m->isHidden());
    // Reading the settings back sends no command.
    QCOMPARE(m->Command(), writesBefore);
    QVERIFY(!p.polling());

    // With the control set to play by itself, the return turns polling on.
    m->setAutoPlay(true);
    // A second modal round shows that auto play, now on, starts polling on the return.
    QDialog again(p.window.get());
    answerNextModal([](QWidget* w) { w->close(); });
    again.exec();
    p.window->activateWindow();
    QTRY_VERIFY(p.polling());
}

void MainWindowTest::returningFromAnotherProgramIsNoActivation()
{
    PlayerWindow p;
    p.movra()->setNotify(true);
    p.movra()->setAutoPlay(true);
    // The desktop activates the window again with none of the program's other windows in between.
    QEvent activate(QEvent::WindowActivate);
    // The activation is sent directly, with none of the program's other windows activated before
    // it.
    QApplication::sendEvent(p.window.get(), &activate);
    // The box keeps its value from start-up instead of picking up the changed setting, and polling
    // stays off.
    QVERIFY(!p.find<Check3D>("ck3Notify")->Value());
    QVERIFY(!p.polling());
}

void MainWindowTest::choosingAFileSetsTheDeviceTypeAndEmptiesThePanels_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("deviceBefore");
    QTest::addColumn<int>("deviceAfter");
    // ".mov" in any case gives device type 1, ".avi" in any case gives 0, and any other extension
    // leaves the previous type.
    QTest::newRow("lower-case .mov") << "clip.mov" << 0 << 1;
    QTest::newRow("upper-case .AVI") << "CLIP.AVI" << 1 << 0;
    QTest::newRow(".Avi mixed case") << "clip.Avi" << 1 << 0;
    QTest::newRow(".mpg leaves it") << "clip.mpg" << 1 << 1;
    QTest::newRow(".mpg leaves it too") << "clip.mpg" << 0 << 0;
    // A name typed without an extension gets the dialog's default one.
    QTest::newRow("typed without extension") << "clip" << 1 << 0;
}

void MainWindowTest::choosingAFileSetsTheDeviceTypeAndEmptiesThePanels()
{
    QFETCH(QString, fileName);
    QFETCH(int, deviceBefore);
    QFETCH(int, deviceAfter);
    // The temporary directory, and the file made in it, is removed when the test ends.
    QTemporaryDir dir;
    const QString typed = dir.filePath(fileName);
    // A name without an extension is expected to gain ".AVI", so the file is made under that name;
    // for example "clip" becomes "clip.AVI".
    const QString path = QFileInfo(fileName).suffix().isEmpty() ? typed + QStringLiteral(".AVI") : typed;
    QFile file(path);
    // The file must exist, empty is enough, for the dialog to accept it.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    PlayerWindow p;
    // Auto play is turned off so choosing the file starts nothing by itself.
    p.movra()->setAutoPlay(false);
    p.movra()->setDeviceType(deviceBefore);
    // Stop sets the last-command panel, which choosing a file must empty too.
    p.click("cmdStop");
    for (const char* name : {"pnlErrMsg", "pnlResult", "pnlNotify", "pnlPosition", "pnlLength", "pnlMode"})
        p.find<Panel3D>(name)->setCaption(QStringLiteral("old"));

    // chooseFile is given the name as typed; the window stores the path with any added extension.
    p.chooseFile(typed);
    QCOMPARE(p.movra()->FileName(), path);
    QCOMPARE(p.find<QLabel>("lblFile")->text(), path);
    // The device type is set from the final path's extension.
    QCOMPARE(p.movra()->DeviceType(), deviceAfter);
    for (const char* name :
         {"pnlErrMsg", "pnlResult", "pnlNotify", "pnlPosition", "pnlLength", "pnlMode", "pnlLastCmd"})
        QVERIFY2(p.panel(name).isEmpty(), name);
    // Without auto play the file waits, closed, for an Open.
    QCOMPARE(p.movra()->Command(), int(Movra::kClose));
    QVERIFY(!p.polling());

    // Play turns polling on, so that choosing a file again can be seen to turn it off.
    p.click("cmdPlay");
    QVERIFY(p.polling());
    p.chooseFile(path);
    QVERIFY(!p.polling());
}

void MainWindowTest::choosingAFileWithAutoPlayPollsAndSendsNoCommand()
{
    PlayerWindow p;
    // A click flips auto play; a second click when it ended off makes sure it ends on whatever its
    // start value.
    p.click("ck3AutoPlay");
    if (!p.movra()->AutoPlay())
        p.click("ck3AutoPlay");
    QVERIFY(p.movra()->AutoPlay());
    p.click("cmdStop");
    p.chooseFile(testClip("avi_noaudio.avi"));
    QCOMPARE(p.movra()->FileName(), testClip("avi_noaudio.avi"));
    // Command still holds Stop from before, so choosing the file with auto play sent no command of
    // its own.
    QCOMPARE(p.movra()->Command(), int(Movra::kStop));
    QVERIFY(p.polling());
}

void MainWindowTest::cancellingTheFileDialogChangesNothing()
{
    PlayerWindow p;
    p.chooseFile(testClip("avi_noaudio.avi"));
    p.click("cmdCue");
    struct Shown {
        const char* name;
        QString text;
    };
    // The panel texts are recorded before the dialog opens, to compare after it is cancelled.
    QList<Shown> before;
    for (const char* name :
         {"pnlErrMsg", "pnlResult", "pnlNotify", "pnlPosition", "pnlLength", "pnlMode", "pnlLastCmd"})
        before.append({name, p.panel(name)});
    const int command = p.movra()->Command();

    // Rejecting the dialog is the same as the user pressing Cancel.
    answerNextModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    p.trigger("mnuSelFile");
    QCOMPARE(p.movra()->FileName(), testClip("avi_noaudio.avi"));
    QCOMPARE(p.find<QLabel>("lblFile")->text(), testClip("avi_noaudio.avi"));
    for (const Shown& shown : before)
        QCOMPARE(p.panel(shown.name), shown.text);
    QCOMPARE(p.movra()->Command(), command);
}

void MainWindowTest::fileDialogStartsWithBothVideoPatternsAndFiltersByATypedOne()
{
    QTemporaryDir dir;
    // Three files with different extensions, one in upper case, show which of them a pattern
    // lists.
    for (const char* name : {"one.avi", "two.MOV", "three.mpg"}) {
        QFile file(dir.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    PlayerWindow p;
    QString startText;
    QStringList listed;
    answerNextModal(
        [&](QWidget* modal) {
            // The handler is given the file dialog itself, so its name box and file list can be
            // read and driven.
            auto* dialog = static_cast<QFileDialog*>(modal);
            startText = nameBoxText(dialog);
            dialog->setDirectory(dir.path());
            // Typing a pattern into the name box filters the listing by it.
            typeIntoNameBox(dialog, QStringLiteral("*.mov"));
            listed = namesListed(dialog);
            dialog->reject();
        },
        "QFileDialog");
    p.trigger("mnuSelFile");
    // The name box starts with both video patterns joined by a semicolon.
    QCOMPARE(startText, QStringLiteral("*.AVI;*.MOV"));
    // "*.mov" matched "two.MOV", so the typed pattern is matched regardless of case, and the other
    // two files are left out.
    QCOMPARE(listed, QStringList({"two.MOV"}));
}

void MainWindowTest::everyControlShowsWholeInRoomOfItsOwn()
{
    PlayerWindow p;
    // The vector is declared after the window, so the dialogs are deleted before their parent.
    std::vector<std::unique_ptr<QWidget>> dialogs;
    dialogs.emplace_back(new frmSelectEffect(EffectSettings, EffectDialogVariant::Player, p.window.get()));
    dialogs.emplace_back(new frmAbout(p.window.get()));
    dialogs.emplace_back(new frmInfo(p.window.get()));
    // Each fault is a line of text; they are joined so a failure lists every one.
    const QStringList faults = layoutFaults(p.window.get(), dialogs);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void MainWindowTest::setupEffectsCopiesTheSettingsThroughTheRecord()
{
    PlayerWindow p;
    Movra* m = p.movra();
    // Every field gets a different value, so a field copied to the wrong place would show.
    const EffectSettingsRecord in{5, 2, 4, 1, 7, 8, 9, true, 6, 3, 10, 1, true, 6, 0x102030, 0x405060, 0x708090};
    m->setMainEffect(in.MainEffect);
    m->setMainGrain(in.MainGrain);
    m->setMainDelay(in.MainDelay);
    m->setDissolveMode(in.DissolveMode);
    m->setDissolveEffect1(in.DissolveEffect1);
    m->setDissolveEffect2(in.DissolveEffect2);
    m->setDissolveEffect3(in.DissolveEffect3);
    m->setTransitionEnabled(in.TransitionEnabled);
    m->setTransitionEffect(in.TransitionEffect);
    m->setTransitionGrain(in.TransitionGrain);
    m->setTransitionDelay(in.TransitionDelay);
    m->setTransitionStyle(in.TransitionStyle);
    m->setWandEnabled(in.WandEnabled);
    m->setWandWidth(in.WandWidth);
    m->setTransitionBackColor(in.TransitionBackColor);
    m->setTransitionForeColor(in.TransitionForeColor);
    m->setWandColor(in.WandColor);
    // Command is recorded so the end of the test can show that no command was sent.
    const int command = m->Command();

    // The dialog edits only the record; what stands in it when the dialog closes goes back to the control.
    const EffectSettingsRecord out{11, 3, 5, 2, 12, 13, 14, false, 15, 4, 6, 2, false, 3, 0x0a0b0c, 0x0d0e0f, 0x010203};
    // Receives the record as it stood while the dialog was open, before the handler replaces it.
    EffectSettingsRecord seen;
    answerNextModal([&](QWidget* modal) {
        QCOMPARE(modal->objectName(), QStringLiteral("frmSelectEffect"));
        // While the dialog is open no busy pointer is shown.
        QVERIFY(platform::busyPointerShown() == false);
        // The effects dialog has the same frame size as the main form.
        QCOMPARE(modal->frameGeometry().size(), platform::twipsSize(kFormWidthTwips, kFormHeightTwips));
        seen = EffectSettings;
        // Replacing the shared record while the dialog is open shows what is written back on OK.
        EffectSettings = out;
        // OK closes the dialog and the values in the record are written to the control.
        modal->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    p.click("cmdEffects");
    // The dialog saw the control's settings copied into the record.
    QCOMPARE(seen.MainEffect, in.MainEffect);
    QCOMPARE(seen.MainGrain, in.MainGrain);
    QCOMPARE(seen.MainDelay, in.MainDelay);
    QCOMPARE(seen.DissolveMode, in.DissolveMode);
    QCOMPARE(seen.DissolveEffect1, in.DissolveEffect1);
    QCOMPARE(seen.DissolveEffect2, in.DissolveEffect2);
    QCOMPARE(seen.DissolveEffect3, in.DissolveEffect3);
    QCOMPARE(seen.TransitionEnabled, in.TransitionEnabled);
    QCOMPARE(seen.TransitionEffect, in.TransitionEffect);
    QCOMPARE(seen.TransitionGrain, in.TransitionGrain);
    QCOMPARE(seen.TransitionDelay, in.TransitionDelay);
    QCOMPARE(seen.TransitionStyle, in.TransitionStyle);
    QCOMPARE(seen.WandEnabled, in.WandEnabled);
    QCOMPARE(seen.WandWidth, in.WandWidth);
    QCOMPARE(seen.TransitionBackColor, in.TransitionBackColor);
    QCOMPARE(seen.TransitionForeColor, in.TransitionForeColor);
    QCOMPARE(seen.WandColor, in.WandColor);

    // The control now holds the values the record had when the dialog closed.
    QCOMPARE(m->MainEffect(), int(out.MainEffect));
    QCOMPARE(m->MainGrain(), int(out.MainGrain));
    QCOMPARE(m->MainDelay(), int(out.MainDelay));
    QCOMPARE(m->DissolveMode(), int(out.DissolveMode));
    QCOMPARE(m->DissolveEffect1(), int(out.DissolveEffect1));
    QCOMPARE(m->DissolveEffect2(), int(out.DissolveEffect2));
    QCOMPARE(m->DissolveEffect3(), int(out.DissolveEffect3));
    QCOMPARE(m->TransitionEnabled(), out.TransitionEnabled);
    QCOMPARE(m->TransitionEffect(), int(out.TransitionEffect));
    QCOMPARE(m->TransitionGrain(), int(out.TransitionGrain));
    QCOMPARE(m->TransitionDelay(), int(out.TransitionDelay));
    QCOMPARE(m->TransitionStyle(), int(out.TransitionStyle));
    QCOMPARE(m->WandEnabled(), out.WandEnabled);
    QCOMPARE(m->WandWidth(), int(out.WandWidth));
    QCOMPARE(m->TransitionBackColor(), out.TransitionBackColor);
    QCOMPARE(m->TransitionForeColor(), out.TransitionForeColor);
    QCOMPARE(m->WandColor(), out.WandColor);
    // Nothing was playing, so no command was sent; the pointer is back to normal.
    QCOMPARE(m->Command(), command);
    QVERIFY(!platform::busyPointerShown());
}

void MainWindowTest::setupEffectsKeepsTheEffectSwitch()
{
    // A fresh window is built for each starting value.
    for (const bool on : {false, true}) {
        PlayerWindow p;
        p.movra()->setEffectsEnabled(on);
        // The box is set opposite to the control, so it can be seen which one the effects dialog
        // keeps.
        p.find<Check3D>("chkQzEnabled")->setValue(!on);
        answerNextModal([](QWidget* modal) { modal->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click(); });
        p.click("cmdEffects");
        QCOMPARE(p.movra()->EffectsEnabled(), on);
        // After the dialog the box shows the control's setting again.
        QCOMPARE(p.find<Check3D>("chkQzEnabled")->Value(), on);
    }
}

void MainWindowTest::infoAndAboutOpenModallyWithTheProgramsLogo()
{
    PlayerWindow p;
    // The logo is found from the media folder path, by a relative path to LUMRA.BMP.
    QVERIFY(LogoPicturePath.endsWith(QStringLiteral("/../../Media/LUMRA.BMP")));
    QVERIFY(LogoPicturePath.startsWith(MediaFolderPath()));
    struct Window {
        const char* menu;
        const char* name;
        const char* okButton;
    };
    // The Info window's OK button is named Command1 and the About window's is named cmdOK.
    for (const Window w : {Window{"mnuInfo", "frmInfo", "Command1"}, Window{"mnuAbout", "frmAbout", "cmdOK"}}) {
        QString opened;
        answerNextModal([&](QWidget* modal) {
            opened = modal->objectName();
            // Each window is opened with the main window as its parent.
            QCOMPARE(modal->parentWidget(), p.window.get());
            modal->findChild<QPushButton*>(QLatin1String(w.okButton))->click();
        });
        p.trigger(w.menu);
        QCOMPARE(opened, QLatin1String(w.name));
    }
}

void MainWindowTest::closingTheWindowSendsClose()
{
    PlayerWindow p;
    p.click("cmdPlay");
    QCOMPARE(p.movra()->Command(), int(Movra::kPlay));
    // close returns true, so the window accepted being closed.
    QVERIFY(p.window->close());
    QCOMPARE(p.movra()->Command(), int(Movra::kClose));
}

void MainWindowTest::exitClosesTheMediaWithoutTheClosingStep()
{
    PlayerWindow p;
    p.chooseFile(testClip("avi_noaudio.avi"));
    p.click("cmdOpenPlay");
    // A local event loop runs so that Exit has a running loop to end.
    QEventLoop program;
    // Exit is triggered only once the loop is running.
    QTimer::singleShot(0, &program, [&p] { p.trigger("mnuExit"); });
    // If Exit never ends the loop, it ends after five seconds with 1, and the check below fails.
    QTimer::singleShot(5000, &program, [&program] { program.exit(1); });
    // Exit ends the running event loop with success: the program is over.
    QCOMPARE(program.exec(), 0);
    // Exit still sends Close to the control, whose mode then reads "not ready".
    QCOMPARE(p.movra()->Command(), int(Movra::kClose));
    QCOMPARE(p.movra()->Mode(), QStringLiteral("not ready"));
    // The window was not closed: no closing step ran.
    QVERIFY(p.window->isVisible());
}

// QTEST_MAIN creates the application object the windows need and runs every private slot in order.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
