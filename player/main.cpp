#include "frmMovraTest.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    frmMovraTest window;
    window.show();
    return app.exec();
}
