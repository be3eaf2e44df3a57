#pragma once
#include "BevelSettings.h"

#include <QDialog>

class ColourSwatch;
class CommonDialog;
class Frame3D;
class Panel3D;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Edits the frame the image control draws around the picture: outer bevel, inner bevel and border. It works on
// the BevelSettings record only and stores every edit at once; there is no cancel. The caller copies the record
// in before and writes it back into the control after it closes.
class frmBevel : public QDialog {
    Q_OBJECT
public:
    explicit frmBevel(QWidget* parent = nullptr, BevelSettingsRecord& settings = BevelSettings);

    Panel3D* pnlOK;
    QPushButton* cmdOK;
    Frame3D* fOuterBevel;
    Frame3D* fInnerBevel;
    Frame3D* fBorder;
    QLabel* lblOuterColor;
    QLabel* lblInnerColor;
    QLabel* lblBorder;
    Panel3D* pnlOColor1;
    Panel3D* pnlOColor2;
    QLabel* lblOWidth;
    Panel3D* pnlOWidth;
    ColourSwatch* lblOColor1;
    ColourSwatch* lblOColor2;
    Panel3D* pnlIColor1;
    Panel3D* pnlIColor2;
    Panel3D* pnlIWidth;
    Panel3D* pnlBorderColor;
    Panel3D* pnlBorder;
    Panel3D* pnlOStyle;
    Panel3D* Panel3D7;
    ColourSwatch* lblIColor1;
    ColourSwatch* lblIColor2;
    ColourSwatch* lblBorderColor;
    QLabel* lblIWidth;
    QLabel* lblBWidth;
    QComboBox* comboOStyle;
    QLineEdit* txtOWidth;
    QLineEdit* txtIWidth;
    QLineEdit* txtBorderWidth;
    QComboBox* comboIStyle;
    CommonDialog* CMDialog1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildOuterBevel();
    void buildInnerBevel();
    void buildBorder();
    void FormLoad();
    void applyWidthRule(QLineEdit* box, int minimum, qint16& field);
    void chooseColour(ColourSwatch* swatch, qint32& field);
    void cmdOKClick();

    BevelSettingsRecord& settings_;
};
