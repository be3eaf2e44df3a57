/*
 * Applies the classic look before any widget exists, then shows the viewer maximized.
 */
#include "frmPixoDemo.h"

#include "ClassicStyle.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::useClassicLook();
    frmPixoDemo window;
    window.showMaximized();
    return app.exec();
}
