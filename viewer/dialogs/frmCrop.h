#pragma once
#include <QDialog>

class Pixora;
class QLabel;
class QLineEdit;
class QPushButton;

// Takes the two crop values of the image control, checked against the picture's size shown when it opened.
// The caller reloads the image however it closes.
class frmCrop : public QDialog {
    Q_OBJECT
public:
    frmCrop(Pixora* pixo, QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* lblImgHeight;
    QLabel* lblImgWidth;
    QLineEdit* txtX;
    QLineEdit* txtY;
    QLabel* Label5;
    QLabel* Label6;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormLoad();
    void cmdOKClick();
    void cmdCancelClick();

    Pixora* Pixo;
};
