// frmMovraTest: start-up, activation, polling, the status panels and closing.
#include "frmMovraTest.h"

#include "BarScales.h"
#include "Check3D.h"
#include "LogoPicturePath.h"
#include "Movra.h"
#include "NumberText.h"
#include "Panel3D.h"
#include "WindowHelpers.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

// Runs once from the constructor after every widget exists: sizes and centres the window, sets the
// logo path, and loads the bars and the effects box from the control.
void frmMovraTest::startUp()
{
    SizeAndCentreForm(*this);
    // The folder path is not simplified, so the logo path keeps its "/../.." parts.
    LogoPicturePath = MediaFolderPath() + QStringLiteral("/LUMRA.BMP");
    // Moving a bar runs its change handling only when the position actually changes, which writes the
    // rounded value back into the control.
    hsbWaveVolume->setValue(volumeBarPosition(Movra1->WaveVolume()));
    hsbSpeed->setValue(speedBarPosition(Movra1->Speed()));
    chkQzEnabled->setValue(Movra1->EffectsEnabled());
    const QString fileName = Movra1->FileName();
    lblFile->setText(fileName.isEmpty() ? QStringLiteral("Select a file from the File menu.") : fileName);
    pnlErrMsg->setCaption(QString());
}

// Activation work runs on the first activation and afterwards only when another of the program's
// windows was active in between; returning from another program does not repeat it.
bool frmMovraTest::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        const bool returnFromOwnWindow = !activatedBefore_ || ownWindowWasActive_;
        activatedBefore_ = true;
        ownWindowWasActive_ = false;
        if (returnFromOwnWindow)
            activate();
    }
    return QMainWindow::event(event);
}

void frmMovraTest::activate()
{
    // repaint draws at once rather than scheduling, so these widgets are drawn before the check
    // boxes are set below.
    for (QPushButton* button : std::as_const(playbackButtons_))
        button->repaint();
    txtMCI->repaint();
    hsbSpeed->repaint();

    // Setting a box's state raises no click, so the control's settings stay as they are.
    ck3Notify->setValue(Movra1->Notify());
    ck3Visible->setValue(!Movra1->isHidden());
    ck3Repeat->setValue(Movra1->Repeat());
    ck3AutoPlay->setValue(Movra1->AutoPlay());
    ck3Sound->setValue(!Movra1->Mute());

    // Polling restarts when playback may be under way: AutoPlay is on, or the last command was
    // Open & Play.
    if (Movra1->AutoPlay() || Movra1->Command() == Movra::kOpenPlay)
        setPolling(true);
}

// Timer1 ticks every kPollIntervalMs while on; start on a running timer restarts it.
void frmMovraTest::setPolling(bool on)
{
    if (on)
        Timer1->start();
    else
        Timer1->stop();
}

// Also called directly by timeFormatClick; a mode of "stopped" ends polling, so a finished
// playback leaves its last values shown.
void frmMovraTest::Timer1Tick()
{
    pnlPosition->setCaption(platform::displayNumber(Movra1->Position()));
    pnlLength->setCaption(platform::displayNumber(Movra1->Length()));
    pnlMode->setCaption(Movra1->Mode());
    if (pnlMode->Caption() == QLatin1String("stopped"))
        setPolling(false);
}

void frmMovraTest::showErrorReport()
{
    // The code is read as signed 16 bits: a raw 65535 becomes -1 and is shown as OK.
    const auto errorCode = qint16(Movra1->ErrorCode());
    if (errorCode > 0)
        pnlErrMsg->setCaption(platform::displayNumber(errorCode) + QStringLiteral(" - ") + Movra1->ErrorMessage());
    else
        pnlErrMsg->setCaption(QStringLiteral("OK"));
}

void frmMovraTest::ShowCommandResult()
{
    showErrorReport();
    pnlResult->setCaption(Movra1->ReturnString());
    pnlNotify->setCaption(QString());
}

// Handles the control's CommandDone signal; a notify value outside the four known ones leaves the
// Notify panel as it was.
void frmMovraTest::Movra1CommandDone()
{
    pnlMode->setCaption(Movra1->Mode());
    pnlPosition->setCaption(platform::displayNumber(Movra1->Position()));
    switch (qint16(Movra1->NotifyValue())) {
    case Movra::kNotifySuccessful: pnlNotify->setCaption(QStringLiteral("(Successful)")); break;
    case Movra::kNotifySuperseded: pnlNotify->setCaption(QStringLiteral("(Superceded)")); break;
    case Movra::kNotifyAborted: pnlNotify->setCaption(QStringLiteral("(Aborted)")); break;
    case Movra::kNotifyFailed: pnlNotify->setCaption(QStringLiteral("(Failed)")); break;
    default: break;
    }
}

// The media is closed before the window goes, and the close is always accepted.
void frmMovraTest::closeEvent(QCloseEvent* event)
{
    Movra1->setCommand(Movra::kClose);
    event->accept();
}
