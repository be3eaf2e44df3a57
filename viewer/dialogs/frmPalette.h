#pragma once
#include <QDialog>

class Frame3D;
class Pixora;
class QPushButton;
class QRadioButton;

// Chooses the image control's palette and dithering; dithering can be chosen only with the Fixed palette.
// The caller reloads the image however it closes.
class frmPalette : public QDialog {
    Q_OBJECT
public:
    frmPalette(Pixora* pixo, QWidget* parent = nullptr);

    Frame3D* f3dPalette;
    QRadioButton* optOptimized;
    QRadioButton* optFixed;
    QRadioButton* optGrayscale;
    Frame3D* f3dDither;
    QRadioButton* optNone;
    QRadioButton* optOrdered;
    QRadioButton* optFS;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormLoad();
    void setDitherEnabled(bool enabled);
    void optOptimizedClick();
    void optFixedClick();
    void optGrayscaleClick();
    void cmdOKClick();
    void cmdCancelClick();

    Pixora* Pixo;
};
