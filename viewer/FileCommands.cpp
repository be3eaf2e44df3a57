/*
 * Handles opening, reloading, placing, printing and quitting for the main viewer window. Open and
 * Reload both clear the image control, then load through LoadWithBusyPointer, which lets events
 * run and uses the loadsStarted_ counter to drop a load that a newer one overtook. A clean error
 * code leads to PlaceImage; a bad one leads to ReportImageError and disabled image menus.
 * PlaceImage either stretches the control over the client area or shows the picture at natural
 * size, centred when it fits. Printing asks the PrintSystem for a printer, renders the control
 * into a PDF in a temporary directory and submits that file, turning each failure into a message.
 */
#include "frmPixoDemo.h"

#include "CommonDialog.h"
#include "Desktop.h"
#include "ImageErrorMessage.h"
#include "Pixora.h"
#include "Twips.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <cmath>

// The File menu, Reload, placing a loaded picture and reporting image errors.

namespace {

const QString kOpenFilter = QStringLiteral(
    "ALL|*.*|BMP|*.bmp|DIB|*.dib|GIF|*.gif|JPEG|*.jpg;*.jif|PCX|*.pcx|PNG|*.png|RLE|*.rle|TGA|*.tga|TIFF|*.tif|"
    "WMF|*.wmf|WPG|*.wpg");

} // namespace

void frmPixoDemo::mnuOpen_Click()
{
    comQz->DialogTitle = QStringLiteral("Open Image File");
    comQz->FileName = QStringLiteral("*.*");
    comQz->Filter = kOpenFilter;
    // The control's error code, not the dialog's result, decides whether a failed or cancelled
    // dialog is reported.
    if (!comQz->ShowOpen()) {
        OpenFailed();
        return;
    }
    // The old picture is hidden and unloaded, with a refresh on each side, and pending events are
    // drained so the window repaints empty before the load starts.
    Pixo->hide();
    Pixo->Refresh();
    Pixo->setFileName(QString());
    Pixo->Refresh();
    platform::processPendingEvents();
    setWindowTitle(kCaption + QStringLiteral(" - ") + comQz->FileTitle);
    // False means a newer load or a close took over, so nothing here may touch the title, menus or
    // placement.
    if (!LoadWithBusyPointer(comQz->FileName))
        return;
    const short code = Pixo->ErrorCode();
    if (code != pixora::kImageOk) {
        setWindowTitle(kCaption);
        ReportImageError(code);
        setImageMenusEnabled(false);
        return;
    }
    setImageMenusEnabled(true);
    PlaceImage();
}

// The window stays responsive while a picture loads, so the user may Open or Reload again
// before it is done, or close the window. False when that happened: the newer load placed
// and reported its own picture (or the program is ending), and this one's result is dropped.
bool frmPixoDemo::LoadWithBusyPointer(const QString& fileName)
{
    // The counter acts as this load's ticket; any handler run by processPendingEvents that starts
    // another load raises it.
    const quint64 load = ++loadsStarted_;
    platform::setBusyPointer(true);
    platform::processPendingEvents();
    if (load == loadsStarted_)
        Pixo->setFileName(fileName);
    // A changed count here means this load was skipped or overtaken; the busy pointer is then left
    // for the newer load to clear.
    if (load != loadsStarted_)
        return false;
    platform::setBusyPointer(false);
    // A window closed during the load yields false, so the caller does not place a picture on it.
    return isVisible();
}

// Runs when the open dialog returns false and acts only if the control already holds an error
// code; otherwise the previous picture and title stay as they were.
void frmPixoDemo::OpenFailed()
{
    const short code = Pixo->ErrorCode();
    if (code == pixora::kImageOk)
        return;
    setWindowTitle(kCaption);
    ReportImageError(code);
    setImageMenusEnabled(false);
}

// Reloads from the control's own file name, so properties set before the call take effect; unlike
// Open it leaves the title alone and does not re-enable the menus on success.
void frmPixoDemo::mnuReload_Click()
{
    // Read before the name is cleared below, which would otherwise lose it.
    const QString fileName = Pixo->FileName();
    Pixo->hide();
    Pixo->Redraw();
    Pixo->setFileName(QString());
    Pixo->Redraw();
    if (!LoadWithBusyPointer(fileName))
        return;
    const short code = Pixo->ErrorCode();
    if (code != pixora::kImageOk) {
        ReportImageError(code);
        setImageMenusEnabled(false);
        return;
    }
    PlaceImage();
}

// Beeps and shows the control's message for the code; the caller decides what happens to the title
// and menus.
void frmPixoDemo::ReportImageError(short code)
{
    platform::beep();
    platform::messageBox(this, pixora::imageErrorMessage(code), QStringLiteral("Pixora Error"),
                         platform::MessageIcon::Critical);
}

void frmPixoDemo::placeTopLeftOrCentred()
{
    // Image size arrives in twips and is turned into pixels.
    const double h = Pixo->ImageHeightTwips() / platform::twipsPerPixelY();
    const double w = Pixo->ImageWidthTwips() / platform::twipsPerPixelX();
    const int clientWidth = client_->width();
    const int clientHeight = client_->height();
    // If either side is larger than the client area, the picture starts at the top-left corner so
    // its origin stays visible; otherwise it is centred, e.g. a 400×300 picture in an 800×600
    // client moves to (200, 150).
    if (float(h) > clientHeight || float(w) > clientWidth)
        Pixo->move(0, 0);
    else
        Pixo->move(int(std::lround((clientWidth - w) / 2)), int(std::lround((clientHeight - h) / 2)));
}

void frmPixoDemo::stretchOverClient()
{
    // Covers the whole client area and lets the control scale the picture to that size.
    Pixo->setGeometry(0, 0, client_->width(), client_->height());
    Pixo->setShowImage(true);
    Pixo->setSizeMode(Pixora::kSizeStretch);
}

void frmPixoDemo::PlaceImage()
{
    if (mnuFit->isChecked()) {
        stretchOverClient();
    } else {
        placeTopLeftOrCentred();
        Pixo->setShowImage(true);
        Pixo->setSizeMode(Pixora::kSizeNatural);
        // With Fit off, the control is raised above its siblings so nothing in the client area
        // covers it.
        Pixo->raise();
    }
    Pixo->show();
}

void frmPixoDemo::mnuPrint_Click()
{
    // The busy pointer is cleared before any message, so it does not linger over the box.
    platform::setBusyPointer(true);
    const QString problem = printOnChosenPrinter();
    platform::setBusyPointer(false);
    // An empty string means the printer took the job.
    if (!problem.isEmpty()) {
        platform::beep();
        platform::messageBox(this, problem, QStringLiteral("Print Error"), platform::MessageIcon::Critical);
    }
}

// Returns a message for the user, empty on success.
QString frmPixoDemo::printOnChosenPrinter()
{
    const PrinterChoice choice = printSystem_->choosePrinter();
    switch (choice.outcome) {
    case PrinterChoice::Outcome::NoPrinter:
        return QStringLiteral("No printer is installed, so the image cannot be printed.");
    case PrinterChoice::Outcome::ServiceDown:
        return QStringLiteral("The print service is not running, so the image cannot be printed.\n\n%1")
            .arg(choice.answer);
    case PrinterChoice::Outcome::Ready: break;
    }
    // The job travels as a PDF document, which every print queue takes.
    QTemporaryDir spool;
    // The directory and job.pdf are deleted when this function returns, so submit must have
    // finished reading the file by then.
    if (!spool.isValid())
        return QStringLiteral("The print job could not be prepared: %1").arg(spool.errorString());
    // Names the job after the file without its folder, falling back to the window caption when
    // nothing is loaded.
    const QString jobName = Pixo->FileName().isEmpty() ? kCaption : QFileInfo(Pixo->FileName()).fileName();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(spool.filePath(QStringLiteral("job.pdf")));
    printer.setDocName(jobName);
    // The page's origin is the corner of what the printer can print, so the picture starts there.
    printer.setPageLayout(QPageLayout(choice.pageSize, QPageLayout::Portrait, choice.printableMargins,
                                      QPageLayout::Point, choice.printableMargins));
    // Failure here means the PDF painter could not start or finish.
    if (!PrintImage(printer))
        return QStringLiteral("The print job could not be prepared.");
    const QString answer = printSystem_->submit(choice, printer.outputFileName(), jobName);
    if (!answer.isEmpty())
        return QStringLiteral("The printer \"%1\" did not take the print job.\n\n%2").arg(choice.printer, answer);
    return QString();
}

bool frmPixoDemo::PrintImage(QPrinter& printer)
{
    Pixo->setPrintLeft(0);
    Pixo->setPrintTop(0);
    // The print area is the control's on-screen size in twips, e.g. 300 pixels at 15 twips per
    // pixel gives 4500.
    Pixo->setPrintWidth(qint32(float(Pixo->width() * platform::twipsPerPixelX())));
    Pixo->setPrintHeight(qint32(float(Pixo->height() * platform::twipsPerPixelY())));
    QPainter page;
    if (!page.begin(&printer))
        return false;
    page.drawText(QPoint(0, 0), QString());
    // The control draws onto the open painter; ending the painter closes the PDF, and its result
    // is the success value.
    Pixo->setPrintDC(&page);
    return page.end();
}

void frmPixoDemo::usePrintSystem(std::unique_ptr<PrintSystem> system) { printSystem_ = std::move(system); }

// Hides the picture and repaints at once, so the window is empty before the event loop is told to
// end with status 0.
void frmPixoDemo::mnuExit_Click()
{
    Pixo->hide();
    repaint();
    QCoreApplication::exit(0);
}
