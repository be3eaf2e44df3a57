/*
 * Qt Test suite that drives the Pixora demo window through its menu actions, found by object name,
 * and checks the caption, which menus are enabled, where the picture sits, the status-panel
 * read-out, error boxes and beeps. init() builds a fresh maximized window and waits for its layout
 * before every test, and cleanup() destroys it, so no window state carries from one test to the
 * next. Test pictures are written into one temporary directory that lives as long as the test
 * object. Each open, message box or dialog is answered by a helper that is armed before the menu
 * action is triggered, so every test runs without user input.
 */
#include "frmPixoDemo.h"
#include "Desktop.h"
#include "FirstViewSpy.h"
#include "LargePictureFiles.h"
#include "ModalDriver.h"
#include "Panel3D.h"
#include "Pixora.h"
#include "Placement.h"
#include "Twips.h"
#include "frmAbout.h"
#include "frmBevel.h"
#include "frmCancel.h"
#include "frmCrop.h"
#include "frmInfo.h"
#include "frmPalette.h"
#include "frmRotate.h"
#include "frmSelectEffect.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class frmPixoDemoTest : public QObject {
    Q_OBJECT

private:
    // Recreated by init() and reset by cleanup(), so each test starts from a newly built window.
    std::unique_ptr<frmPixoDemo> window;
    // Shared by all tests; files written by one test stay until the test object is destroyed, so a
    // name reused in a loop is simply overwritten.
    QTemporaryDir dir;

    // Searches the whole object tree under the window by object name; findChild returns nullptr
    // when nothing matches, so the helpers below need the name to exist.
    template <typename T> T* child(const char* name) { return window->findChild<T*>(QLatin1String(name)); }
    QAction* menu(const char* name) { return child<QAction>(name); }
    // "Pixo" is the control that shows opened files, as opposed to "Pixo1", the background that
    // fills the client area.
    Pixora* pixo() { return child<Pixora>("Pixo"); }
    QWidget* client() { return window->centralWidget(); }
    QString label(const char* name) { return child<QLabel>(name)->text(); }

    // A picture of the given size: red column 0, the rest green, a blue pixel at (1, 0).
    QString makePicture(const QString& name, QSize size)
    {
        // Needs a width of at least 2 for the blue pixel. For 4 x 3 the blue pixel starts at (1,
        // 0); a vertical flip moves it to (1, 2) and a mirror then moves it to (2, 2), which is
        // what the flip test traces.
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(0, 255, 0));
        for (int y = 0; y < size.height(); ++y)
            image.setPixel(0, y, qRgb(255, 0, 0));
        image.setPixel(1, 0, qRgb(0, 0, 255));
        // save() picks the format from the suffix, so "b.bmp" and "c.BMP" come out as BMP files
        // and the rest as PNG.
        const QString path = dir.filePath(name);
        image.save(path);
        return path;
    }

    void open(const QString& path)
    {
        // The answer is armed before the trigger because the open dialog appears while the menu
        // command is running; an empty path is used as a cancelled dialog.
        answerNextOpenDialog(path);
        menu("mnuOpen")->trigger();
    }

    SeenMessage openExpectingError(const QString& path)
    {
        SeenMessage seen;
        // Armed before open() for the same reason; seen records whether a box came up and its
        // title, text and icon.
        answerNextMessageBox(&seen);
        open(path);
        return seen;
    }

private slots:
    void init()
    {
        // showMaximized makes the client area as large as the screen allows, which the placement
        // tests compare against.
        window = std::make_unique<frmPixoDemo>();
        window->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Waiting for the background to be visible and as wide as the client area ensures the
        // first layout is finished before a test measures anything.
        QTRY_VERIFY(child<Pixora>("Pixo1")->isVisible());
        QTRY_COMPARE(child<Pixora>("Pixo1")->width(), client()->width());
    }

    void cleanup() { window.reset(); }

    void startsWithTitleMenusAndStatusPanel()
    {
        // Checks the state before any file is opened: only the File, Effects, About and Info items
        // are usable.
        QCOMPARE(window->windowTitle(), QStringLiteral("Lumora Professional Pixora Control Demo"));
        QVERIFY(window->isMaximized());
        QStringList bar;
        for (QAction* item : window->menuBar()->actions())
            bar << item->text();
        QCOMPARE(bar, QStringList({"&File", "&Reload", "&Options", "&Effects...", "&About...", "&Info..."}));
        QVERIFY(!menu("mnuReload")->isEnabled());
        QVERIFY(!child<QMenu>("mnuOptions")->menuAction()->isEnabled());
        QStringList file;
        for (QAction* item : child<QMenu>("mnuFile")->actions())
            file << (item->isSeparator() ? QStringLiteral("-") : item->text());
        QCOMPARE(file, QStringList({"&Open...", "&Print", "-", "E&xit"}));
        QStringList options;
        for (QAction* item : child<QMenu>("mnuOptions")->actions())
            options << item->text();
        QCOMPARE(options, QStringList({"&Flip", "&Reverse", "Rotate", "&Crop", "&Palette", "Change &Border...",
                                       "&Set Effect Cancel Mode...", "Fit Image to &Window"}));

        auto* panel = child<Panel3D>("Panel3D1");
        // The panel's size is given in twips, 9600 x 420, and converted to pixels; it is anchored
        // to the bottom edge of the client area.
        QCOMPARE(panel->size(), platform::twipsSize(9600, 420));
        QCOMPARE(panel->pos(), QPoint(0, client()->height() - panel->height()));
        for (const char* name : {"lblXPos", "lblYPos", "lblRedVal", "lblGreenVal", "lblBlueVal"}) {
            // Before any pointer movement the read-out labels hold a bare "0"; once the pointer
            // moves they are formatted differently, as readOutFollowsThePointer shows.
            QCOMPARE(label(name), QStringLiteral("0"));
            QCOMPARE(child<QLabel>(name)->palette().color(QPalette::WindowText), QColor(Qt::blue));
        }
        QCOMPARE(label("lblX"), QStringLiteral("X:"));
        QCOMPARE(label("lblBlue"), QStringLiteral("Blue:"));
    }

    void backgroundIsGraniteFillingTheClientAbovePanel()
    {
        auto* background = child<Pixora>("Pixo1");
        // The background's own picture must load without error when the window starts.
        QCOMPARE(background->ErrorCode(), short(pixora::kImageOk));
        QVERIFY(!background->picture().isNull());
        QCOMPARE(background->geometry(),
                 QRect(0, 0, client()->width(), client()->height() - child<Panel3D>("Panel3D1")->height()));
    }

    void openCentresPictureAndNamesFile()
    {
        const QString path = makePicture("small.png", QSize(40, 30));
        open(path);
        QCOMPARE(window->windowTitle(), QStringLiteral("Lumora Professional Pixora Control Demo - small.png"));
        QVERIFY(menu("mnuReload")->isEnabled());
        QVERIFY(child<QMenu>("mnuOptions")->menuAction()->isEnabled());
        QVERIFY(pixo()->isVisible());
        QCOMPARE(pixo()->size(), QSize(40, 30));
        // Centring uses integer division; in a 1000 x 700 client area a 40 x 30 picture goes to
        // (480, 335).
        QCOMPARE(pixo()->pos(), QPoint((client()->width() - 40) / 2, (client()->height() - 30) / 2));
        // The busy pointer must be gone once open() returns.
        QVERIFY(!platform::busyPointerShown());
    }

    void largePictureStartsTopLeftAndFitFillsClient()
    {
        // Five pixels wider than the client area, so the picture cannot be centred and starts at
        // (0, 0) instead of a negative offset.
        const QString path = makePicture("large.png", client()->size() + QSize(5, 0));
        open(path);
        QCOMPARE(pixo()->pos(), QPoint(0, 0));
        // The first trigger checks Fit and switches to stretch mode, filling the client area; the
        // second trigger returns to natural mode at the picture's own size.
        menu("mnuFit")->trigger();
        QVERIFY(menu("mnuFit")->isChecked());
        QCOMPARE(pixo()->geometry(), client()->rect());
        QCOMPARE(pixo()->SizeMode(), int(Pixora::kSizeStretch));
        menu("mnuFit")->trigger();
        QCOMPARE(pixo()->SizeMode(), int(Pixora::kSizeNatural));
        QCOMPARE(pixo()->size(), client()->size() + QSize(5, 0));
    }

    void pictureExactlyClientSizedIsCentredAtOrigin()
    {
        // With equal sizes the centring offset is (w - w) / 2 = 0 on both axes.
        open(makePicture("exact.png", client()->size()));
        QCOMPARE(pixo()->pos(), QPoint(0, 0));
    }

    void flipAndReverseReloadWithTheSetting()
    {
        open(makePicture("flip.png", QSize(4, 3)));
        QCOMPARE(pixo()->picture().pixel(1, 0), qRgb(0, 0, 255));
        // Each toggle reloads the picture with the new setting, so the blue pixel's position shows
        // the state: (1, 2) after flip, (2, 2) after flip and mirror, and (1, 0) again after both
        // are turned off.
        menu("mnuFlip")->trigger();
        QVERIFY(pixo()->Flip());
        QCOMPARE(pixo()->picture().pixel(1, 2), qRgb(0, 0, 255));
        menu("mnuReverse")->trigger();
        QVERIFY(pixo()->Reverse());
        QCOMPARE(pixo()->picture().pixel(2, 2), qRgb(0, 0, 255));
        menu("mnuFlip")->trigger();
        menu("mnuReverse")->trigger();
        QVERIFY(!pixo()->Flip() && !pixo()->Reverse());
        QVERIFY(!menu("mnuFlip")->isChecked());
        QCOMPARE(pixo()->picture().pixel(1, 0), qRgb(0, 0, 255));
    }

    void brokenFileBeepsAndReportsError()
    {
        // Counts beeps through the desktop event signal; exactly one is expected for each failed
        // open.
        QSignalSpy beeps(&platform::desktopEvents(), &platform::DesktopEvents::beeped);
        const QString path = dir.filePath("broken.png");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A valid PNG signature followed by garbage; either error text is accepted, because the
        // decoder may reject the file as unreadable or as an unknown type.
        file.write("\x89PNG\r\n\x1a\n truncated");
        file.close();
        const SeenMessage seen = openExpectingError(path);
        QVERIFY(seen.seen);
        QCOMPARE(seen.title, QStringLiteral("Pixora Error"));
        QCOMPARE(seen.icon, int(QMessageBox::Critical));
        QVERIFY2(seen.text == QStringLiteral("Cannot read the image file.") ||
                     seen.text == QStringLiteral("The image file type is unknown."),
                 qPrintable(seen.text));
        QCOMPARE(beeps.count(), 1);
        // A failed open resets the caption to the bare title, disables Reload and hides the
        // control.
        QCOMPARE(window->windowTitle(), QStringLiteral("Lumora Professional Pixora Control Demo"));
        QVERIFY(!menu("mnuReload")->isEnabled());
        QVERIFY(!pixo()->isVisible());

        // A good file opens normally after a failure.
        open(makePicture("after.png", QSize(8, 8)));
        QVERIFY(pixo()->isVisible());
        QVERIFY(menu("mnuReload")->isEnabled());
    }

    // The first rows of a large picture are on screen while it loads; when the file then proves broken, the
    // error follows exactly as for any broken file, and nothing of the rows stays.
    void firstRowsOfABrokenFileGiveWayToTheError()
    {
        const QString whole = dir.filePath("whole.png");
        // A 3000 x 2000 PNG is cut in half, so its header and first rows are intact but the file
        // ends too early.
        QVERIFY(writeLargePng(whole, 3000, 2000));
        QFile wholeFile(whole);
        QVERIFY(wholeFile.open(QIODevice::ReadOnly));
        const QByteArray firstHalf = wholeFile.read(wholeFile.size() / 2);
        const QString path = dir.filePath("cut.png");
        QFile cut(path);
        QVERIFY(cut.open(QIODevice::WriteOnly));
        cut.write(firstHalf);
        cut.close();

        int firstViewsShown = 0;
        // The spy counts first-rows views as they appear; it is installed on the whole application
        // only for the duration of the open.
        FirstViewSpy spy(&firstViewsShown);
        qApp->installEventFilter(&spy);
        QSignalSpy beeps(&platform::desktopEvents(), &platform::DesktopEvents::beeped);
        const SeenMessage seen = openExpectingError(path);
        qApp->removeEventFilter(&spy);

        // Exactly one first-rows view must have shown before the error.
        QCOMPARE(firstViewsShown, 1);
        QVERIFY(seen.seen);
        QCOMPARE(seen.title, QStringLiteral("Pixora Error"));
        QCOMPARE(seen.text, QStringLiteral("Cannot read the image file."));
        QCOMPARE(beeps.count(), 1);
        QCOMPARE(window->windowTitle(), QStringLiteral("Lumora Professional Pixora Control Demo"));
        QVERIFY(!menu("mnuReload")->isEnabled());
        QVERIFY(!pixo()->isVisible());
        // After the error, no first-rows view may remain anywhere under the client area.
        for (const QWidget* shown : client()->findChildren<QWidget*>())
            QVERIFY(!shown->inherits("FirstRowsView"));
    }

    void cancellingOpenChangesNothingUnlessAnErrorIsPending()
    {
        open(makePicture("kept.png", QSize(8, 8)));
        const QString title = window->windowTitle();
        // Cancelling after a good open leaves the caption and the picture as they were.
        open(QString());
        QCOMPARE(window->windowTitle(), title);
        QVERIFY(pixo()->isVisible());

        const QString path = dir.filePath("garbage.png");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture at all");
        file.close();
        QVERIFY(openExpectingError(path).seen);
        // The control still holds the failed load's error, so cancelling reports it again.
        SeenMessage again;
        answerNextMessageBox(&again);
        // This time the failed load's error is still held by the control, so cancelling brings up
        // the error box again and the caption stays bare.
        open(QString());
        QVERIFY(again.seen);
        QCOMPARE(window->windowTitle(), QStringLiteral("Lumora Professional Pixora Control Demo"));
    }

    void everyControlShowsWholeInRoomOfItsOwn()
    {
        Pixora* control = pixo();
        // Every dialog gets the window as parent but is owned by the vector, which deletes them
        // when the test ends and before cleanup() deletes the window.
        std::vector<std::unique_ptr<QWidget>> dialogs;
        dialogs.emplace_back(new frmRotate(control, window.get()));
        dialogs.emplace_back(new frmCrop(control, window.get()));
        dialogs.emplace_back(new frmPalette(control, window.get()));
        dialogs.emplace_back(new frmCancel(control, window.get()));
        dialogs.emplace_back(new frmBevel(window.get()));
        dialogs.emplace_back(new frmSelectEffect(EffectSettings, EffectDialogVariant::Viewer, window.get()));
        dialogs.emplace_back(new frmAbout(window.get()));
        dialogs.emplace_back(new frmInfo(window.get()));
        // An empty list from layoutFaults passes; any entries are joined, one per line, into the
        // failure message.
        const QStringList faults = layoutFaults(window.get(), dialogs);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void missingFileTypedIntoOpenIsReportedByTheControl()
    {
        open(makePicture("first.png", QSize(8, 8)));
        QSignalSpy beeps(&platform::desktopEvents(), &platform::DesktopEvents::beeped);
        // The dialog hands the typed name on instead of refusing it with a box of its own.
        const SeenMessage seen = openExpectingError(dir.filePath("no such picture.bmp"));
        QVERIFY(seen.seen);
        QCOMPARE(seen.title, QStringLiteral("Pixora Error"));
        QCOMPARE(seen.text, QStringLiteral("Cannot find the image file."));
        QCOMPARE(seen.icon, int(QMessageBox::Critical));
        // The missing-file error beeps once, just like a broken file.
        QCOMPARE(beeps.count(), 1);
        QCOMPARE(window->windowTitle(), QStringLiteral("Lumora Professional Pixora Control Demo"));
        QVERIFY(!menu("mnuReload")->isEnabled());
        QVERIFY(!child<QMenu>("mnuOptions")->menuAction()->isEnabled());
        QVERIFY(!pixo()->isVisible());
    }

    void aSecondOpenSupersedesALoadStillRunning()
    {
        // Big enough to take a while to load: 8192 x 8192, one colour.
        QImage big(8192, 8192, QImage::Format_Indexed8);
        big.setColorTable({qRgb(90, 90, 90)});
        big.fill(0);
        const QString slow = dir.filePath(QStringLiteral("slow.bmp"));
        QVERIFY(big.save(slow));
        // Releases the image's memory before the slow load starts.
        big = QImage();
        const QString quick = makePicture("quick.png", QSize(40, 30));

        // While the slow picture loads (the window goes on handling input), the user opens another.
        bool openedWhileLoading = false;
        QTimer whileLoading;
        whileLoading.setInterval(0);
        connect(&whileLoading, &QTimer::timeout, [&] {
            // A zero-interval timer fires whenever the event loop is idle; it acts only while the
            // busy pointer is shown and the control is loading the slow file, that is, during the
            // slow load.
            if (!platform::busyPointerShown() || pixo()->FileName() != slow)
                return;
            // Stopping first makes sure the second open happens only once, even though it runs an
            // event loop of its own.
            whileLoading.stop();
            openedWhileLoading = true;
            open(quick);
        });
        // No error box may come from either load; one that did is closed so the test goes on.
        bool errorShown = false;
        QTimer boxWatch;
        connect(&boxWatch, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // File dialogs are skipped because open() answers them itself; any other modal counts
            // as an error box and is closed so that neither load blocks.
            if (modal && !qobject_cast<QFileDialog*>(modal)) {
                errorShown = true;
                modal->close();
            }
        });
        boxWatch.start(20);
        whileLoading.start();
        // Returns only after both loads have ended; the quick picture must then be the one shown,
        // with no error pending.
        open(slow);
        boxWatch.stop();

        QVERIFY(openedWhileLoading);
        QVERIFY(!errorShown);
        QCOMPARE(pixo()->FileName(), quick);
        QCOMPARE(pixo()->ErrorCode(), short(pixora::kImageOk));
        QCOMPARE(pixo()->size(), QSize(40, 30));
        QVERIFY(pixo()->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Lumora Professional Pixora Control Demo - quick.png"));
        QVERIFY(!platform::busyPointerShown());
    }

    void openDialogStartsWithAllFilesAndKeepsTheChosenType()
    {
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("types")));
        makePicture("types/a.png", QSize(4, 4));
        const QString bmp = makePicture("types/b.bmp", QSize(4, 4));
        makePicture("types/c.BMP", QSize(4, 4));
        // Opening a.png first puts the dialog in the "types" folder.
        open(dir.filePath("types/a.png"));

        QString startText;
        QStringList afterPattern, afterType;
        bool stillOpen = false;
        answerNextModal(
            [&](QWidget* modal) {
                auto* dialog = static_cast<QFileDialog*>(modal);
                // The name box must start with "*.*", which lists every file.
                startText = nameBoxText(dialog);
                // A pattern in the name box filters the list; the dialog stays open.
                typeIntoNameBox(dialog, QStringLiteral("*.bmp"));
                stillOpen = dialog->isVisible();
                afterPattern = namesListed(dialog);
                // The PNG type lists only a.png; the BMP type is then chosen before b.bmp is
                // typed, and that type must be kept for the next opening.
                dialog->selectNameFilter(QStringLiteral("PNG (*.png *.PNG)"));
                afterType = namesListed(dialog);
                dialog->selectNameFilter(QStringLiteral("BMP (*.bmp *.BMP)"));
                typeIntoNameBox(dialog, QStringLiteral("b.bmp"));
            },
            "QFileDialog");
        menu("mnuOpen")->trigger();
        QCOMPARE(startText, QStringLiteral("*.*"));
        QVERIFY(stillOpen);
        QCOMPARE(afterPattern, QStringList({"b.bmp", "c.BMP"}));
        QCOMPARE(afterType, QStringList({"a.png"}));
        QCOMPARE(pixo()->FileName(), bmp);

        // The next opening starts in the same folder with the same file type.
        QString kept;
        QString folder;
        answerNextModal(
            [&](QWidget* modal) {
                auto* dialog = static_cast<QFileDialog*>(modal);
                kept = dialog->selectedNameFilter();
                folder = dialog->directory().absolutePath();
                // Rejecting only reads the dialog's starting state and leaves the picture
                // unchanged.
                dialog->reject();
            },
            "QFileDialog");
        menu("mnuOpen")->trigger();
        QCOMPARE(kept, QStringLiteral("BMP (*.bmp *.BMP)"));
        QCOMPARE(folder, QFileInfo(bmp).absolutePath());
    }

    void reloadAfterDeletionKeepsCaptionAndReportsMissingFile()
    {
        const QString path = makePicture("gone.png", QSize(8, 8));
        open(path);
        // Deleting the file after a good open makes Reload fail with "not found"; unlike a failed
        // open, the caption keeps the file name.
        QFile::remove(path);
        SeenMessage seen;
        answerNextMessageBox(&seen);
        menu("mnuReload")->trigger();
        QCOMPARE(seen.text, QStringLiteral("Cannot find the image file."));
        QCOMPARE(window->windowTitle(), QStringLiteral("Lumora Professional Pixora Control Demo - gone.png"));
        QVERIFY(!menu("mnuReload")->isEnabled());
        QVERIFY(!pixo()->isVisible());
    }

    void readOutFollowsThePointer()
    {
        open(makePicture("readout.png", QSize(20, 20)));
        // At (0, 12) the pointer is over the red column; positions are shown with a leading space,
        // as in " 0", and colour values as three zero-padded digits, as in "000".
        QTest::mouseMove(pixo(), QPoint(0, 12));
        QTRY_COMPARE(label("lblXPos"), QStringLiteral(" 0"));
        QCOMPARE(label("lblYPos"), QStringLiteral(" 12"));
        QCOMPARE(label("lblRedVal"), QStringLiteral("255"));
        QCOMPARE(label("lblGreenVal"), QStringLiteral("000"));
        QCOMPARE(label("lblBlueVal"), QStringLiteral("000"));
        // (1, 0) is the single blue pixel.
        QTest::mouseMove(pixo(), QPoint(1, 0));
        QTRY_COMPARE(label("lblXPos"), QStringLiteral(" 1"));
        QCOMPARE(label("lblBlueVal"), QStringLiteral("255"));
        QCOMPARE(label("lblRedVal"), QStringLiteral("000"));
    }

    void printPutsThePictureOnThePage()
    {
        open(makePicture("print.png", QSize(64, 48)));
        // PDF output stands in for a physical printer; finding an image object in the file shows
        // the picture reached the page.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = dir.filePath("page.pdf");
        printer.setOutputFileName(pdf);
        window->PrintImage(printer);
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        QVERIFY(bytes.contains("/Subtype /Image"));
        QVERIFY(!platform::busyPointerShown());
        // Printed at the size it has on screen: 64 x 48 pixels in twips.
        QCOMPARE(pixo()->PrintWidth(), qint32(64 * platform::twipsPerPixelX()));
        QCOMPARE(pixo()->PrintHeight(), qint32(48 * platform::twipsPerPixelY()));
    }

    void dialogCommandsReloadOnlyWhereTheyShould()
    {
        open(makePicture("dialogs.png", QSize(16, 16)));
        struct Case {
            const char* menuItem;
            const char* dialogClass;
            bool reloads;
        };
        // Each row names the menu item, the dialog class expected to open and whether closing it
        // reloads the picture.
        const Case cases[] = {
            {"mnuRotate", "frmRotate", true},
            {"mnuCrop", "frmCrop", true},
            {"mnuPalette", "frmPalette", true},
            {"mnuCancel", "frmCancel", false},
        };
        for (const Case& c : cases) {
            // A reload replaces the QImage, which gives it a new cacheKey; an unchanged key means
            // no reload took place.
            const qint64 before = pixo()->picture().cacheKey();
            QString opened;
            // Without a class name the next modal of any kind is answered, and its class is
            // recorded for the comparison.
            answerNextModal([&opened](QWidget* modal) {
                opened = QString::fromLatin1(modal->metaObject()->className());
                modal->close();
            });
            menu(c.menuItem)->trigger();
            QCOMPARE(opened, QString::fromLatin1(c.dialogClass));
            QCOMPARE(pixo()->picture().cacheKey() != before, c.reloads);
            QVERIFY(pixo()->isVisible());
        }
    }

    void borderWritesBackAndPlacesAgainWithoutReloading()
    {
        open(makePicture("border.png", QSize(30, 20)));
        const qint64 loaded = pixo()->picture().cacheKey();
        // The width is set before the border dialog opens; closing it must write 5 back and place
        // the picture again, so 30 x 20 grows by 5 on each side to 40 x 30 and is centred anew,
        // all with the same cacheKey.
        pixo()->setBorderWidth(5);
        answerNextModal([](QWidget* modal) { modal->close(); }, "frmBevel");
        menu("mnuBorder")->trigger();
        QCOMPARE(pixo()->BorderWidth(), 5);
        QCOMPARE(pixo()->picture().cacheKey(), loaded);
        QCOMPARE(pixo()->size(), QSize(40, 30));
        QCOMPARE(pixo()->pos(), QPoint((client()->width() - 40) / 2, (client()->height() - 30) / 2));
        QVERIFY(pixo()->isVisible());
    }

    void effectsDialogRoundTripsTheSettings()
    {
        // Closing the effects dialog must write back exactly the values it was shown.
        pixo()->setMainEffect(42);
        pixo()->setWandColor(0x123456);
        pixo()->setEffectsEnabled(true);
        answerNextModal([](QWidget* modal) { modal->close(); }, "frmSelectEffect");
        menu("mnuEffects")->trigger();
        QCOMPARE(pixo()->MainEffect(), 42);
        QCOMPARE(pixo()->WandColor(), qint32(0x123456));
        QVERIFY(pixo()->EffectsEnabled());
        QVERIFY(!platform::busyPointerShown());
    }

    void aboutAndInfoHideThePictureWhileOpen()
    {
        for (const char* item : {"mnuAbout", "mnuInfo"}) {
            // Each item gets a fresh open, so the picture is visible when the dialog comes up.
            open(makePicture("about.png", QSize(8, 8)));
            bool hiddenWhileOpen = false;
            answerNextModal([&](QWidget* modal) {
                // Checked from inside the dialog: the picture must be hidden while the dialog is
                // shown and visible again after it ends.
                hiddenWhileOpen = !pixo()->isVisible();
                modal->close();
                QMetaObject::invokeMethod(modal, "accept");
            });
            menu(item)->trigger();
            QVERIFY2(hiddenWhileOpen, item);
            QVERIFY2(pixo()->isVisible(), item);
        }
    }

    void openingWithEffectsAnimatesAndTheCancelKeyEndsIt()
    {
        // A 200 ms delay keeps the opening effect running after open() returns; cancel mode 1 ends
        // it with Escape, while Space leaves it running.
        pixo()->setEffectsEnabled(true);
        pixo()->setMainEffect(1);
        pixo()->setMainGrain(1);
        pixo()->setMainDelay(200);
        pixo()->setCancelMode(1);
        open(makePicture("effect.png", QSize(60, 40)));
        QVERIFY(pixo()->effectRunning());
        QTest::keyClick(window.get(), Qt::Key_Space); // not the cancel key
        QVERIFY(pixo()->effectRunning());
        QTest::keyClick(window.get(), Qt::Key_Escape);
        QVERIFY(!pixo()->effectRunning());
    }

    void layoutFollowsOnlyAtTheNextActivation()
    {
        // Leaving the maximized state resizes the client area, yet the background keeps its old
        // width until the window is activated again.
        window->showNormal();
        QTRY_VERIFY(!window->isMaximized());
        QTest::qWait(20);
        auto* background = child<Pixora>("Pixo1");
        QVERIFY(background->width() != client()->width()); // a resize alone lays nothing out
        // Closing the Info dialog hands activation back to the main window, which then lays out
        // the background and the panel for the new size.
        answerNextModal([](QWidget* modal) { QMetaObject::invokeMethod(modal, "accept"); }, "frmInfo");
        menu("mnuInfo")->trigger();
        QTRY_COMPARE(background->width(), client()->width());
        QCOMPARE(child<Panel3D>("Panel3D1")->y(), client()->height() - child<Panel3D>("Panel3D1")->height());
    }

    void closingHidesThePicture()
    {
        open(makePicture("close.png", QSize(8, 8)));
        Pixora* image = pixo();
        QVERIFY(image->isVisible());
        // Closing the main window hides the picture control as well.
        window->close();
        QVERIFY(!image->isVisible());
    }
};

// QTEST_MAIN builds the application and runs every private slot as a test; including the moc file
// is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(frmPixoDemoTest)
#include "frmPixoDemoTest.moc"
