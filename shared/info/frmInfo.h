#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class Panel3D;

// The Information window both programs open modally: one fixed page about the suite, centred line by line
// in a 3-D panel on a blue window. Closed only by OK.
class frmInfo : public QDialog {
    Q_OBJECT
public:
    explicit frmInfo(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Command1Click();

    QPushButton* Command1;
    Panel3D* pnlInfo;
    QLabel* lblInfo;
};
