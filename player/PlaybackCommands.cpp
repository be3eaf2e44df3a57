// frmMovraTest: the playback buttons, the File menu and the From and To boxes.
#include "frmMovraTest.h"

#include "CommonDialog.h"
#include "Desktop.h"
#include "Movra.h"
#include "NumberText.h"
#include "Panel3D.h"
#include "PlaybackButtons.h"
#include "PositionText.h"
#include "ShownCaption.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

namespace {
// Title of the message box shown when a From or To box holds no number.
const QString kMessageTitle = QStringLiteral("Lumora/Kit Demo");
}

// Runs one playback button from its table entry: an optional polling stop, the command with its
// Last Cmd caption, a refresh of the error and result panels, then the follow-up its After tag
// names.
void frmMovraTest::playbackButtonClick(const PlaybackButton& button)
{
    // Open has its own steps, including the error check that decides whether the panels are
    // cleared, so it leaves the shared path here.
    if (button.after == PlaybackButton::After::OpenSteps) {
        cmdOpenClick();
        return;
    }
    if (button.before == PlaybackButton::Before::PollingOff)
        setPolling(false);
    // The table text is in caption form, so "Open && Cue" is shown as "Open & Cue".
    const QString lastCmd = shownCaption(QLatin1String(button.lastCmdText));
    // Play names itself before it starts; every other button after its command.
    if (button.code == Movra::kPlay) {
        pnlLastCmd->setCaption(lastCmd);
        Movra1->setCommand(button.code);
    } else {
        Movra1->setCommand(button.code);
        pnlLastCmd->setCaption(lastCmd);
    }
    // A seek's display shows the control's state right after the command, so nothing may run in between.
    if (button.after != PlaybackButton::After::ShowSeekPosition)
        platform::processPendingEvents();
    // Fills the error and result panels and empties the Notify panel.
    ShowCommandResult();

    // OpenSteps has already returned above, so its case below does nothing.
    switch (button.after) {
    case PlaybackButton::After::PollingOn: setPolling(true); break;
    case PlaybackButton::After::ShowMode: pnlMode->setCaption(Movra1->Mode()); break;
    case PlaybackButton::After::EmptyStatus:
        pnlMode->setCaption(QString());
        pnlLength->setCaption(QString());
        pnlPosition->setCaption(QString());
        break;
    case PlaybackButton::After::ShowSeekPosition:
        pnlPosition->setCaption(platform::displayNumber(Movra1->Position()));
        pnlMode->setCaption(Movra1->Mode());
        break;
    // A cue shows the start position, not the current Position that a seek shows.
    case PlaybackButton::After::ShowCue:
        pnlPosition->setCaption(platform::displayNumber(Movra1->StartPosition()));
        pnlLength->setCaption(platform::displayNumber(Movra1->Length()));
        pnlMode->setCaption(Movra1->Mode());
        break;
    case PlaybackButton::After::OpenSteps: break;
    }
}

void frmMovraTest::cmdOpenClick()
{
    // Like every button but Play, the caption is set after the command.
    Movra1->setCommand(Movra::kOpen);
    pnlLastCmd->setCaption(QStringLiteral("Open"));
    platform::processPendingEvents();
    // Only the error panel is refreshed first; the result panel is set after the clearing below.
    showErrorReport();
    // A failed open leaves the panels of the media shown before.
    if (qint16(Movra1->ErrorCode()) <= 0) {
        pnlPosition->setCaption(QString());
        pnlLength->setCaption(QString());
        pnlMode->setCaption(QString());
        pnlNotify->setCaption(QString());
    }
    pnlResult->setCaption(Movra1->ReturnString());
    // Polling is switched on whatever the outcome of the open.
    setPolling(true);
}

void frmMovraTest::mnuSelFileClick()
{
    // FileName serves first as the dialog's initial pattern and, after ShowOpen returns true, as
    // the chosen path.
    cdialog->DefaultExt = QStringLiteral(".AVI");
    cdialog->FileName = QStringLiteral("*.AVI;*.MOV");
    cdialog->DialogTitle = QStringLiteral("Open Video File");
    cdialog->Filter = QStringLiteral("Video Files|*.AVI;*.MOV|(*.AVI)|*.AVI|(*.MOV)|*.MOV");
    if (!cdialog->ShowOpen())
        return;
    Movra1->setFileName(cdialog->FileName);
    lblFile->setText(cdialog->FileName);

    // The last four characters, upper-cased, pick the device: "clip.mov" selects kDeviceMov; any
    // other ending leaves the device type as it was.
    const QString extension = Movra1->FileName().right(4).toUpper();
    if (extension == QLatin1String(".AVI"))
        Movra1->setDeviceType(Movra::kDeviceAvi);
    else if (extension == QLatin1String(".MOV"))
        Movra1->setDeviceType(Movra::kDeviceMov);

    // Every status panel described the previous file, so all are emptied.
    for (Panel3D* panel : {pnlErrMsg, pnlResult, pnlNotify, pnlPosition, pnlLength, pnlMode, pnlLastCmd})
        panel->setCaption(QString());
    platform::processPendingEvents();
    // With AutoPlay on, polling starts at once so the panels follow the control, and pending
    // events run again.
    if (Movra1->AutoPlay()) {
        setPolling(true);
        platform::processPendingEvents();
    } else {
        // The file is only opened by a later Open, Open & Cue or Open & Play.
        setPolling(false);
        Movra1->setCommand(Movra::kClose);
    }
}

void frmMovraTest::mnuExitClick()
{
    // The close is sent and its events processed here because exit below skips closeEvent, which
    // would otherwise send it.
    Movra1->setCommand(Movra::kClose);
    platform::processPendingEvents();
    // Ends the program without the window's closing step: the media is closed already.
    QCoreApplication::exit(0);
}

void frmMovraTest::positionBoxLostFocus(QLineEdit* box)
{
    // One handler serves both boxes; any box other than txtPlayFrom is treated as the To box.
    const bool isFrom = box == txtPlayFrom;
    // A numeric text writes its rounded position: "12.5" gives 12, " 1d2 " gives 100.
    if (const std::optional<int> position = positionFromText(box->text())) {
        if (isFrom)
            Movra1->setFrom(*position);
        else
            Movra1->setTo(*position);
        return;
    }
    platform::messageBox(
        this, isFrom ? QStringLiteral("From Position must be numeric") : QStringLiteral("To Position must be numeric"),
        kMessageTitle, platform::MessageIcon::Critical);
    // The box is refilled with the control's current value, so its text again matches the setting.
    box->setText(QString::number(isFrom ? Movra1->From() : Movra1->To()));
}
