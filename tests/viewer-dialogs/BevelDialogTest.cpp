/*
 * Tests the bevel and border dialog frmBevel: its title and frame flags, the design positions of
 * its frames and panels, its tab order, how a record's widths, styles and colours load, and how
 * edits reach the record. Each test builds the dialog on its own copy of sampleRecord and reads
 * fields of that copy straight after a keystroke or click. Colour dialogs are answered by a
 * zero-delay timer queued before the click that opens them. The last test carries the record out
 * to a Pixora control and back, once directly and once through the global BevelSettings and the
 * dialog.
 */
#include "BevelSettings.h"
#include "ColourSwatch.h"
#include "ColourValue.h"
#include "DialogTestHelpers.h"
#include "Frame3D.h"
#include "Panel3D.h"
#include "Pixora.h"
#include "frmBevel.h"

#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <optional>

namespace {

// Widths, styles and colours each differ from one another, so a value loaded into the wrong
// control shows up.
BevelSettingsRecord sampleRecord()
{
    BevelSettingsRecord s;
    s.OuterBevelWidth = 3;
    s.OuterBevelStyle = 2;
    s.InnerBevelWidth = 4;
    s.InnerBevelStyle = 1;
    s.BorderWidth = 0;
    s.OuterBevelColor1 = 0x0000FF;
    s.OuterBevelColor2 = 0x00FF00;
    s.InnerBevelColor1 = 0xFF0000;
    s.InnerBevelColor2 = 0x123456;
    s.BorderColor = 0x808080;
    return s;
}

qint32 swatchColour(const ColourSwatch* swatch)
{
    // The swatch shows its colour as its palette's window colour, which is converted back to the
    // record's value for comparison.
    return platform::valueFromColour(swatch->palette().color(QPalette::Window));
}

// Answers the colour dialog that the next swatch click opens, and tells which colour it opened on.
void answerColourDialog(std::optional<QColor> choose, QColor* openedOn = nullptr)
{
    // Queued before the click. The click opens the colour dialog modally, and this timer then
    // fires inside that dialog's loop. If no colour dialog is up, it does nothing. An empty choice
    // cancels.
    QTimer::singleShot(0, [choose, openedOn] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (openedOn)
            *openedOn = dialog->currentColor();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Select Label Bevel Color"));
        if (choose) {
            dialog->setCurrentColor(*choose);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
}

// Types into a width box and moves the focus on with Tab.
void typeAndLeave(QLineEdit* box, const QString& text)
{
    // Selecting all makes the typed text replace the old text. Leaving with Tab triggers the
    // dialog's correction, as the width rows show.
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
}

} // namespace

class BevelDialogTest : public QObject {
    Q_OBJECT
private slots:
    void windowAndControls()
    {
        BevelSettingsRecord record = sampleRecord();
        frmBevel dialog(nullptr, record);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Set the Border & Bevels"));
        // The title bar offers neither a close button nor a system menu.
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowSystemMenuHint));
        QCOMPARE(dialog.fOuterBevel->title(), QStringLiteral("Outer Bevel"));
        QCOMPARE(dialog.fInnerBevel->title(), QStringLiteral("Inner Bevel"));
        QCOMPARE(dialog.fBorder->title(), QStringLiteral("Border"));
        // Design positions are in twips relative to each control's holder; for example, cmdOK sits
        // at 75,75 inside pnlOK.
        QVERIFY(placedAt(dialog.fOuterBevel, 255, 165, 3240, 1050));
        QVERIFY(placedAt(dialog.fInnerBevel, 255, 1305, 3240, 1050));
        QVERIFY(placedAt(dialog.fBorder, 255, 2505, 3240, 990));
        QVERIFY(placedAt(dialog.pnlOK, 960, 3765, 1725, 495));
        QVERIFY(placedAt(dialog.cmdOK, 75, 75, 1560, 345));
        QVERIFY(placedAt(dialog.pnlBorder, 2295, 375, 585, 315));
        QVERIFY(placedAt(dialog.txtBorderWidth, 60, 45, 465, 210));
        QVERIFY(placedAt(dialog.lblIColor2, 45, 45, 225, 210));
        QVERIFY(placedAt(dialog.Panel3D7, 1740, 555, 1140, 405));
        // Edit boxes, lists and swatches sit inside panels, not directly on the group frames.
        QCOMPARE(dialog.txtOWidth->parentWidget(), dialog.pnlOWidth);
        QCOMPARE(dialog.comboIStyle->parentWidget(), dialog.Panel3D7);
        QCOMPARE(dialog.lblBorderColor->parentWidget(), dialog.pnlBorderColor);
        for (QLabel* label : {dialog.lblOWidth, dialog.lblIWidth, dialog.lblBWidth})
            QCOMPARE(label->text(), QStringLiteral("Width"));
        for (QLabel* label : {dialog.lblOuterColor, dialog.lblInnerColor, dialog.lblBorder})
            QCOMPARE(label->text(), QStringLiteral("Color"));
        QCOMPARE(dialog.txtOWidth->palette().color(QPalette::Text), QColor(Qt::blue));
        // OK is the only push button.
        QCOMPARE(dialog.findChildren<QPushButton*>().size(), 1);
        // The swatches are labels: Tab passes them by.
        QCOMPARE(tabChain(dialog.cmdOK, 7), QStringList({"cmdOK", "comboOStyle", "txtOWidth", "txtIWidth",
                                                         "txtBorderWidth", "comboIStyle", "cmdOK"}));
        // Once the dialog is shown and active, OK holds the focus first.
        QVERIFY(showActive(dialog));
        QCOMPARE(QApplication::focusWidget(), dialog.cmdOK);
    }

    void loadsTheRecord()
    {
        BevelSettingsRecord record = sampleRecord();
        frmBevel dialog(nullptr, record);
        QCOMPARE(swatchColour(dialog.lblOColor1), 0x0000FF);
        QCOMPARE(swatchColour(dialog.lblOColor2), 0x00FF00);
        QCOMPARE(swatchColour(dialog.lblIColor1), 0xFF0000);
        QCOMPARE(swatchColour(dialog.lblIColor2), 0x123456);
        QCOMPARE(swatchColour(dialog.lblBorderColor), 0x808080);
        // Widths load with a space before the number.
        QCOMPARE(dialog.txtOWidth->text(), QStringLiteral(" 3"));
        QCOMPARE(dialog.txtIWidth->text(), QStringLiteral(" 4"));
        QCOMPARE(dialog.txtBorderWidth->text(), QStringLiteral(" 0"));
        // Both style lists are fixed, non-editable lists of three, where the position equals the
        // record's style number: Inset is 1 and Raised is 2.
        for (QComboBox* list : {dialog.comboOStyle, dialog.comboIStyle}) {
            QCOMPARE(list->count(), 3);
            QCOMPARE(list->itemText(0), QStringLiteral("None"));
            QCOMPARE(list->itemText(1), QStringLiteral("Inset"));
            QCOMPARE(list->itemText(2), QStringLiteral("Raised"));
            QVERIFY(!list->isEditable());
        }
        QCOMPARE(dialog.comboOStyle->currentIndex(), 2);
        QCOMPARE(dialog.comboIStyle->currentIndex(), 1);
    }

    void styleOutsideTheListShowsNothing()
    {
        BevelSettingsRecord record = sampleRecord();
        // Styles outside 0..2 select nothing in the list. Pressing OK then leaves the out-of-range
        // value in the record instead of writing -1.
        record.OuterBevelStyle = 7;
        record.InnerBevelStyle = -2;
        frmBevel dialog(nullptr, record);
        QCOMPARE(dialog.comboOStyle->currentIndex(), -1);
        QCOMPARE(dialog.comboIStyle->currentIndex(), -1);
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
        QCOMPARE(record.OuterBevelStyle, qint16(7));
    }

    void choosingAStyleStoresItsPosition()
    {
        BevelSettingsRecord record = sampleRecord();
        frmBevel dialog(nullptr, record);
        // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice.
        // The signal is emitted by hand so that the dialog's handler stores the position.
        dialog.comboOStyle->setCurrentIndex(0);
        emit dialog.comboOStyle->activated(0);
        dialog.comboIStyle->setCurrentIndex(2);
        emit dialog.comboIStyle->activated(2);
        QCOMPARE(record.OuterBevelStyle, qint16(0));
        QCOMPARE(record.InnerBevelStyle, qint16(2));
    }

    // Outer and inner widths are held to 1..30 and the border width to 0..30. A typed number
    // within range keeps its text and is stored with halves rounded to even (2.5 stores 2, 3.5
    // stores 4, 29.5 stores 30). A number out of range is replaced by the nearest limit. Letters
    // become 1 in the outer box, but stay as typed in the border box and store 0. "&H" introduces
    // hexadecimal, so "&HA" stores 10.
    void widthRule_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("stored");
        QTest::newRow("outer 0 becomes 1") << "txtOWidth"
                                           << "0"
                                           << "1" << 1;
        QTest::newRow("outer 45 becomes 30") << "txtOWidth"
                                             << "45"
                                             << "30" << 30;
        QTest::newRow("outer letters become 1") << "txtOWidth"
                                                << "abc"
                                                << "1" << 1;
        QTest::newRow("inner below 1 becomes 1") << "txtIWidth"
                                                 << "0.4"
                                                 << "1" << 1;
        QTest::newRow("inner 2.5 stays as typed, stores 2") << "txtIWidth"
                                                            << "2.5"
                                                            << "2.5" << 2;
        QTest::newRow("inner 3.5 stores 4") << "txtIWidth"
                                            << "3.5"
                                            << "3.5" << 4;
        QTest::newRow("border 0 stays") << "txtBorderWidth"
                                        << "0"
                                        << "0" << 0;
        QTest::newRow("border letters stay, store 0") << "txtBorderWidth"
                                                      << "xyz"
                                                      << "xyz" << 0;
        QTest::newRow("border negative becomes 0") << "txtBorderWidth"
                                                   << "-4"
                                                   << "0" << 0;
        QTest::newRow("border 31 becomes 30") << "txtBorderWidth"
                                              << "31"
                                              << "30" << 30;
        QTest::newRow("border 30.4 becomes 30") << "txtBorderWidth"
                                                << "30.4"
                                                << "30" << 30;
        QTest::newRow("border 29.5 stays, stores 30") << "txtBorderWidth"
                                                      << "29.5"
                                                      << "29.5" << 30;
        QTest::newRow("border hexadecimal") << "txtBorderWidth"
                                            << "&HA"
                                            << "&HA" << 10;
    }
    void widthRule()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, stored);
        BevelSettingsRecord record = sampleRecord();
        frmBevel dialog(nullptr, record);
        QVERIFY(showActive(dialog));
        // The row names its box by object name.
        auto* edit = dialog.findChild<QLineEdit*>(box);
        QVERIFY(edit);
        typeAndLeave(edit, typed);
        QCOMPARE(edit->text(), shown);
        // Picks the record field that belongs to the box the row typed into.
        const qint16 field = box == "txtOWidth"   ? record.OuterBevelWidth
                             : box == "txtIWidth" ? record.InnerBevelWidth
                                                  : record.BorderWidth;
        QCOMPARE(int(field), stored);
    }

    void enterCorrectsAndMovesToOkThenSecondEnterCloses()
    {
        BevelSettingsRecord record = sampleRecord();
        frmBevel dialog(nullptr, record);
        QVERIFY(showActive(dialog));
        dialog.txtOWidth->setFocus();
        dialog.txtOWidth->selectAll();
        QTest::keyClicks(dialog.txtOWidth, "99");
        // Return corrects 99 to 30 just as Tab would, and stores it. It moves the focus to OK
        // instead of closing, and only a second Return, pressed on OK, closes the dialog.
        QTest::keyClick(dialog.txtOWidth, Qt::Key_Return);
        QCOMPARE(dialog.txtOWidth->text(), QStringLiteral("30"));
        QCOMPARE(record.OuterBevelWidth, qint16(30));
        QCOMPARE(QApplication::focusWidget(), dialog.cmdOK);
        QVERIFY(dialog.isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
    }

    void clickingOkStoresTheCorrectedWidthFirst()
    {
        BevelSettingsRecord record = sampleRecord();
        frmBevel dialog(nullptr, record);
        QVERIFY(showActive(dialog));
        dialog.txtIWidth->setFocus();
        dialog.txtIWidth->selectAll();
        QTest::keyClicks(dialog.txtIWidth, "0");
        // The box is never left after typing 0, so the click on OK must still correct it to 1 and
        // store that before the dialog closes.
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(record.InnerBevelWidth, qint16(1));
    }

    void escDoesNothing()
    {
        BevelSettingsRecord record = sampleRecord();
        frmBevel dialog(nullptr, record);
        QVERIFY(showActive(dialog));
        // Escape leaves the dialog open.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
    }

    void swatchesOpenTheColourDialog()
    {
        BevelSettingsRecord record = sampleRecord();
        frmBevel dialog(nullptr, record);
        QVERIFY(showActive(dialog));
        // Cancelled: nothing changes.
        answerColourDialog(std::nullopt);
        QTest::mouseClick(dialog.lblOColor2, Qt::LeftButton);
        // Comparing whole records shows that no other field moved either.
        QCOMPARE(record, sampleRecord());
        QCOMPARE(swatchColour(dialog.lblOColor2), 0x00FF00);
        // Chosen: the field and the swatch take the colour.
        answerColourDialog(QColor(10, 20, 30));
        QTest::mouseClick(dialog.lblBorderColor, Qt::LeftButton);
        // Red 10, green 20 and blue 30 pack as 10 + 5120 + 1966080 = 1971210.
        QCOMPARE(record.BorderColor, 10 + 256 * 20 + 65536 * 30);
        QCOMPARE(swatchColour(dialog.lblBorderColor), record.BorderColor);
        // The next opening preselects the colour returned last, not the swatch's own.
        QColor openedOn;
        answerColourDialog(QColor(1, 2, 3), &openedOn);
        QTest::mouseClick(dialog.lblIColor1, Qt::LeftButton);
        // lblIColor1 holds 0xFF0000, yet the dialog opens on 10,20,30, the colour chosen last.
        QCOMPARE(openedOn, QColor(10, 20, 30));
        QCOMPARE(record.InnerBevelColor1, 1 + 256 * 2 + 65536 * 3);
    }

    void recordRoundTripThroughTheControl()
    {
        Pixora pixo;
        const BevelSettingsRecord sample = sampleRecord();
        // writeTo copies every field onto the control and fromPixora reads them back, so equal
        // records mean no field was lost or swapped.
        writeTo(sample, pixo);
        QCOMPARE(pixo.OuterBevelWidth(), 3);
        QCOMPARE(pixo.OuterBevelStyle(), 2);
        QCOMPARE(pixo.InnerBevelWidth(), 4);
        QCOMPARE(pixo.InnerBevelStyle(), 1);
        QCOMPARE(pixo.BorderWidth(), 0);
        QCOMPARE(pixo.OuterBevelColor1(), 0x0000FF);
        QCOMPARE(pixo.OuterBevelColor2(), 0x00FF00);
        QCOMPARE(pixo.InnerBevelColor1(), 0xFF0000);
        QCOMPARE(pixo.InnerBevelColor2(), 0x123456);
        QCOMPARE(pixo.BorderColor(), 0x808080);
        QCOMPARE(fromPixora(pixo), sample);

        // The Border command's road: copy out, edit nothing, write every field back unchanged.
        BevelSettings = fromPixora(pixo);
        {
            // Closed with OK, then destroyed at the end of the block, before writeTo copies the
            // global back to the control.
            frmBevel dialog;
            QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
        }
        writeTo(BevelSettings, pixo);
        QCOMPARE(fromPixora(pixo), sample);
    }
};

int runBevelDialogTests(int argc, char** argv)
{
    BevelDialogTest test;
    // Returns non-zero when any test fails.
    return QTest::qExec(&test, argc, argv);
}

#include "BevelDialogTest.moc"
