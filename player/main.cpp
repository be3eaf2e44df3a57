/*
 * Runs the player's main window in a Qt application with the classic look.
 */
#include "frmMovraTest.h"

#include "ClassicStyle.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    platform::useClassicLook();
    frmMovraTest window;
    window.show();
    return app.exec();
}
