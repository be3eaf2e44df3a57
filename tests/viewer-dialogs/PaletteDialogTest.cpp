/*
 * Tests the palette dialog, whose two framed groups set a Pixora control's palette type (0
 * optimized, 1 fixed, 2 grayscale) and dither type (1 the FS option, 2 ordered, 0 none). The
 * dialog reads both values when it is built. The dither group, meaning its frame and its options,
 * is enabled only while Fixed is marked, but its mark is kept and written either way. OK writes
 * back both shown choices and leaves a value that has no matching option as it was; Cancel writes
 * nothing. The helpers read the enabled state and the checked names, and count pixels to judge how
 * disabled captions are drawn.
 */
#include "DialogTestHelpers.h"
#include "Frame3D.h"
#include "Pixora.h"
#include "frmPalette.h"

#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

namespace {

// Treats the frame and its three options as one unit. A mix of enabled and disabled states stops
// the run with qFatal, since no test expects a mix.
bool ditherGroupEnabled(const frmPalette& d)
{
    const bool all =
        d.f3dDither->isEnabled() && d.optFS->isEnabled() && d.optOrdered->isEnabled() && d.optNone->isEnabled();
    const bool none =
        !d.f3dDither->isEnabled() && !d.optFS->isEnabled() && !d.optOrdered->isEnabled() && !d.optNone->isEnabled();
    if (all == none)
        qFatal("dither group half enabled");
    return all;
}

// Joins the names of every checked option in the order given. Two groups with one mark each give,
// for example, "optFixedoptOrdered", and a group with no mark adds nothing.
QString checkedName(std::initializer_list<QRadioButton*> options)
{
    QString name;
    for (QRadioButton* option : options)
        if (option->isChecked())
            name += option->objectName();
    return name;
}

// How many pixels of a picture are darker than `below`, and how many are (nearly) white.
std::pair<int, int> darkAndWhitePixels(const QImage& picture, int below)
{
    int dark = 0, white = 0;
    // Sorts pixels by grey level: below `below` counts as dark, 230 and above counts as white, and
    // anything in between counts as neither.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const int grey = qGray(picture.pixel(x, y));
            dark += grey < below;
            white += grey >= 230;
        }
    return {dark, white};
}

} // namespace

class PaletteDialogTest : public QObject {
    Q_OBJECT
private slots:
    void windowAndControls()
    {
        Pixora pixo;
        frmPalette dialog(&pixo);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Set Palette"));
        QCOMPARE(dialog.f3dPalette->title(), QStringLiteral("Palette"));
        QCOMPARE(dialog.f3dDither->title(), QStringLiteral("Dithering Style"));
        QVERIFY(placedAt(dialog.f3dPalette, 600, 240, 2175, 1935));
        QVERIFY(placedAt(dialog.f3dDither, 3600, 240, 2175, 1935));
        const struct {
            QRadioButton* option;
            QWidget* frame;
            const char* caption;
            double top, width;
        } options[] = {{dialog.optOptimized, dialog.f3dPalette, "Optimized", 360, 1815},
                       {dialog.optFixed, dialog.f3dPalette, "Fixed", 840, 1575},
                       {dialog.optGrayscale, dialog.f3dPalette, "Grayscale", 1320, 1575},
                       {dialog.optFS, dialog.f3dDither, "Floyd-Seinberg", 360, 1815},
                       {dialog.optOrdered, dialog.f3dDither, "Ordered", 840, 1575},
                       {dialog.optNone, dialog.f3dDither, "None", 1320, 1575}};
        for (const auto& o : options) {
            QCOMPARE(o.option->text(), QString::fromLatin1(o.caption));
            QCOMPARE(o.option->parentWidget(), o.frame);
            QVERIFY(placedAt(o.option, 120, o.top, o.width, 375));
        }
        QVERIFY(placedAt(dialog.cmdOK, 600, 2760, 2175, 495));
        QVERIFY(placedAt(dialog.cmdCancel, 3600, 2760, 2175, 495));
        // Inside the dither frame, Tab goes upward through None, Ordered and then the FS option,
        // before reaching the buttons.
        QCOMPARE(tabChain(dialog.optOptimized, 8), QStringList({"optOptimized", "optFixed", "optGrayscale", "optNone",
                                                                "optOrdered", "optFS", "cmdOK", "cmdCancel"}));
    }

    void opensOnTheControlsSettings_data()
    {
        QTest::addColumn<int>("palette");
        QTest::addColumn<int>("dither");
        QTest::addColumn<QString>("checked");
        QTest::addColumn<bool>("ditherEnabled");
        QTest::newRow("fixed, ordered") << 1 << 2 << "optFixedoptOrdered" << true;
        // Optimized disables dithering, yet the FS mark from dither type 1 still shows.
        QTest::newRow("optimized keeps its dither mark") << 0 << 1 << "optOptimizedoptFS" << false;
        QTest::newRow("grayscale, none") << 2 << 0 << "optGrayscaleoptNone" << false;
        // A value with no matching option leaves its group with nothing marked. Without a Fixed
        // mark, the dither group stays disabled.
        QTest::newRow("unknown palette") << 5 << 2 << "optOrdered" << false;
        QTest::newRow("no reduction yet") << -1 << 0 << "optNone" << false;
        QTest::newRow("unknown dither") << 1 << 9 << "optFixed" << true;
    }
    void opensOnTheControlsSettings()
    {
        QFETCH(int, palette);
        QFETCH(int, dither);
        QFETCH(QString, checked);
        QFETCH(bool, ditherEnabled);
        Pixora pixo;
        pixo.setPaletteType(palette);
        pixo.setDitherType(dither);
        frmPalette dialog(&pixo);
        QCOMPARE(checkedName({dialog.optOptimized, dialog.optFixed, dialog.optGrayscale, dialog.optFS,
                              dialog.optOrdered, dialog.optNone}),
                 checked);
        QCOMPARE(ditherGroupEnabled(dialog), ditherEnabled);
        // OK without a change writes back what is shown, and only that.
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
        // Even an unknown 5 or -1 comes back unchanged, because no option was marked to replace
        // it.
        QCOMPARE(pixo.PaletteType(), palette);
        QCOMPARE(pixo.DitherType(), dither);
    }

    void ditherGroupFollowsFixed()
    {
        Pixora pixo;
        pixo.setPaletteType(1);
        pixo.setDitherType(2);
        frmPalette dialog(&pixo);
        clickMark(dialog.optGrayscale);
        QVERIFY(!ditherGroupEnabled(dialog));
        // Disabling the group keeps its mark, so Ordered stays checked.
        QVERIFY(dialog.optOrdered->isChecked());
        clickMark(dialog.optFixed);
        QVERIFY(ditherGroupEnabled(dialog));
        clickMark(dialog.optFS);
        clickMark(dialog.optOptimized);
        QVERIFY(!ditherGroupEnabled(dialog));
        // A disabled option takes no click.
        clickMark(dialog.optNone);
        // The FS option, clicked while the group was enabled, is still the choice.
        QVERIFY(dialog.optFS->isChecked());
        clickMark(dialog.optGrayscale);
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
        QCOMPARE(pixo.PaletteType(), 2);
        // Grayscale with the FS option writes 2 and 1: the mark in the disabled group is still
        // stored.
        QCOMPARE(pixo.DitherType(), 1);
    }

    void disabledCaptionsStayLegible()
    {
        Pixora pixo;
        pixo.setPaletteType(0); // the dither group opens disabled
        frmPalette dialog(&pixo);
        QVERIFY(showActive(dialog));
        QVERIFY(!ditherGroupEnabled(dialog));
        // The classic look: dark grey text with a white shadow, where Qt's own would be grey on grey.
        const auto legible = [](QWidget* control, QRect area) {
            // Grabs only the caption area. It needs more than 10 pixels darker than grey 150 for
            // the text and more than 5 near-white pixels for its shadow.
            const auto [dark, white] = darkAndWhitePixels(control->grab(area).toImage(), 150);
            return dark > 10 && white > 5;
        };
        for (QRadioButton* option : {dialog.optFS, dialog.optOrdered, dialog.optNone}) {
            QStyleOptionButton look;
            look.initFrom(option);
            // SE_RadioButtonContents is the caption beside the mark, so the indicator's own pixels
            // are left out of the count.
            const QRect caption = option->style()->subElementRect(QStyle::SE_RadioButtonContents, &look, option);
            QVERIFY2(legible(option, caption), qPrintable(option->objectName()));
        }
        // The frame's caption, set into its top edge.
        QVERIFY(legible(dialog.f3dDither, QRect(8, 0, dialog.f3dDither->width() - 16, 12)));
    }

    void cancelWritesNothing()
    {
        Pixora pixo;
        pixo.setPaletteType(0);
        pixo.setDitherType(0);
        frmPalette dialog(&pixo);
        // These clicks change only the dialog; Cancel then leaves the control at 0 and 0.
        clickMark(dialog.optFixed);
        clickMark(dialog.optOrdered);
        QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(pixo.PaletteType(), 0);
        QCOMPARE(pixo.DitherType(), 0);
    }
};

int runPaletteDialogTests(int argc, char** argv)
{
    PaletteDialogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PaletteDialogTest.moc"
