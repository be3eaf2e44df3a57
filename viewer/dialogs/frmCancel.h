#pragma once
#include <QDialog>
#include <QList>

class Option3D;
class Pixora;
class QPushButton;

// Chooses which key or mouse action interrupts a running display effect of the image control. OK always writes;
// there is no cancel, and no reload follows.
class frmCancel : public QDialog {
    Q_OBJECT
public:
    frmCancel(Pixora* pixo, QWidget* parent = nullptr);

    QPushButton* cmdOK;
    QList<Option3D*> optCancel; // index = CancelMode code

    qint16 SelectedMode = 0; // the option selected last

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormLoad();
    void optCancelClick(int index);
    void cmdOKClick();

    Pixora* Pixo;
};
