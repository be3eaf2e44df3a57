/*
 * Drives the effect settings dialog frmSelectEffect through its named child widgets and checks how
 * it edits the EffectSettingsRecord it is given. distinctSettings gives a record whose fields sit
 * away from the controls' starting positions; child looks widgets up by object name;
 * answerColourDialog queues an answer to the modal colour dialog that a swatch click opens, so
 * clickSwatch must arm it before clicking. The tests cover how each field is shown, that each
 * control writes its field at once, scroll bar ranges, the wand note, the shared colour dialog
 * value, out-of-range input and the Player variant.
 */
#include "frmSelectEffect.h"
#include "Check3D.h"
#include "ColourSwatch.h"
#include "ColourValue.h"
#include "Desktop.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace {

// Every field away from the controls' initial positions and from each other.
EffectSettingsRecord distinctSettings()
{
    EffectSettingsRecord s;
    s.MainEffect = 37;
    s.MainGrain = 12;
    s.MainDelay = 40;
    s.DissolveMode = 2;
    s.DissolveEffect1 = 11;
    s.DissolveEffect2 = 64;
    s.DissolveEffect3 = 101;
    s.TransitionEnabled = true;
    s.TransitionEffect = 18;
    s.TransitionGrain = 256;
    s.TransitionDelay = 255;
    s.TransitionStyle = 6;
    // Off, so the note starts empty and a click on the wand box turns it on.
    s.WandEnabled = false;
    s.WandWidth = 40;
    // Colours are packed with red in the low byte: 0x0000FF shows as red and 0xFF0000 as blue in
    // the opening test.
    s.TransitionBackColor = 0x0000FF;
    s.TransitionForeColor = 0x00FF00;
    s.WandColor = 0xFF0000;
    s.EffectsEnabled = true;
    s.Transparent = true;
    s.TransparentColor = 0x808080;
    return s;
}

// Uses qFatal rather than QVERIFY, because QVERIFY returns from the enclosing function and can
// only be used in a function that returns void.
template <class T> T* child(QWidget& dialog, const char* name)
{
    T* widget = dialog.findChild<T*>(QLatin1String(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

QString labelText(QWidget& dialog, const char* name) { return child<QLabel>(dialog, name)->text(); }

// Answers the colour dialog that the next swatch click opens.
void answerColourDialog(std::optional<QColor> confirm)
{
    // The zero-delay timer fires once the event loop runs inside the colour dialog's modal loop,
    // when that dialog is the active modal widget. A value is set and accepted; nullopt rejects.
    QTimer::singleShot(0, [confirm] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        // A failure here returns only from the lambda, leaving the dialog open.
        QVERIFY(dialog);
        if (confirm) {
            dialog->setCurrentColor(*confirm);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
}

void clickSwatch(QWidget& dialog, const char* name, std::optional<QColor> confirm)
{
    // Armed first, because the answer has to come from the event loop that the click enters.
    answerColourDialog(confirm);
    QTest::mouseClick(child<ColourSwatch>(dialog, name), Qt::LeftButton);
}

void chooseRow(QWidget& dialog, const char* name, int row)
{
    // The user picks a row from the open list.
    QComboBox* box = child<QComboBox>(dialog, name);
    // Setting the index from code does not emit activated, so the signal a user pick would send is
    // emitted by hand.
    box->setCurrentIndex(row);
    emit box->activated(row);
}

} // namespace

class frmSelectEffectTest : public QObject {
    Q_OBJECT
private slots:
    // Row texts read "number - name", and each swatch shows the colour decoded from its packed
    // value. The note is empty because the wand is off. OK must hide the dialog and leave every
    // field unchanged.
    void openingShowsEveryFieldAndOkWritesThemBackUnchanged()
    {
        const EffectSettingsRecord original = distinctSettings();
        EffectSettingsRecord settings = original;
        frmSelectEffect dialog(settings);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Lumora/Kit Effects Setup"));
        QCOMPARE(child<QComboBox>(dialog, "cbMEffect")->currentText(), QStringLiteral("37 - Swirl In"));
        QCOMPARE(child<QComboBox>(dialog, "cbTEffect")->currentText(), QStringLiteral("18 - Double Diag. TR-BL"));
        QCOMPARE(child<QComboBox>(dialog, "cbDEffect1")->currentText(), QStringLiteral("11 - No Effect"));
        QCOMPARE(child<QComboBox>(dialog, "cbDEffect2")->currentText(), QStringLiteral("64 - Sparkle Up"));
        QCOMPARE(child<QComboBox>(dialog, "cbDEffect3")->currentText(), QStringLiteral("101 - Roll Right To Left"));
        QCOMPARE(child<QComboBox>(dialog, "cbDMode")->currentText(), QStringLiteral("2 - Double Pass"));
        QCOMPARE(child<QComboBox>(dialog, "cbTStyle")->currentText(), QStringLiteral("6 - Diagonal Cross"));
        QCOMPARE(child<QComboBox>(dialog, "cbDMode")->count(), 4);
        QCOMPARE(child<QComboBox>(dialog, "cbTStyle")->count(), 7);
        const std::pair<const char*, int> bars[] = {
            {"hsbMGrain", 12}, {"hsbMDelay", 40}, {"hsbTGrain", 256}, {"hsbTDelay", 255}, {"hsbWWidth", 40}};
        for (auto [name, value] : bars)
            QCOMPARE(child<QScrollBar>(dialog, name)->value(), value);
        QCOMPARE(labelText(dialog, "lblMGrain"), QStringLiteral("12"));
        QCOMPARE(labelText(dialog, "lblMDelay"), QStringLiteral("40"));
        QCOMPARE(labelText(dialog, "lblTGrain"), QStringLiteral("256"));
        QCOMPARE(labelText(dialog, "lblTDelay"), QStringLiteral("255"));
        QCOMPARE(labelText(dialog, "lblWWidth"), QStringLiteral("40"));
        QVERIFY(child<Check3D>(dialog, "chkTEnabled")->Value());
        QVERIFY(!child<Check3D>(dialog, "chkWEnabled")->Value());
        QVERIFY(child<Check3D>(dialog, "chkQzEnabled")->Value());
        QVERIFY(child<Check3D>(dialog, "chkTransparent")->Value());
        QCOMPARE(child<ColourSwatch>(dialog, "lblBColor")->palette().color(QPalette::Window), QColor(Qt::red));
        QCOMPARE(child<ColourSwatch>(dialog, "lblFColor")->palette().color(QPalette::Window), QColor(Qt::green));
        QCOMPARE(child<ColourSwatch>(dialog, "lblWColor")->palette().color(QPalette::Window), QColor(Qt::blue));
        QCOMPARE(child<ColourSwatch>(dialog, "lblTColor")->palette().color(QPalette::Window), QColor(128, 128, 128));
        QCOMPARE(labelText(dialog, "lblNote"), QString());

        // Shown first so the click reaches the button and visibility can be checked afterwards.
        dialog.show();
        QTest::mouseClick(child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QVERIFY(settings == original);
    }

    void everyControlStoresItsFieldAtOnceAndClosingKeepsTheEdits()
    {
        EffectSettingsRecord settings = distinctSettings();
        frmSelectEffect dialog(settings);
        dialog.show();
        // Rows match effect numbers: row 51 stores 51, and row 113 on the 114-row list stores 113.
        chooseRow(dialog, "cbMEffect", 51);
        chooseRow(dialog, "cbTEffect", 5);
        chooseRow(dialog, "cbDEffect1", 46); // "46 - No Effect" keeps its own number
        chooseRow(dialog, "cbDEffect2", 0);
        chooseRow(dialog, "cbDEffect3", 113);
        chooseRow(dialog, "cbDMode", 3);
        chooseRow(dialog, "cbTStyle", 1);
        QCOMPARE(settings.MainEffect, qint16(51));
        QCOMPARE(settings.TransitionEffect, qint16(5));
        QCOMPARE(settings.DissolveEffect1, qint16(46));
        QCOMPARE(settings.DissolveEffect2, qint16(0));
        QCOMPARE(settings.DissolveEffect3, qint16(113));
        QCOMPARE(settings.DissolveMode, qint16(3));
        QCOMPARE(settings.TransitionStyle, qint16(1));

        auto* grain = child<QScrollBar>(dialog, "hsbMGrain");
        // Steps traced from distinctSettings: single step 12 to 13, page step 40 to 30, single
        // step down 256 to 255, to minimum 0, and page step 40 to 30. The labels follow the
        // values.
        grain->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(settings.MainGrain, qint16(13));
        QCOMPARE(labelText(dialog, "lblMGrain"), QStringLiteral("13"));
        child<QScrollBar>(dialog, "hsbMDelay")->triggerAction(QAbstractSlider::SliderPageStepSub);
        QCOMPARE(settings.MainDelay, qint16(30));
        QCOMPARE(labelText(dialog, "lblMDelay"), QStringLiteral("30"));
        child<QScrollBar>(dialog, "hsbTGrain")->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(settings.TransitionGrain, qint16(255));
        child<QScrollBar>(dialog, "hsbTDelay")->triggerAction(QAbstractSlider::SliderToMinimum);
        QCOMPARE(settings.TransitionDelay, qint16(0));
        QCOMPARE(labelText(dialog, "lblTDelay"), QStringLiteral("0"));
        child<QScrollBar>(dialog, "hsbWWidth")->triggerAction(QAbstractSlider::SliderPageStepSub);
        QCOMPARE(settings.WandWidth, qint16(30));

        // Each click inverts one box, so the three that start on end off and the wand box ends on.
        QTest::mouseClick(child<Check3D>(dialog, "chkTEnabled"), Qt::LeftButton);
        QTest::mouseClick(child<Check3D>(dialog, "chkQzEnabled"), Qt::LeftButton);
        QTest::mouseClick(child<Check3D>(dialog, "chkTransparent"), Qt::LeftButton);
        QTest::mouseClick(child<Check3D>(dialog, "chkWEnabled"), Qt::LeftButton);
        QVERIFY(!settings.TransitionEnabled);
        QVERIFY(!settings.EffectsEnabled);
        QVERIFY(!settings.Transparent);
        QVERIFY(settings.WandEnabled);

        clickSwatch(dialog, "lblBColor", QColor(10, 20, 30));
        clickSwatch(dialog, "lblFColor", QColor(40, 50, 60));
        clickSwatch(dialog, "lblWColor", QColor(70, 80, 90));
        clickSwatch(dialog, "lblTColor", QColor(1, 2, 3));
        // Packed as red + 256 × green + 65536 × blue; QColor(10, 20, 30) gives 10 + 5120 +
        // 1966080.
        QCOMPARE(settings.TransitionBackColor, 10 + 256 * 20 + 65536 * 30);
        QCOMPARE(settings.TransitionForeColor, 40 + 256 * 50 + 65536 * 60);
        QCOMPARE(settings.WandColor, 70 + 256 * 80 + 65536 * 90);
        QCOMPARE(settings.TransparentColor, 1 + 256 * 2 + 65536 * 3);

        const EffectSettingsRecord edited = settings;
        // The edits are already in settings because each control writes at once; closing must not
        // undo them.
        dialog.close(); // the window's close command applies the edits just as OK does
        QVERIFY(settings == edited);
    }

    // The busy pointer is turned on before the dialog opens. The timer runs inside showModal's
    // modal loop, checks the maximized state and cleared pointer, picks effect 2 and closes. The
    // pick survives after showModal returns.
    void showModalOpensMaximizedClearsTheBusyPointerAndReturnsOnClose()
    {
        EffectSettingsRecord settings = distinctSettings();
        platform::setBusyPointer(true);
        bool sawDialog = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<frmSelectEffect*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            sawDialog = true;
            QVERIFY(dialog->windowState() & Qt::WindowMaximized);
            QVERIFY(!platform::busyPointerShown());
            chooseRow(*dialog, "cbMEffect", 2);
            dialog->close();
        });
        frmSelectEffect::showModal(nullptr, settings);
        QVERIFY(sawDialog);
        QCOMPARE(settings.MainEffect, qint16(2));
    }

    void typingInAChooserChangesNothing()
    {
        EffectSettingsRecord settings = distinctSettings();
        frmSelectEffect dialog(settings);
        dialog.show();
        // Activated so the key events reach the focused widget.
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QComboBox* box = child<QComboBox>(dialog, "cbMEffect");
        // Keys go where the keyboard sends them: to the focused chooser, which hands them to its edit field.
        box->setFocus();
        box->lineEdit()->selectAll();
        // The edit field gets the typed keys; neither the text nor Return may change MainEffect or
        // close the dialog.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("22 - Explode"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY2(dialog.isVisible(), "Return in a chooser closed the dialog");
        // Leaving the field (here for the OK button) does not take the typed text as a choice either.
        child<QComboBox>(dialog, "cbTStyle")->setFocus();
        QCOMPARE(settings.MainEffect, qint16(37));

        box->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
        QCOMPARE(box->lineEdit()->text(), QStringLiteral("3")); // not completed to "3 - Top To Bottom"
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        QTest::mouseClick(child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
        QCOMPARE(settings.MainEffect, qint16(37));
        // Still 114 rows, so Enter did not add the typed text as a new item.
        QCOMPARE(box->count(), 114);

        // Choosing with the keyboard is a choice.
        frmSelectEffect again(settings);
        again.show();
        QComboBox* main = child<QComboBox>(again, "cbMEffect");
        QTest::keyClick(main, Qt::Key_Down);
        QCOMPARE(settings.MainEffect, qint16(38));
    }

    void scrollBarsStopAtTheirRangesAndTroughClicksStepByTen()
    {
        struct Case {
            const char* bar;
            int minimum, maximum;
        };
        // A fresh dialog for each bar. Page step is 10 and single step is 1, and values clamp at
        // both ends.
        for (const Case& c : {Case{"hsbMGrain", 1, 256}, Case{"hsbTGrain", 1, 256}, Case{"hsbMDelay", 0, 255},
                              Case{"hsbTDelay", 0, 255}, Case{"hsbWWidth", 1, 40}}) {
            EffectSettingsRecord settings = distinctSettings();
            frmSelectEffect dialog(settings);
            auto* bar = child<QScrollBar>(dialog, c.bar);
            QCOMPARE(bar->minimum(), c.minimum);
            QCOMPARE(bar->maximum(), c.maximum);
            QCOMPARE(bar->singleStep(), 1);
            QCOMPARE(bar->pageStep(), 10);
            // For hsbWWidth: 37 plus a page of 10 clamps to 40; from 2, two single steps down stop
            // at 1.
            bar->setValue(c.maximum - 3);
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
            QCOMPARE(bar->value(), c.maximum);
            bar->setValue(c.minimum + 1);
            bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
            bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
            QCOMPARE(bar->value(), c.minimum);
            // Dragging the thumb reports only on release.
            QVERIFY(!bar->hasTracking());
        }
    }

    // Turning the wand on in an open dialog shows a two-line note; opening with the wand already
    // on shows only the first line. Turning it off clears the note and stores false.
    void theWandNoteFollowsTheCheckBox()
    {
        EffectSettingsRecord settings = distinctSettings();
        {
            frmSelectEffect dialog(settings);
            dialog.show();
            QCOMPARE(labelText(dialog, "lblNote"), QString());
            QTest::mouseClick(child<Check3D>(dialog, "chkWEnabled"), Qt::LeftButton);
            QCOMPARE(labelText(dialog, "lblNote"), QStringLiteral("Note: Only Effects 1-8 can have a wand.\n"
                                                                  "Effects 98-101 use the Width for the roller size."));
            // Choosers keep their rows.
            QCOMPARE(child<QComboBox>(dialog, "cbDEffect1")->currentText(), QStringLiteral("11 - No Effect"));
            QTest::mouseClick(child<Check3D>(dialog, "chkWEnabled"), Qt::LeftButton);
            QCOMPARE(labelText(dialog, "lblNote"), QString());
            QVERIFY(!settings.WandEnabled);
        }
        settings.WandEnabled = true;
        frmSelectEffect dialog(settings);
        QCOMPARE(labelText(dialog, "lblNote"), QStringLiteral("Note: Only Effects 1-8 can have a wand."));
    }

    // Cancelling still writes and paints the colour dialog's current colour. That colour starts at
    // black in each new dialog and keeps the last confirmed pick across swatches, so cancelling
    // after confirming red on another swatch stores red (0x0000FF).
    void theColourDialogValueIsSharedAndCancelStillPaints()
    {
        EffectSettingsRecord settings = distinctSettings();
        {
            frmSelectEffect dialog(settings);
            dialog.show();
            clickSwatch(dialog, "lblFColor", std::nullopt); // cancelled before any colour was confirmed
            QCOMPARE(settings.TransitionForeColor, 0);
            QCOMPARE(child<ColourSwatch>(dialog, "lblFColor")->palette().color(QPalette::Window), QColor(Qt::black));
            clickSwatch(dialog, "lblBColor", QColor(Qt::red));
            clickSwatch(dialog, "lblFColor", std::nullopt);
            QCOMPARE(settings.TransitionBackColor, 0x0000FF);
            QCOMPARE(settings.TransitionForeColor, 0x0000FF);
            QCOMPARE(child<ColourSwatch>(dialog, "lblFColor")->palette().color(QPalette::Window), QColor(Qt::red));
        }
        // A new opening starts the colour dialog at black again.
        frmSelectEffect dialog(settings);
        dialog.show();
        clickSwatch(dialog, "lblWColor", std::nullopt);
        QCOMPARE(settings.WandColor, 0);
    }

    // Choosers with no matching row show index -1. The scroll bars clamp and write the clamped
    // value back: grain 0 becomes 1 and width 99 becomes 40.
    void outOfRangeValuesDoNotBreakTheDialog()
    {
        EffectSettingsRecord settings;
        settings.MainEffect = 200;
        settings.DissolveMode = -4;
        settings.MainGrain = 0;
        settings.WandWidth = 99;
        frmSelectEffect dialog(settings);
        QCOMPARE(child<QComboBox>(dialog, "cbMEffect")->currentIndex(), -1);
        QCOMPARE(child<QComboBox>(dialog, "cbDMode")->currentIndex(), -1);
        // The scroll bars clamp to their ranges.
        QCOMPARE(settings.MainGrain, qint16(1));
        QCOMPARE(settings.WandWidth, qint16(40));
        QCOMPARE(labelText(dialog, "lblMGrain"), QStringLiteral("1"));
    }

    void playerVariantLeavesOutTransparencyAndSwapsListsWithTheWand()
    {
        EffectSettingsRecord settings = distinctSettings();
        settings.MainGrain = 1;
        settings.TransitionDelay = 0;
        settings.EffectsEnabled = false;
        const EffectSettingsRecord original = settings;
        // Static so the captureless lambda can count its calls.
        static int placements = 0;
        // The player's sizing routine runs first, before any chooser is loaded.
        const WindowPlacer placer = [](QWidget& window) {
            ++placements;
            QCOMPARE(window.findChild<QComboBox*>("cbMEffect")->count(), 0);
            window.setFixedSize(640, 488);
        };
        // The placer runs once inside the constructor and fixes the size, so minimum and maximum
        // size are equal.
        frmSelectEffect dialog(settings, EffectDialogVariant::Player, nullptr, placer);
        QCOMPARE(placements, 1);
        QCOMPARE(dialog.size(), QSize(640, 488));
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Lumora Effects Setup"));
        for (const char* absent : {"lblNote", "chkQzEnabled", "chkTransparent", "lblTColor", "pnlTColor", "Label1"})
            QVERIFY2(!dialog.findChild<QWidget*>(QLatin1String(absent)), absent);
        // Player labels put a space before the number.
        QCOMPARE(labelText(dialog, "lblMGrain"), QStringLiteral(" 1"));
        QCOMPARE(labelText(dialog, "lblTDelay"), QStringLiteral(" 0"));
        QCOMPARE(labelText(dialog, "lblWWidth"), QStringLiteral(" 40"));
        QCOMPARE(child<QComboBox>(dialog, "cbDEffect1")->currentText(), QStringLiteral("11 - No Effect"));
        QCOMPARE(child<QComboBox>(dialog, "cbDEffect3")->currentText(), QStringLiteral("101 - Roll RL"));
        dialog.show();
        // The wand box swaps the first dissolve list: row 11 reads "Push Up" with the wand on and
        // "No Effect" with it off, and both lists have 114 rows.
        QTest::mouseClick(child<Check3D>(dialog, "chkWEnabled"), Qt::LeftButton);
        QVERIFY(settings.WandEnabled);
        QCOMPARE(child<QComboBox>(dialog, "cbDEffect1")->currentText(), QStringLiteral("11 - Push Up"));
        QCOMPARE(child<QComboBox>(dialog, "cbDEffect1")->count(), 114);
        QTest::mouseClick(child<Check3D>(dialog, "chkWEnabled"), Qt::LeftButton);
        QCOMPARE(child<QComboBox>(dialog, "cbDEffect1")->currentText(), QStringLiteral("11 - No Effect"));
        child<QScrollBar>(dialog, "hsbMDelay")->triggerAction(QAbstractSlider::SliderToMinimum);
        QCOMPARE(labelText(dialog, "lblMDelay"), QStringLiteral(" 0"));
        QTest::mouseClick(child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
        // MainDelay was moved to 0, so restoring it leaves the record equal to the original; no
        // other control was changed.
        settings.MainDelay = original.MainDelay;
        QVERIFY(settings == original);
    }
};

QTEST_MAIN(frmSelectEffectTest)
#include "frmSelectEffectTest.moc"
