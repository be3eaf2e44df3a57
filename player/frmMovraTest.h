#pragma once
#include <QList>
#include <QMainWindow>

class Check3D;
class CommonDialog;
class Movra;
class Option3D;
class Panel3D;
class QLabel;
class QLineEdit;
class QKeyEvent;
class QPushButton;
class QScrollBar;
class QTimer;
struct PlaybackButton;

// The video player's main window. It keeps no media state of its own: it drives the video control Movra1
// with commands and settings and shows what the control reports, polling it ten times a second while media
// plays. Controls carry their names as object names.
class frmMovraTest : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMovraTest(QWidget* parent = nullptr);
    ~frmMovraTest() override;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building the window.
    void buildStatusArea(QWidget* client);
    void buildCommandStringArea(QWidget* client);
    void buildPlaybackButtons(QWidget* client);
    void buildOptionsArea(QWidget* client);
    void buildMenus();

    // Start-up, activation and the status display.
    void startUp();
    void activate();
    void setPolling(bool on);
    void Timer1Tick();
    void ShowCommandResult();
    void Movra1CommandDone();
    void showErrorReport();

    // Playback commands.
    void playbackButtonClick(const PlaybackButton& button);
    void cmdOpenClick();
    void mnuSelFileClick();
    void mnuExitClick();
    void positionBoxLostFocus(QLineEdit* box);

    // Command strings and options.
    bool txtMCIKeyPress(const QKeyEvent& key);
    void timeFormatClick(int timeFormat);
    void hsbSpeedChange();
    void hsbWaveVolumeChange();

    // The shared modal windows.
    void cmdEffectsClick();
    void mnuInfoClick();
    void mnuAboutClick();

    Movra* Movra1 = nullptr;
    QTimer* Timer1 = nullptr;
    CommonDialog* cdialog = nullptr;

    QLabel* lblFile = nullptr;
    Panel3D* pnlErrMsg = nullptr;
    Panel3D* pnlResult = nullptr;
    Panel3D* pnlNotify = nullptr;
    Panel3D* pnlMode = nullptr;
    Panel3D* pnlLength = nullptr;
    Panel3D* pnlPosition = nullptr;
    Panel3D* pnlLastCmd = nullptr;
    Option3D* ckFrames = nullptr;
    Option3D* ckMS = nullptr;

    QLineEdit* txtMCI = nullptr;
    QList<QPushButton*> playbackButtons_;

    Check3D* ck3AutoPlay = nullptr;
    Check3D* ck3Repeat = nullptr;
    Check3D* chkQzEnabled = nullptr;
    Check3D* ck3Sound = nullptr;
    Check3D* ck3Notify = nullptr;
    Check3D* ck3Visible = nullptr;
    QLineEdit* txtPlayFrom = nullptr;
    QLineEdit* txtPlayTo = nullptr;
    QScrollBar* hsbWaveVolume = nullptr;
    QLabel* lblWaveVolume = nullptr;
    QScrollBar* hsbSpeed = nullptr;
    QLabel* lblSpeed = nullptr;
    QPushButton* cmdEffects = nullptr;

    bool activatedBefore_ = false;
    // Set when another window of this program took the focus; only a return from one of those counts as
    // activation, not a return from another program.
    bool ownWindowWasActive_ = false;
};
