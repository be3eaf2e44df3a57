/*
 * Drives the demo window's Print menu against FakePrintSystem and checks the result by rendering
 * the submitted PDF with poppler's pdftoppm. init builds a fresh window for each test and installs
 * a new FakePrintSystem, which the window then owns. By default it offers a ready printer named
 * PDF and appends each job to the test's own vector unless told to refuse. The page checks find
 * each picture pixel as a block of dots measured from the printable corner. Other tests draw
 * straight into a QImage through the control, check the error message for each failing outcome,
 * and ask the CUPS-backed system about a scheduler that cannot be reached.
 */
#include "Desktop.h"
#include "ModalDriver.h"
#include "Pixora.h"
#include "PrintSystem.h"
#include "frmPixoDemo.h"

#include <QAction>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <cups/cups.h>
#include <utility>

namespace {

// Stands in for the desktop's print system: offers the printer it is told to and keeps every job it takes.
class FakePrintSystem : public PrintSystem {
public:
    // One submitted job: the printer name, the title, and the PDF bytes read back from the path
    // given.
    struct Job {
        QString printer, title;
        QByteArray pdf;
    };

    // What choosePrinter returns; tests change its outcome, margins, page size and answer between
    // prints.
    PrinterChoice choice;
    QString refusal; // the answer to every job; empty takes it
    // Points at the test's vector, which outlives each window and the FakePrintSystem it owns.
    std::vector<Job>* jobs;

    explicit FakePrintSystem(std::vector<Job>* jobs) : jobs(jobs)
    {
        choice.outcome = PrinterChoice::Outcome::Ready;
        choice.printer = QStringLiteral("PDF");
    }

    PrinterChoice choosePrinter() override { return choice; }

    QString submit(const PrinterChoice& printer, const QString& pdfPath, const QString& title) override
    {
        // A set refusal is returned before the file is even opened, so no job is kept.
        if (!refusal.isEmpty())
            return refusal;
        QFile file(pdfPath);
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("no document");
        jobs->push_back({printer.printer, title, file.readAll()});
        return QString();
    }
};

// Dots per inch of one picture pixel on screen; the page checks scale picture sizes by dpi / 96.
constexpr double kScreenDpi = 96;

} // namespace

class PrintTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<frmPixoDemo> window;
    std::vector<FakePrintSystem::Job> jobs;
    FakePrintSystem* printSystem = nullptr;
    QTemporaryDir dir;

    // Finds a menu entry by its object name; findChild gives null when no entry has that name.
    QAction* menu(const char* name) { return window->findChild<QAction*>(QLatin1String(name)); }

    void open(const QString& path)
    {
        // Sets up the answer for the file dialog before triggering the menu entry that shows it.
        answerNextOpenDialog(path);
        menu("mnuOpen")->trigger();
        QCOMPARE(window->findChild<Pixora*>(QStringLiteral("Pixo"))->ErrorCode(), short(pixora::kImageOk));
    }

    // The part `area` (in dots) of the page as a printer at `dpi` would put it on paper (poppler's renderer).
    QImage renderPage(const QByteArray& pdf, int dpi, QRect area)
    {
        // Each call overwrites job.pdf and page.png in the test's temporary folder.
        const QString pdfPath = dir.filePath(QStringLiteral("job.pdf"));
        QFile file(pdfPath);
        // A failed write returns a null image, whose size then fails the caller's size comparison.
        if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
            return {};
        file.close();
        const QString out = dir.filePath(QStringLiteral("page"));
        // -r sets dots per inch, and -x, -y, -W and -H crop in those dots. -singlefile writes one
        // file named by the output prefix plus .png instead of numbered pages.
        QStringList arguments{QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                              QStringLiteral("-singlefile")};
        for (const auto& [option, value] :
             {std::pair{"-x", area.x()}, {"-y", area.y()}, {"-W", area.width()}, {"-H", area.height()}})
            arguments << QLatin1String(option) << QString::number(value);
        QProcess::execute(QStringLiteral("pdftoppm"), arguments << pdfPath << out);
        return QImage(out + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    }

    SeenMessage printExpectingMessage()
    {
        SeenMessage seen;
        answerNextMessageBox(&seen);
        menu("mnuPrint")->trigger();
        return seen;
    }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QFAIL("pdftoppm (poppler-utils) is needed to look at printed pages; tools/install-deps installs it");
    }

    void init()
    {
        jobs.clear();
        // Each test gets its own window and FakePrintSystem, installed before the window is shown.
        // printSystem stays usable until cleanup destroys the window that owns it.
        window = std::make_unique<frmPixoDemo>();
        auto system = std::make_unique<FakePrintSystem>(&jobs);
        printSystem = system.get();
        window->usePrintSystem(std::move(system));
        window->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanup() { window.reset(); }

    void thePagesShowThePicturePixelForPixelFromThePrintableCorner_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QMarginsF>("margins");
        QTest::addColumn<int>("dpi");
        const QString lines = QStringLiteral(LUMORA_TESTDATA_DIR "/print/lines.png");
        const QString colours = QStringLiteral(LUMORA_TESTDATA_DIR "/images/png/pngsuite/basn2c08.png");
        // Printer resolutions at which the renderer repeats pixels rather than blending them (four dots or more
        // to a picture pixel); margins in points.
        QTest::newRow("lines, whole sheet printable") << lines << QMarginsF(0, 0, 0, 0) << 600;
        // Margins in points become dots at dpi / 72, so 18 and 36 points at 600 dpi put the corner
        // at (150, 300). A picture pixel spans 600 / 96 = 6.25 dots, exactly 4 at 384 dpi, and
        // 12.5 at 1200 dpi.
        QTest::newRow("lines, printer margins") << lines << QMarginsF(18, 36, 18, 36) << 600;
        QTest::newRow("lines, four dots a pixel") << lines << QMarginsF(12, 6, 12, 6) << 384;
        QTest::newRow("saturated colours") << colours << QMarginsF(9, 9, 9, 9) << 600;
        QTest::newRow("saturated colours at 1200 dpi") << colours << QMarginsF(0, 0, 0, 0) << 1200;
    }

    void thePagesShowThePicturePixelForPixelFromThePrintableCorner()
    {
        QFETCH(QString, picture);
        QFETCH(QMarginsF, margins);
        QFETCH(int, dpi);
        printSystem->choice.printableMargins = margins;
        printSystem->choice.pageSize = QPageSize(QPageSize::A4);
        open(picture);
        menu("mnuPrint")->trigger();
        // The busy pointer is gone again once printing returns.
        QVERIFY(!platform::busyPointerShown());
        QCOMPARE(jobs.size(), std::size_t(1));
        QCOMPARE(jobs[0].printer, QStringLiteral("PDF"));
        // The job's title is the picture's file name, without its folder.
        QCOMPARE(jobs[0].title, QFileInfo(picture).fileName());

        // The picture's on-screen size on paper, from the corner of the printable area: each picture pixel is a
        // block of dots of its exact colour. Block edges may fall a dot either way, so only their insides count.
        const QImage source = QImage(picture).convertToFormat(QImage::Format_RGB32);
        const double dotsPerPixel = dpi / kScreenDpi;
        const QPointF corner(margins.left() * dpi / 72, margins.top() * dpi / 72);
        // The rendered area extends 4 dots past the picture on each side, so the paper around it
        // can be checked too.
        const QRect area(corner.toPoint() - QPoint(4, 4),
                         (QSizeF(source.size()) * dotsPerPixel).toSize() + QSize(8, 8));
        const QImage page = renderPage(jobs[0].pdf, dpi, area);
        QCOMPARE(page.size(), area.size());
        auto dot = [&](double x, double y) {
            // Takes page coordinates in dots, floors them, and shifts them by the area's origin.
            return page.pixel(int(std::floor(x)) - area.x(), int(std::floor(y)) - area.y());
        };
        int wrong = 0;
        QString first;
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x) {
                const double left = corner.x() + x * dotsPerPixel, top = corner.y() + y * dotsPerPixel;
                // Samples start 1.5 dots inside each block and stop more than a dot short of its
                // far edge. At 6.25 dots per pixel this gives offsets of 1.5, 2.5, 3.5 and 4.5; at
                // 4 dots, only 1.5 and 2.5.
                for (double dy = 1.5; dy < dotsPerPixel - 1; ++dy)
                    for (double dx = 1.5; dx < dotsPerPixel - 1; ++dx)
                        if (dot(left + dx, top + dy) != source.pixel(x, y) && wrong++ == 0)
                            first = QStringLiteral("pixel %1,%2: %3 instead of %4")
                                        .arg(x)
                                        .arg(y)
                                        .arg(dot(left + dx, top + dy), 8, 16)
                                        .arg(source.pixel(x, y), 8, 16);
            }
        QVERIFY2(wrong == 0, qPrintable(QStringLiteral("%1 dots differ, first at %2").arg(wrong).arg(first)));
        // Nothing but paper around the picture.
        const QSizeF printed = QSizeF(source.size()) * dotsPerPixel;
        // The points two dots right of the picture's top edge and two dots below its left edge
        // must be paper.
        for (const QPointF outside :
             {corner + QPointF(printed.width() + 2, 0), corner + QPointF(0, printed.height() + 2)})
            QCOMPARE(dot(outside.x(), outside.y()), qRgb(255, 255, 255));
        // With margins, the point two dots up and left of the corner is also outside the picture.
        // With a fully printable sheet, that point would fall off the page.
        if (!margins.isNull())
            QCOMPARE(dot(corner.x() - 2, corner.y() - 2), qRgb(255, 255, 255));
    }

    void aRasterPageGetsEachPixelAsABlockOfItsOwnColour()
    {
        Pixora control;
        control.setFileName(QStringLiteral(LUMORA_TESTDATA_DIR "/print/lines.png"));
        QCOMPARE(control.ErrorCode(), short(pixora::kImageOk));
        const QImage source = control.picture().convertToFormat(QImage::Format_RGB32);
        control.resize(source.size());
        // 3 × 96 gives 288 dots per inch, stored as dots per metre on the page image.
        constexpr int kScale = 3; // a 288 dpi page
        QImage page(source.size() * kScale + QSize(10, 10), QImage::Format_RGB32);
        page.fill(Qt::white);
        page.setDotsPerMeterX(qRound(kScreenDpi * kScale / 0.0254));
        page.setDotsPerMeterY(page.dotsPerMeterX());
        control.setPrintLeft(0);
        control.setPrintTop(0);
        // Print sizes use 1440 units per inch, so one pixel at 96 dpi is 15 units: a 100-pixel
        // width becomes 1500.
        control.setPrintWidth(source.width() * 1440 / int(kScreenDpi));
        control.setPrintHeight(source.height() * 1440 / int(kScreenDpi));
        QPainter painter(&page);
        // Handing the painter to the control makes it draw the picture there; ending the painter
        // finishes the drawing before the comparison.
        control.setPrintDC(&painter);
        painter.end();
        // The expected image repeats each source pixel as a 3 × 3 block of its own colour, which
        // is what FastTransformation scaling gives.
        QCOMPARE(page.copy(QRect(QPoint(0, 0), source.size() * kScale)),
                 source.scaled(source.size() * kScale, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }

    void eachFailureIsToldInItsOwnWords()
    {
        open(QStringLiteral(LUMORA_TESTDATA_DIR "/print/lines.png"));
        struct Case {
            const char* name;
            PrinterChoice::Outcome outcome;
            QString answer, refusal;
            QStringList says;
        };
        // Each case must give its own critical message quoting its cause, and none of the three
        // may leave a job behind.
        const Case cases[] = {
            {"no printer", PrinterChoice::Outcome::NoPrinter, {}, {}, {"No printer is installed"}},
            {"service down",
             PrinterChoice::Outcome::ServiceDown,
             "Connection refused",
             {},
             {"print service is not running", "Connection refused"}},
            {"job refused",
             PrinterChoice::Outcome::Ready,
             {},
             "Destination \"PDF\" is not accepting jobs.",
             {"PDF", "did not take the print job", "Destination \"PDF\" is not accepting jobs."}},
        };
        QSet<QString> texts;
        for (const Case& c : cases) {
            printSystem->choice.outcome = c.outcome;
            printSystem->choice.answer = c.answer;
            printSystem->refusal = c.refusal;
            // A fresh spy for each case, so exactly one beep is counted per message.
            QSignalSpy beeps(&platform::desktopEvents(), &platform::DesktopEvents::beeped);
            const SeenMessage seen = printExpectingMessage();
            QVERIFY2(seen.seen, c.name);
            QCOMPARE(seen.icon, int(QMessageBox::Critical));
            QCOMPARE(seen.title, QStringLiteral("Print Error"));
            QCOMPARE(beeps.count(), 1);
            for (const QString& words : c.says)
                QVERIFY2(seen.text.contains(words), qPrintable(QStringLiteral("%1: %2").arg(c.name, seen.text)));
            QVERIFY(!platform::busyPointerShown());
            texts.insert(seen.text);
        }
        // Three distinct texts mean no two failures share a message.
        QCOMPARE(texts.size(), 3);
        QVERIFY(jobs.empty());
    }

    void theDesktopPrintSystemTellsWhenItsServiceIsDown()
    {
        // A server socket where no scheduler listens, set through libcups' own call: the library keeps the server
        // it looked up first (Qt's print support asks it early), so CUPS_SERVER set now would be ignored and the
        // machine's own print service would answer.
        const QByteArray deadSocket = dir.filePath(QStringLiteral("no-scheduler.sock")).toLocal8Bit();
        cupsSetServer(deadSocket.constData());
        const PrinterChoice choice = makeCupsPrintSystem()->choosePrinter();
        // Passing nullptr returns libcups to its default server lookup for anything that follows
        // in this process.
        cupsSetServer(nullptr);
        QCOMPARE(int(choice.outcome), int(PrinterChoice::Outcome::ServiceDown));
        // The answer quotes the server that was tried, so it starts with the socket's path.
        QVERIFY2(choice.answer.startsWith(QString::fromLocal8Bit(deadSocket)), qPrintable(choice.answer));
    }
};

// QTEST_MAIN supplies this program's own main and its application object.
QTEST_MAIN(PrintTest)
#include "PrintTest.moc"
