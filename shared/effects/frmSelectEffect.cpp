/*
 * Builds and runs a modal dialog that edits an EffectSettingsRecord in place, in a viewer variant
 * and a player variant. The window is four twips-placed frames (Main, Wand, Transition, Dissolve)
 * plus a bottom row, built in that order. The constructor builds the widgets, then connects their
 * handlers, then opens them from the record. From then on every user change goes straight into the
 * record, so OK has nothing left to commit. The player variant reloads the effect lists when the
 * wand is switched, and it lacks the note, transparency and generator controls.
 */
#include "frmSelectEffect.h"

#include "Check3D.h"
#include "ColourSwatch.h"
#include "CommonDialog.h"
#include "Desktop.h"
#include "Frame3D.h"
#include "Panel3D.h"
#include "TitleBar.h"
#include "Twips.h"
#include "WindowFont.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

namespace {

// The grey used for the dialog background and for the choosers' text field.
constexpr QRgb kLightGrey = qRgb(192, 192, 192);

// Layout sizes in twips. The platform helpers turn them into pixels when each widget is placed.
constexpr double kFrameWidthTwips = 4605;
constexpr double kInputLeftTwips = 1080;
constexpr double kDissolveInputLeftTwips = 1320;
constexpr double kInputWidthTwips = 2925;
constexpr double kChooserHeightTwips = 375;
constexpr double kScrollHeightTwips = 300;
constexpr double kValueLeftTwips = 4080;
constexpr double kCaptionLeftTwips = 120;
constexpr double kSwatchPanelWidthTwips = 645;
constexpr double kSwatchPanelHeightTwips = 330;
constexpr double kSwatchWidthTwips = 540;
constexpr double kSwatchHeightTwips = 225;
constexpr double kCheckHeightTwips = 255;

// Where the rows sit in each frame (tops in twips from the frame's top); the video player's Main and Wand
// frames are shorter and their rows higher.
struct FrameRows {
    // Height shared by the Main and Wand frames, which sit side by side.
    double mainFrameHeight;
    double mainEffect, mainGrain, mainDelay;
    // Tops of the Wand frame's width row, colour row and Enabled check box.
    double wandWidth, wandColour, wandEnabled;
};
constexpr FrameRows kViewerRows{2385, 480, 1080, 1680, 600, 1200, 1680};
constexpr FrameRows kPlayerRows{2175, 435, 930, 1425, 555, 1155, 1605};

// The Dissolve frame uses the same height, so the two lower frames line up.
constexpr double kTransitionFrameHeight = 3015;
constexpr double kLowerFramesTop = 2865;
constexpr double kUpperFramesTop = 255;
constexpr double kLeftFrameLeft = 105;
constexpr double kRightFrameLeft = 4875;

// Scroll bar ranges. A record value outside them is clamped when the dialog opens.
constexpr int kGrainMin = 1, kGrainMax = 256;
constexpr int kDelayMin = 0, kDelayMax = 255;
constexpr int kWandWidthMin = 1, kWandWidthMax = 40;
// An arrow click moves by 1, and a click in the trough moves by 10.
constexpr int kArrowStep = 1, kPageStep = 10;

// Only the viewer shows a note. It shows the one-line text at opening when the wand is on, and the
// two-line text after a click turns the wand on.
const QString kOneLineNote = QStringLiteral("Note: Only Effects 1-8 can have a wand.");
const QString kTwoLineNote =
    QStringLiteral("Note: Only Effects 1-8 can have a wand.\nEffects 98-101 use the Width for the roller size.");

// Places the caption's top-left corner at the twips position and sizes the label to its text.
QLabel* captionLabel(QWidget* frame, const char* name, const QString& text, double left, double top)
{
    auto* label = new QLabel(text, frame);
    label->setObjectName(QLatin1String(name));
    label->move(platform::twipsToPixelsX(left), platform::twipsToPixelsY(top));
    label->adjustSize();
    return label;
}

// A sunken panel that frames one input. The input is then fitted inside the panel's current
// rectangle.
Panel3D* inputPanel(QWidget* frame, const char* name, double left, double top, double width, double height)
{
    auto* panel = new Panel3D(frame);
    panel->setObjectName(QLatin1String(name));
    panel->setBevelOuter(Panel3D::Inset);
    platform::placeTwips(panel, left, top, width, height);
    return panel;
}

// Keeps Enter in a chooser from picking the row whose text was typed, and from reaching the dialog, where it
// would press OK: only choosing a row from the list changes a setting.
class TypedTextIgnorer : public QObject {
public:
    using QObject::QObject;

protected:
    // Only Return and Enter key presses are swallowed. Every other event, including other keys,
    // goes on to normal handling.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// The panel must already be placed, because the box takes its size from the panel's rectangle.
QComboBox* chooser(Panel3D* panel, const char* name, QLabel* caption)
{
    auto* box = new QComboBox(panel);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    // Typed text is never completed to a row, nor taken as the row it names when the field loses the focus.
    box->setCompleter(nullptr);
    QObject::disconnect(box->lineEdit(), &QLineEdit::editingFinished, box, nullptr);
    auto* ignorer = new TypedTextIgnorer(box);
    // The filter goes on both the box and its line edit, since typed keys reach the line edit
    // while the box holds the focus.
    box->installEventFilter(ignorer);
    box->lineEdit()->installEventFilter(ignorer);
    box->setMaxVisibleItems(16);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, QColor(kLightGrey));
    pal.setColor(QPalette::Text, Qt::blue);
    box->setPalette(pal);
    // One pixel inside the panel on each side, so the panel's bevel stays visible.
    box->setGeometry(panel->rect().adjusted(1, 1, -1, -1));
    caption->setBuddy(box);
    // A screen reader announces the chooser by its caption's text.
    box->setAccessibleName(caption->text());
    return box;
}

// Like chooser(), the bar is sized from its panel, so the panel must be placed first.
QScrollBar* scrollBar(Panel3D* panel, const char* name, int minimum, int maximum, QLabel* caption)
{
    auto* bar = new QScrollBar(Qt::Horizontal, panel);
    bar->setObjectName(QLatin1String(name));
    bar->setRange(minimum, maximum);
    bar->setSingleStep(kArrowStep);
    bar->setPageStep(kPageStep);
    // Only a released thumb reports a change, not every position while it is dragged.
    bar->setTracking(false);
    bar->setGeometry(panel->rect().adjusted(1, 1, -1, -1));
    bar->setAccessibleName(caption->text());
    return bar;
}

// Starts at "0" until showValue writes the real value. It sits at a fixed left in the frame, 30
// twips below the row's top, beside its scroll bar.
QLabel* valueLabel(QWidget* frame, const char* name, double top)
{
    auto* label = new QLabel(QStringLiteral("0"), frame);
    label->setObjectName(QLatin1String(name));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(pal);
    label->move(platform::twipsToPixelsX(kValueLeftTwips), platform::twipsToPixelsY(top + 30));
    label->adjustSize();
    return label;
}

// Centres the swatch in its panel in whole pixels. A 645 by 330 twips panel around a 540 by 225
// twips swatch leaves half the difference on each side.
ColourSwatch* swatch(QWidget* frame, const char* panelName, const char* name, const QString& accessibleName,
                     double left, double top)
{
    Panel3D* panel = inputPanel(frame, panelName, left, top, kSwatchPanelWidthTwips, kSwatchPanelHeightTwips);
    auto* label = new ColourSwatch(accessibleName, panel);
    label->setObjectName(QLatin1String(name));
    const QSize size = platform::twipsSize(kSwatchWidthTwips, kSwatchHeightTwips);
    label->setGeometry(QRect(QPoint((panel->width() - size.width()) / 2, (panel->height() - size.height()) / 2), size));
    return label;
}

Check3D* checkBox(QWidget* parent, const char* name, const QString& caption, double left, double top, double width)
{
    auto* box = new Check3D(caption, parent);
    box->setObjectName(QLatin1String(name));
    platform::placeTwips(box, left, top, width, kCheckHeightTwips);
    // Where this screen's font needs more room than the layout gives, the box grows rather than clip.
    box->resize(std::max(box->width(), box->sizeHint().width()), box->height());
    return box;
}

// Every frame has the same width. Only its position and height vary.
Frame3D* frame3D(QWidget* parent, const char* name, const QString& caption, double left, double top, double height)
{
    auto* frame = new Frame3D(caption, parent);
    frame->setObjectName(QLatin1String(name));
    platform::placeTwips(frame, left, top, kFrameWidthTwips, height);
    return frame;
}

// For example, with the four mode rows, a DissolveMode of 5 or of -1 shows no selection. The
// record's value is left as it is, since selecting a row never writes it.
void selectRow(QComboBox* box, int row)
{
    // A setting with no row of its own leaves the chooser without a selection.
    box->setCurrentIndex(row >= 0 && row < box->count() ? row : -1);
}

} // namespace

// The order matters. Handlers are connected before opening, so the scroll bars' valueChanged at
// opening runs their handlers too. Choosers are selected only through setCurrentIndex, which does
// not emit activated, so opening changes no effect field.
frmSelectEffect::frmSelectEffect(EffectSettingsRecord& settings, EffectDialogVariant variant, QWidget* parent,
                                 WindowPlacer placeWindow)
    : QDialog(parent), settings_(settings), variant_(variant),
      wording_(variant == EffectDialogVariant::Viewer ? catalogue::Wording::Viewer : catalogue::Wording::Player),
      placeWindow_(placeWindow)
{
    buildWindow();
    connectHandlers();
    if (variant_ == EffectDialogVariant::Viewer)
        openForViewer();
    else
        openForPlayer();
}

// Every edit has already reached `settings` by the time exec returns. The dialog's result is
// ignored, so closing the window keeps the changes just as OK does. Only the viewer's dialog opens
// maximised.
void frmSelectEffect::showModal(QWidget* owner, EffectSettingsRecord& settings, EffectDialogVariant variant,
                                WindowPlacer placeWindow)
{
    frmSelectEffect dialog(settings, variant, owner, placeWindow);
    if (variant == EffectDialogVariant::Viewer)
        dialog.setWindowState(Qt::WindowMaximized);
    dialog.exec();
}

// The viewer's window gets its size here. The player's fixed size is set later, in openForPlayer,
// just before the placer runs.
void frmSelectEffect::buildWindow()
{
    setObjectName(QStringLiteral("frmSelectEffect"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(kLightGrey));
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(platform::windowFont());
    if (variant_ == EffectDialogVariant::Viewer) {
        setWindowTitle(QStringLiteral("Lumora/Kit Effects Setup"));
        platform::sizeWindowTwips(this, 8580, 6585);
    } else {
        setWindowTitle(QStringLiteral("Lumora Effects Setup"));
        setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
        platform::refuseMinimize(this);
    }
    // The colour dialog is made once and reused by every swatch click.
    CMDialog1 = new CommonDialog(this);
    // Widgets join the tab order as they are created, so this build order sets it: Main, Wand,
    // Transition, Dissolve, then the bottom row.
    buildMainFrame();
    buildWandFrame();
    buildTransitionFrame();
    buildDissolveFrame();
    buildBottomRow();
}

// Captions sit lower than their inputs: 60 twips for a chooser and 30 for a scroll bar. For
// example, the viewer's effect chooser is at 480 and its caption at 540.
void frmSelectEffect::buildMainFrame()
{
    const FrameRows& rows = variant_ == EffectDialogVariant::Viewer ? kViewerRows : kPlayerRows;
    frmMEffect = frame3D(this, "frmMEffect", QStringLiteral("Main Effect"), kLeftFrameLeft, kUpperFramesTop,
                         rows.mainFrameHeight);
    QLabel* effect =
        captionLabel(frmMEffect, "lblMEffect", QStringLiteral("Effect"), kCaptionLeftTwips, rows.mainEffect + 60);
    cbMEffect = chooser(
        inputPanel(frmMEffect, "pnlMEffect", kInputLeftTwips, rows.mainEffect, kInputWidthTwips, kChooserHeightTwips),
        "cbMEffect", effect);
    QLabel* grain =
        captionLabel(frmMEffect, "lblTitle", QStringLiteral("Grain Size"), kCaptionLeftTwips, rows.mainGrain + 30);
    hsbMGrain = scrollBar(
        inputPanel(frmMEffect, "pnlMGrain", kInputLeftTwips, rows.mainGrain, kInputWidthTwips, kScrollHeightTwips),
        "hsbMGrain", kGrainMin, kGrainMax, grain);
    lblMGrain = valueLabel(frmMEffect, "lblMGrain", rows.mainGrain);
    QLabel* delay =
        captionLabel(frmMEffect, "lblMDelay1", QStringLiteral("Delay"), kCaptionLeftTwips, rows.mainDelay + 30);
    hsbMDelay = scrollBar(
        inputPanel(frmMEffect, "pnlMDelay", kInputLeftTwips, rows.mainDelay, kInputWidthTwips, kScrollHeightTwips),
        "hsbMDelay", kDelayMin, kDelayMax, delay);
    lblMDelay = valueLabel(frmMEffect, "lblMDelay", rows.mainDelay);
}

// The frame takes the Main frame's height. Its swatch sits 360 twips further right than the other
// inputs. lblNote exists only in the viewer, so every use of it is reached only in that variant.
void frmSelectEffect::buildWandFrame()
{
    const FrameRows& rows = variant_ == EffectDialogVariant::Viewer ? kViewerRows : kPlayerRows;
    Frame3D3 = frame3D(this, "Frame3D3", QStringLiteral("Wand Effect"), kRightFrameLeft, kUpperFramesTop,
                       rows.mainFrameHeight);
    QLabel* width =
        captionLabel(Frame3D3, "lblWWidthTitle", QStringLiteral("Width"), kCaptionLeftTwips, rows.wandWidth + 30);
    hsbWWidth = scrollBar(
        inputPanel(Frame3D3, "Panel3D1", kInputLeftTwips, rows.wandWidth, kInputWidthTwips, kScrollHeightTwips),
        "hsbWWidth", kWandWidthMin, kWandWidthMax, width);
    lblWWidth = valueLabel(Frame3D3, "lblWWidth", rows.wandWidth);
    captionLabel(Frame3D3, "lblWandColor", QStringLiteral("Wand Color"), kCaptionLeftTwips, rows.wandColour + 45);
    lblWColor = swatch(Frame3D3, "pnlWColor", "lblWColor", QStringLiteral("Wand Color"), kInputLeftTwips + 360,
                       rows.wandColour);
    chkWEnabled =
        checkBox(Frame3D3, "chkWEnabled", QStringLiteral("Wand Enabled"), kInputLeftTwips, rows.wandEnabled, 2400);
    if (variant_ == EffectDialogVariant::Viewer) {
        lblNote = new QLabel(QStringLiteral("Note"), Frame3D3);
        lblNote->setObjectName(QStringLiteral("lblNote"));
        lblNote->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        QPalette pal = lblNote->palette();
        pal.setColor(QPalette::WindowText, Qt::blue);
        lblNote->setPalette(pal);
        // A box spanning the frame less 60 twips on each side, 300 twips below the check box, and
        // tall enough for the two-line note.
        platform::placeTwips(lblNote, 60, rows.wandEnabled + 300, kFrameWidthTwips - 120, 390);
    }
}

// The same layout in both variants. The style chooser gets its rows later, when the dialog is
// opened.
void frmSelectEffect::buildTransitionFrame()
{
    frmTEffect = frame3D(this, "frmTEffect", QStringLiteral("Transition Effect"), kLeftFrameLeft, kLowerFramesTop,
                         kTransitionFrameHeight);
    QLabel* effect = captionLabel(frmTEffect, "lblTEffect", QStringLiteral("Effect"), kCaptionLeftTwips, 450);
    cbTEffect =
        chooser(inputPanel(frmTEffect, "pnlTEffect", kInputLeftTwips, 390, kInputWidthTwips, kChooserHeightTwips),
                "cbTEffect", effect);
    QLabel* grain = captionLabel(frmTEffect, "lblTGrainSize", QStringLiteral("Grain Size"), kCaptionLeftTwips, 870);
    hsbTGrain =
        scrollBar(inputPanel(frmTEffect, "pnlTGrain", kInputLeftTwips, 840, kInputWidthTwips, kScrollHeightTwips),
                  "hsbTGrain", kGrainMin, kGrainMax, grain);
    lblTGrain = valueLabel(frmTEffect, "lblTGrain", 840);
    QLabel* delay = captionLabel(frmTEffect, "lblTD", QStringLiteral("Delay"), kCaptionLeftTwips, 1320);
    hsbTDelay =
        scrollBar(inputPanel(frmTEffect, "pnlTDelay", kInputLeftTwips, 1290, kInputWidthTwips, kScrollHeightTwips),
                  "hsbTDelay", kDelayMin, kDelayMax, delay);
    lblTDelay = valueLabel(frmTEffect, "lblTDelay", 1290);
    QLabel* style = captionLabel(frmTEffect, "lblTStyle", QStringLiteral("Style"), kCaptionLeftTwips, 1800);
    cbTStyle =
        chooser(inputPanel(frmTEffect, "pnlTStyle", kInputLeftTwips, 1740, kInputWidthTwips, kChooserHeightTwips),
                "cbTStyle", style);
    captionLabel(frmTEffect, "lblTBk", QStringLiteral("Background Color"), kCaptionLeftTwips, 2235);
    lblBColor = swatch(frmTEffect, "pnlBkColor", "lblBColor", QStringLiteral("Background Color"), 1800, 2190);
    captionLabel(frmTEffect, "lblTFr", QStringLiteral("Foreground Color"), kCaptionLeftTwips, 2625);
    lblFColor = swatch(frmTEffect, "pnlFColor", "lblFColor", QStringLiteral("Foreground Color"), 1800, 2580);
    chkTEnabled = checkBox(frmTEffect, "chkTEnabled", QStringLiteral("Transition  Enabled"), 2580, 2400, 1950);
}

// Each table entry builds one caption and chooser pair, storing the chooser through `box`. These
// inputs start further right than in the other frames.
void frmSelectEffect::buildDissolveFrame()
{
    frmDissolve = frame3D(this, "frmDissolve", QStringLiteral("Dissolve Effect"), kRightFrameLeft, kLowerFramesTop,
                          kTransitionFrameHeight);
    struct Row {
        const char* captionName;
        const char* caption;
        const char* panelName;
        const char* chooserName;
        double top;
        QComboBox** box;
    };
    const Row rows[] = {
        {"lblDMode", "Mode", "pnlDMode", "cbDMode", 480, &cbDMode},
        {"lblDEffect1", "Effect #1", "pnlDEffect1", "cbDEffect1", 1080, &cbDEffect1},
        {"lblDEffect2", "Effect #2", "Panel3D2", "cbDEffect2", 1680, &cbDEffect2},
        {"lblDEffect3", "Effect #3", "pnlDEffect3", "cbDEffect3", 2280, &cbDEffect3},
    };
    for (const Row& row : rows) {
        QLabel* caption =
            captionLabel(frmDissolve, row.captionName, QLatin1String(row.caption), kCaptionLeftTwips, row.top + 60);
        *row.box = chooser(inputPanel(frmDissolve, row.panelName, kDissolveInputLeftTwips, row.top, kInputWidthTwips,
                                      kChooserHeightTwips),
                           row.chooserName, caption);
    }
}

// The player's bottom row is OK alone. chkTransparent, lblTColor and chkQzEnabled stay null there
// and are touched only in the viewer variant.
void frmSelectEffect::buildBottomRow()
{
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Enter elsewhere in the dialog presses OK. The choosers' filter keeps it from reaching here.
    cmdOK->setDefault(true);
    if (variant_ == EffectDialogVariant::Player) {
        platform::placeTwips(cmdOK, 3960, 6225, 1680, 390);
        return;
    }
    platform::placeTwips(cmdOK, 7305, 6240, 1680, 390);
    chkTransparent = checkBox(this, "chkTransparent", QStringLiteral("Transparent"), 720, 6060, 1800);
    Panel3D* panel = inputPanel(this, "pnlTColor", 720, 6390, kSwatchPanelWidthTwips, kSwatchPanelHeightTwips);
    lblTColor = new ColourSwatch(QStringLiteral("Transparent Color"), panel);
    lblTColor->setObjectName(QStringLiteral("lblTColor"));
    const QSize size = platform::twipsSize(kSwatchWidthTwips, kSwatchHeightTwips);
    // Centred the same way swatch() centres its swatch.
    lblTColor->setGeometry(
        QRect(QPoint((panel->width() - size.width()) / 2, (panel->height() - size.height()) / 2), size));
    captionLabel(this, "Label1", QStringLiteral("Transparent Color"), 1440, 6435);
    chkQzEnabled = checkBox(this, "chkQzEnabled", QStringLiteral("Effect Generator Enabled"), 3900, 6330, 3000);
}

// Each handler writes one record field as soon as the user changes its control. The fields are
// bound by reference into settings_, which outlives the dialog. For example, picking row 7 in
// cbMEffect sets MainEffect to 7.
void frmSelectEffect::connectHandlers()
{
    auto storeRow = [this](QComboBox* box, qint16& field) {
        // activated fires only for a row the user picks, not for setCurrentIndex.
        connect(box, &QComboBox::activated, this, [&field](int row) { field = qint16(row); });
    };
    storeRow(cbMEffect, settings_.MainEffect);
    storeRow(cbTEffect, settings_.TransitionEffect);
    storeRow(cbDEffect1, settings_.DissolveEffect1);
    storeRow(cbDEffect2, settings_.DissolveEffect2);
    storeRow(cbDEffect3, settings_.DissolveEffect3);
    storeRow(cbDMode, settings_.DissolveMode);
    storeRow(cbTStyle, settings_.TransitionStyle);

    auto storeValue = [this](QScrollBar* bar, QLabel* label, qint16& field) {
        // With tracking off, this fires on release, on each arrow or page step, and on setValue.
        // It updates the label and the field together.
        connect(bar, &QScrollBar::valueChanged, this, [this, label, &field](int value) {
            showValue(label, value);
            field = qint16(value);
        });
    };
    storeValue(hsbMGrain, lblMGrain, settings_.MainGrain);
    storeValue(hsbMDelay, lblMDelay, settings_.MainDelay);
    storeValue(hsbTGrain, lblTGrain, settings_.TransitionGrain);
    storeValue(hsbTDelay, lblTDelay, settings_.TransitionDelay);
    storeValue(hsbWWidth, lblWWidth, settings_.WandWidth);

    connect(chkTEnabled, &Check3D::clicked, this, [this] { settings_.TransitionEnabled = chkTEnabled->Value(); });
    connect(chkWEnabled, &Check3D::clicked, this, &frmSelectEffect::chkWEnabledClicked);

    auto colourChoice = [this](ColourSwatch* swatch, qint32& field) {
        connect(swatch, &ColourSwatch::clicked, this, [this, swatch, &field] { chooseColour(swatch, field); });
    };
    colourChoice(lblBColor, settings_.TransitionBackColor);
    colourChoice(lblFColor, settings_.TransitionForeColor);
    colourChoice(lblWColor, settings_.WandColor);
    // These three controls exist only in the viewer's bottom row.
    if (variant_ == EffectDialogVariant::Viewer) {
        colourChoice(lblTColor, settings_.TransparentColor);
        connect(chkQzEnabled, &Check3D::clicked, this, [this](bool on) { settings_.EffectsEnabled = on; });
        connect(chkTransparent, &Check3D::clicked, this, [this](bool on) { settings_.Transparent = on; });
    }
    // accept only closes the dialog, since the record already holds every change.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

// The note reflects the wand setting at opening. Mode and style rows are added after the effect
// rows are selected, then cleared and selected from the record.
void frmSelectEffect::openForViewer()
{
    lblNote->setText(settings_.WandEnabled ? kOneLineNote : QString());
    loadEffectChoosers();
    selectEffectRows();
    cbDMode->addItems(catalogue::dissolveModeList());
    cbTStyle->addItems(catalogue::transitionStyleList());
    // Adding rows to an empty list can select row 0. Clearing it means a setting with no row shows
    // nothing, because selectRow sets -1.
    cbDMode->setCurrentIndex(-1);
    cbTStyle->setCurrentIndex(-1);
    openScrollBar(hsbMGrain, lblMGrain, settings_.MainGrain);
    openScrollBar(hsbMDelay, lblMDelay, settings_.MainDelay);
    chkTEnabled->setValue(settings_.TransitionEnabled);
    openScrollBar(hsbTGrain, lblTGrain, settings_.TransitionGrain);
    openScrollBar(hsbTDelay, lblTDelay, settings_.TransitionDelay);
    selectRow(cbDMode, settings_.DissolveMode);
    selectRow(cbTStyle, settings_.TransitionStyle);
    chkWEnabled->setValue(settings_.WandEnabled);
    openScrollBar(hsbWWidth, lblWWidth, settings_.WandWidth);
    lblBColor->paintColour(settings_.TransitionBackColor);
    lblFColor->paintColour(settings_.TransitionForeColor);
    lblWColor->paintColour(settings_.WandColor);
    chkQzEnabled->setValue(settings_.EffectsEnabled);
    chkTransparent->setValue(settings_.Transparent);
    lblTColor->paintColour(settings_.TransparentColor);
    // Opening is finished, so the busy pointer is turned off.
    platform::setBusyPointer(false);
}

// Sets the same values as openForViewer, minus the note and the viewer-only controls. The fixed
// size is set before the optional placer runs.
void frmSelectEffect::openForPlayer()
{
    // Not resizable: the placer keeps a fixed size fixed when it sizes the window.
    setFixedSize(platform::twipsSize(9600, 7320));
    if (placeWindow_)
        placeWindow_(*this);
    loadEffectChoosers();
    cbDMode->addItems(catalogue::dissolveModeList());
    cbTStyle->addItems(catalogue::transitionStyleList());
    openScrollBar(hsbMGrain, lblMGrain, settings_.MainGrain);
    openScrollBar(hsbMDelay, lblMDelay, settings_.MainDelay);
    chkTEnabled->setValue(settings_.TransitionEnabled);
    openScrollBar(hsbTGrain, lblTGrain, settings_.TransitionGrain);
    openScrollBar(hsbTDelay, lblTDelay, settings_.TransitionDelay);
    selectRow(cbDMode, settings_.DissolveMode);
    selectEffectRows();
    selectRow(cbTStyle, settings_.TransitionStyle);
    chkWEnabled->setValue(settings_.WandEnabled);
    openScrollBar(hsbWWidth, lblWWidth, settings_.WandWidth);
    lblBColor->paintColour(settings_.TransitionBackColor);
    lblFColor->paintColour(settings_.TransitionForeColor);
    lblWColor->paintColour(settings_.WandColor);
    platform::setBusyPointer(false);
}

// For example, a MainGrain of 0 is clamped to 1 by the 1 to 256 range. The record then becomes 1,
// and the label reads "1", or " 1" in the player.
void frmSelectEffect::openScrollBar(QScrollBar* bar, QLabel* label, qint16& field)
{
    bar->setValue(field);
    // A value outside the range is clamped by the scroll bar; the record keeps what the dialog shows, so
    // OK never writes back a value the dialog could not display.
    field = qint16(bar->value());
    // The label shows the opening value even where the scroll bar already stood there and reported nothing.
    showValue(label, bar->value());
}

// Refilling clears each chooser's selection, so selectEffectRows must follow. For example, in the
// player with the wand on, the dissolve choosers get the full list, so row 11 reads "11 - Push Up"
// rather than "11 - No Effect".
void frmSelectEffect::loadEffectChoosers()
{
    // The video player offers the full list everywhere while the wand is on.
    const bool wandLists = variant_ == EffectDialogVariant::Player && settings_.WandEnabled;
    const qint16 effectKind = wandLists ? Wand : Full;
    const qint16 dissolveKind = wandLists ? Wand : Dissolve;
    FillEffectList(cbMEffect, effectKind, wording_);
    FillEffectList(cbTEffect, effectKind, wording_);
    FillEffectList(cbDEffect1, dissolveKind, wording_);
    FillEffectList(cbDEffect2, dissolveKind, wording_);
    FillEffectList(cbDEffect3, dissolveKind, wording_);
}

// Reselects every effect chooser from the record, for after the lists are loaded or reloaded.
void frmSelectEffect::selectEffectRows()
{
    selectRow(cbMEffect, settings_.MainEffect);
    selectRow(cbDEffect1, settings_.DissolveEffect1);
    selectRow(cbDEffect2, settings_.DissolveEffect2);
    selectRow(cbDEffect3, settings_.DissolveEffect3);
    selectRow(cbTEffect, settings_.TransitionEffect);
}

// For example, 12 shows as " 12" in the player and "12" in the viewer. adjustSize widens the label
// for longer numbers.
void frmSelectEffect::showValue(QLabel* label, int value)
{
    // The video player's labels lead with a blank, as its number display form does.
    label->setText(variant_ == EffectDialogVariant::Player ? QStringLiteral(" %1").arg(value) : QString::number(value));
    label->adjustSize();
}

// The swatch and the record take the same value, so they stay in step.
void frmSelectEffect::chooseColour(ColourSwatch* swatch, qint32& field)
{
    // Cancel is not told apart: the swatch takes the colour dialog's current value either way.
    CMDialog1->ShowColor();
    swatch->paintColour(CMDialog1->Color);
    field = CMDialog1->Color;
}

// The player reads the box's value, then reloads the lists, because whether the wand is on decides
// which lists they hold. It then reselects the rows the reload cleared. The viewer stores the
// clicked state, switches the note, and reselects the rows with its lists unchanged.
void frmSelectEffect::chkWEnabledClicked(bool checked)
{
    if (variant_ == EffectDialogVariant::Player) {
        settings_.WandEnabled = chkWEnabled->Value();
        loadEffectChoosers();
        selectEffectRows();
        return;
    }
    settings_.WandEnabled = checked;
    lblNote->setText(checked ? kTwoLineNote : QString());
    selectEffectRows();
}
