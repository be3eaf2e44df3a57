#pragma once
#include "PrintSystem.h"

#include <QMainWindow>
#include <memory>

class CommonDialog;
class Panel3D;
class Pixora;
class QAction;
class QDialog;
class QLabel;
class QMenu;
class QPrinter;

// The image viewer's main window: the user's image over a granite background, a status panel reading out the
// pixel under the pointer, and the menu bar that reaches every command.
class frmPixoDemo : public QMainWindow {
    Q_OBJECT
public:
    explicit frmPixoDemo(QWidget* parent = nullptr);

    // The Print command's steps onto a given printer: false when the page could not be made.
    bool PrintImage(QPrinter& printer);
    // The print system the Print command hands its jobs to (the desktop's unless replaced).
    void usePrintSystem(std::unique_ptr<PrintSystem> system);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    static const QString kCaption;

    void buildStatusPanel();
    void buildMenus();
    void Form_Load();
    void Form_Activate();
    void ownWindowVisibleChanged(bool visible);

    void mnuOpen_Click();
    void mnuPrint_Click();
    QString printOnChosenPrinter();
    void mnuExit_Click();
    void mnuReload_Click();
    void mnuFlip_Click();
    void mnuReverse_Click();
    void mnuFit_Click();
    void mnuRotate_Click();
    void mnuCrop_Click();
    void mnuPalette_Click();
    void mnuCancel_Click();
    void mnuBorder_Click();
    void mnuEffects_Click();
    void mnuAbout_Click();
    void mnuInfo_Click();
    void showModalHidingImage(QDialog& window);
    void Pixo_MouseMove();

    bool LoadWithBusyPointer(const QString& fileName);
    void OpenFailed();
    void ReportImageError(short code);
    void PlaceImage();
    void setImageMenusEnabled(bool enabled);
    void placeTopLeftOrCentred();
    void stretchOverClient();

    QWidget* client_;
    Panel3D* Panel3D1;
    QLabel* lblXPos;
    QLabel* lblYPos;
    QLabel* lblRedVal;
    QLabel* lblGreenVal;
    QLabel* lblBlueVal;
    Pixora* Pixo;
    Pixora* Pixo1;
    CommonDialog* comQz;
    std::unique_ptr<PrintSystem> printSystem_ = makeCupsPrintSystem();

    QMenu* mnuFile;
    QAction* mnuOpen;
    QAction* mnuPrint;
    QAction* mnuExit;
    QAction* mnuReload;
    QMenu* mnuOptions;
    QAction* mnuFlip;
    QAction* mnuReverse;
    QAction* mnuRotate;
    QAction* mnuCrop;
    QAction* mnuPalette;
    QAction* mnuBorder;
    QAction* mnuCancel;
    QAction* mnuFit;
    QAction* mnuEffects;
    QAction* mnuAbout;
    QAction* mnuInfo;

    bool shownOnce_ = false;
    quint64 loadsStarted_ = 0;
    bool firstLayoutPending_ = false;
};
