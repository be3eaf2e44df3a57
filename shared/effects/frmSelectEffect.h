#pragma once
#include "EffectCatalogues.h"
#include "EffectSettings.h"

#include <QDialog>

class Check3D;
class ColourSwatch;
class CommonDialog;
class Frame3D;
class Panel3D;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollBar;

// Whose effects dialog: the image viewer's (twenty settings) or the video player's (seventeen: no
// transparency, no generator switch, no note; the wand switches the dissolve lists).
enum class EffectDialogVariant { Viewer, Player };

// The video player's routine that sizes and centres its windows; its variant of the dialog runs it as the
// first opening step.
using WindowPlacer = void (*)(QWidget&);

// The effects setup dialog. It edits only the record it is given, storing every change at once; there is
// no cancel. Its opening steps run when it is created.
class frmSelectEffect : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectEffect(EffectSettingsRecord& settings = EffectSettings,
                             EffectDialogVariant variant = EffectDialogVariant::Viewer, QWidget* parent = nullptr,
                             WindowPlacer placeWindow = nullptr);

    // Creates the dialog, shows it modally (the viewer's maximized, the player's placed by `placeWindow`)
    // and returns when it has closed.
    static void showModal(QWidget* owner, EffectSettingsRecord& settings = EffectSettings,
                          EffectDialogVariant variant = EffectDialogVariant::Viewer,
                          WindowPlacer placeWindow = nullptr);

private:
    void buildWindow();
    void buildMainFrame();
    void buildWandFrame();
    void buildTransitionFrame();
    void buildDissolveFrame();
    void buildBottomRow();
    void connectHandlers();
    void openForViewer();
    void openForPlayer();

    void loadEffectChoosers();
    void selectEffectRows();
    void openScrollBar(QScrollBar* bar, QLabel* label, qint16& field);
    void showValue(QLabel* label, int value);
    void chooseColour(ColourSwatch* swatch, qint32& field);
    void chkWEnabledClicked(bool checked);

    EffectSettingsRecord& settings_;
    const EffectDialogVariant variant_;
    const catalogue::Wording wording_;
    const WindowPlacer placeWindow_;

    Frame3D* frmMEffect = nullptr;
    Frame3D* Frame3D3 = nullptr;
    Frame3D* frmTEffect = nullptr;
    Frame3D* frmDissolve = nullptr;

    QComboBox* cbMEffect = nullptr;
    QComboBox* cbTEffect = nullptr;
    QComboBox* cbDEffect1 = nullptr;
    QComboBox* cbDEffect2 = nullptr;
    QComboBox* cbDEffect3 = nullptr;
    QComboBox* cbDMode = nullptr;
    QComboBox* cbTStyle = nullptr;

    QScrollBar* hsbMGrain = nullptr;
    QScrollBar* hsbMDelay = nullptr;
    QScrollBar* hsbTGrain = nullptr;
    QScrollBar* hsbTDelay = nullptr;
    QScrollBar* hsbWWidth = nullptr;
    QLabel* lblMGrain = nullptr;
    QLabel* lblMDelay = nullptr;
    QLabel* lblTGrain = nullptr;
    QLabel* lblTDelay = nullptr;
    QLabel* lblWWidth = nullptr;

    ColourSwatch* lblBColor = nullptr;
    ColourSwatch* lblFColor = nullptr;
    ColourSwatch* lblWColor = nullptr;
    ColourSwatch* lblTColor = nullptr;

    Check3D* chkTEnabled = nullptr;
    Check3D* chkWEnabled = nullptr;
    Check3D* chkQzEnabled = nullptr;
    Check3D* chkTransparent = nullptr;
    QLabel* lblNote = nullptr;
    QPushButton* cmdOK = nullptr;

    CommonDialog* CMDialog1 = nullptr;
};
