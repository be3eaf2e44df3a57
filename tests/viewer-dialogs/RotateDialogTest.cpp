/*
 * Tests the rotate dialog, whose four options inside one frame stand for the Pixora rotation
 * values 0 to 3, shown as 0, 90, 180 and 270. The dialog marks the control's rotation when it is
 * built. OK writes the marked option back and accepts, Cancel rejects and writes nothing, and Esc
 * is ignored. Keyboard focus starts on OK, so pressing Enter right after opening confirms whatever
 * is marked.
 */
#include "DialogTestHelpers.h"
#include "Option3D.h"
#include "Pixora.h"
#include "frmRotate.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTest>

class RotateDialogTest : public QObject {
    Q_OBJECT
private slots:
    void windowAndControls()
    {
        Pixora pixo;
        frmRotate dialog(&pixo);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Rotate Image"));
        QCOMPARE(dialog.palette().color(QPalette::Window), QColor(192, 192, 192));
        QVERIFY(dialog.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(dialog.windowFlags() & Qt::WindowMinMaxButtonsHint);
        QCOMPARE(dialog.Frame1->title(), QStringLiteral("Rotation Degrees"));
        QVERIFY(placedAt(dialog.Frame1, 840, 360, 1815, 2535));
        const struct {
            Option3D* option;
            const char* caption;
            double top;
        } options[] = {{dialog.opt0, "0", 720},
                       {dialog.opt90, "90", 1080},
                       {dialog.opt180, "180", 1440},
                       {dialog.opt270, "270", 1800}};
        for (const auto& o : options) {
            QCOMPARE(o.option->text(), QString::fromLatin1(o.caption));
            QCOMPARE(o.option->parentWidget(), dialog.Frame1);
            QVERIFY(placedAt(o.option, 480, o.top, 855, 375));
        }
        QCOMPARE(dialog.cmdOK->text(), QStringLiteral("OK"));
        QCOMPARE(dialog.cmdCancel->text(), QStringLiteral("Cancel"));
        QVERIFY(placedAt(dialog.cmdOK, 840, 3120, 1815, 495));
        QVERIFY(placedAt(dialog.cmdCancel, 840, 3720, 1815, 495));
        // Neither button is a default button, so Enter reaches OK only because OK holds the focus,
        // as the last test shows.
        QVERIFY(!dialog.cmdOK->isDefault() && !dialog.cmdCancel->isDefault());
        // Tab starts at OK, passes Cancel, and then visits the options from top to bottom.
        QCOMPARE(tabChain(dialog.cmdOK, 6), QStringList({"cmdOK", "cmdCancel", "opt0", "opt90", "opt180", "opt270"}));
    }

    void opensOnTheControlsRotation_data()
    {
        QTest::addColumn<int>("rotation");
        QTest::addColumn<int>("selected"); // index of the selected option, -1 for none
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("90") << 1 << 1;
        QTest::newRow("180") << 2 << 2;
        QTest::newRow("270") << 3 << 3;
        // The values 7 and -1 match no option, so nothing is marked.
        QTest::newRow("unknown") << 7 << -1;
        QTest::newRow("negative") << -1 << -1;
    }
    void opensOnTheControlsRotation()
    {
        QFETCH(int, rotation);
        QFETCH(int, selected);
        Pixora pixo;
        pixo.setRotation(rotation);
        frmRotate dialog(&pixo);
        const Option3D* options[] = {dialog.opt0, dialog.opt90, dialog.opt180, dialog.opt270};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(options[i]->Value(), i == selected);
        // OK writes the shown choice back, or nothing when none is shown.
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
        // With nothing marked, OK leaves 7 or -1 as it was and still accepts the dialog.
        QCOMPARE(pixo.Rotation(), rotation);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void okWritesTheChoiceAndCancelWritesNothing()
    {
        Pixora pixo;
        pixo.setRotation(2);
        {
            frmRotate dialog(&pixo);
            QTest::mouseClick(dialog.opt270, Qt::LeftButton);
            QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        QCOMPARE(pixo.Rotation(), 2);
        frmRotate dialog(&pixo);
        QTest::mouseClick(dialog.opt90, Qt::LeftButton);
        // Marking 90 clears the 180 mark that the dialog opened with.
        QVERIFY(!dialog.opt180->Value());
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
        QCOMPARE(pixo.Rotation(), 1);
    }

    void enterRightAfterOpeningIsOkAndEscDoesNothing()
    {
        Pixora pixo;
        pixo.setRotation(3);
        frmRotate dialog(&pixo);
        QVERIFY(showActive(dialog));
        QCOMPARE(QApplication::focusWidget(), dialog.cmdOK);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        // Marks 0 without moving the focus away from OK.
        dialog.opt0->setValue(true);
        // Return on the focused OK accepts the dialog, which closes it and writes 0.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(pixo.Rotation(), 0);
    }
};

int runRotateDialogTests(int argc, char** argv)
{
    RotateDialogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "RotateDialogTest.moc"
