/*
 * Runs all five dialog test classes in one QApplication, with the classic look applied first. The
 * exit code is the sum of their results, so any failing suite gives a non-zero exit.
 */
#include "ClassicStyle.h"

#include <QApplication>
#include <QTest>

int runRotateDialogTests(int argc, char** argv);
int runCropDialogTests(int argc, char** argv);
int runPaletteDialogTests(int argc, char** argv);
int runCancelDialogTests(int argc, char** argv);
int runBevelDialogTests(int argc, char** argv);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::useClassicLook();
    int failures = 0;
    failures += runRotateDialogTests(argc, argv);
    failures += runCropDialogTests(argc, argv);
    failures += runPaletteDialogTests(argc, argv);
    failures += runCancelDialogTests(argc, argv);
    failures += runBevelDialogTests(argc, argv);
    return failures;
}
