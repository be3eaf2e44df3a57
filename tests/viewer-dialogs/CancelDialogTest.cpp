/*
 * Checks the cancel-mode dialog against a Pixora control: its fixed window and eight captioned
 * options, which open on the control's cancel mode. The options share one object name and carry an
 * Index property from 0 to 7. Each test builds a fresh control and sets its mode before building
 * the dialog, so the dialog reads the mode when it is constructed. Only the OK button writes the
 * last selected index back; clicking options, pressing Esc or closing the window another way
 * leaves the control as it was.
 */
#include "DialogTestHelpers.h"
#include "Option3D.h"
#include "Pixora.h"
#include "frmCancel.h"

#include <QPushButton>
#include <QTest>

class CancelDialogTest : public QObject {
    Q_OBJECT
private slots:
    void windowAndControls()
    {
        Pixora pixo;
        frmCancel dialog(&pixo);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Select Effect Cancel Mode"));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowSystemMenuHint));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowMinMaxButtonsHint));
        // Every option shares the same left edge and height; only its top and width differ, with
        // the tops stepping by 330 or 360.
        const struct {
            const char* caption;
            double top, width;
        } rows[] = {{"None", 240, 810},
                    {"ESC Key", 570, 1050},
                    {"Enter Key", 930, 1185},
                    {"Space Key", 1290, 1245},
                    {"Key Press", 1620, 1185},
                    {"Mouse Left Button", 1950, 1965},
                    {"Mouse Right Button", 2280, 1935},
                    {"Mouse Move", 2610, 1440}};
        QCOMPARE(dialog.optCancel.size(), 8);
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(dialog.optCancel[i]->text(), QString::fromLatin1(rows[i].caption));
            QVERIFY(placedAt(dialog.optCancel[i], 810, rows[i].top, rows[i].width, 255));
            QCOMPARE(dialog.optCancel[i]->objectName(), QStringLiteral("optCancel"));
            // The options act as one control array: they share a name and are told apart by Index,
            // which follows their order on screen.
            QCOMPARE(dialog.optCancel[i]->property("Index").toInt(), i);
        }
        QCOMPARE(dialog.cmdOK->text(), QStringLiteral("OK"));
        QVERIFY(placedAt(dialog.cmdOK, 930, 3210, 1740, 405));
        QCOMPARE(dialog.findChildren<QPushButton*>().size(), 1);
        QVERIFY(showActive(dialog));
        // Once the dialog is shown and active, the keyboard focus starts on OK.
        QCOMPARE(QApplication::focusWidget(), dialog.cmdOK);
    }

    void opensOnTheControlsMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("written");
        for (int mode = 0; mode < 8; ++mode)
            QTest::addRow("mode %d", mode) << mode << mode;
        // No option to show: nothing selected, and OK writes the last selected index, 0 as none was.
        QTest::newRow("above the range") << 8 << 0;
        QTest::newRow("negative") << -3 << 0;
        // 100000 does not fit a 16-bit integer, yet it still matches no option and leaves nothing
        // selected.
        QTest::newRow("beyond 16 bits") << 100000 << 0;
    }
    void opensOnTheControlsMode()
    {
        QFETCH(int, mode);
        QFETCH(int, written);
        Pixora pixo;
        pixo.setCancelMode(mode);
        frmCancel dialog(&pixo);
        for (int i = 0; i < 8; ++i)
            QCOMPARE(dialog.optCancel[i]->Value(), i == mode);
        // SelectedMode holds the index that OK will write; when no option is shown it stays 0.
        QCOMPARE(int(dialog.SelectedMode), written);
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
        QCOMPARE(pixo.CancelMode(), written);
    }

    void okWritesTheLastSelection()
    {
        Pixora pixo;
        pixo.setCancelMode(5);
        frmCancel dialog(&pixo);
        QTest::mouseClick(dialog.optCancel[1], Qt::LeftButton);
        QTest::mouseClick(dialog.optCancel[7], Qt::LeftButton);
        // Clicking an option changes nothing on the control, which still reads 5; when OK is
        // pressed, the later click (7) wins over the earlier one (1).
        QCOMPARE(pixo.CancelMode(), 5);
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
        QCOMPARE(pixo.CancelMode(), 7);
    }

    void escDoesNothingAndOtherClosesWriteNothing()
    {
        Pixora pixo;
        pixo.setCancelMode(2);
        frmCancel dialog(&pixo);
        QVERIFY(showActive(dialog));
        QTest::mouseClick(dialog.optCancel[6], Qt::LeftButton);
        // Escape is ignored and the dialog stays open. Closing it another way keeps the control's
        // mode at 2, even though option 6 was clicked.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        dialog.close();
        QCOMPARE(pixo.CancelMode(), 2);
    }
};

int runCancelDialogTests(int argc, char** argv)
{
    CancelDialogTest test;
    // qExec returns non-zero when any test function fails; main adds these results together.
    return QTest::qExec(&test, argc, argv);
}

#include "CancelDialogTest.moc"
