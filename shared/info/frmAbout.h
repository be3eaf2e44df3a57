#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class Pixora;
class Textora;

// The About window both programs open modally: the suite's logo, the product and maker's lines, and the
// advertising text animated by the label control, which changes colour and effect on every cycle.
// Closed only by OK, which stops and hides the two controls first.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void formActivate();
    void qzOrderAnimationCycle();
    void cmdOKClick();

    QPushButton* cmdOK;
    Textora* qzOrder;
    QLabel* lblVersion;
    QLabel* lblQzName;
    QLabel* lblTele;
    QLabel* lblCopyright;
    QLabel* lblCompuserve;
    QLabel* lblInternet;
    QLabel* lblFax;
    Pixora* qzAbout;

    int CycleStep = 0; // 1..6 once the first cycle has begun
};
