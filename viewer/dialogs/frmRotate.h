#pragma once
#include <QDialog>

class Option3D;
class Pixora;
class QGroupBox;
class QPushButton;

// Picks one of the four rotation codes of the image control. The caller reloads the image however it closes.
class frmRotate : public QDialog {
    Q_OBJECT
public:
    frmRotate(Pixora* pixo, QWidget* parent = nullptr);

    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QGroupBox* Frame1;
    Option3D* opt0;
    Option3D* opt90;
    Option3D* opt180;
    Option3D* opt270;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormLoad();
    void cmdOKClick();
    void cmdCancelClick();

    Pixora* Pixo;
};
