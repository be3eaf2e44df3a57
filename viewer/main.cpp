#include "frmPixoDemo.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    frmPixoDemo window;
    window.showMaximized();
    return app.exec();
}
