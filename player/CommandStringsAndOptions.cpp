// frmMovraTest: the command-string box, the time format and the Speed and Volume bars.
#include "frmMovraTest.h"

#include "BarScales.h"
#include "Movra.h"
#include "NumberText.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

bool frmMovraTest::txtMCIKeyPress(const QKeyEvent& key)
{
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    // Keys that type nothing (Shift, arrows) are not key presses of the box.
    if (!enter && key.text().isEmpty())
        return false;
    if (enter)
        Movra1->setCommandString(txtMCI->text());
    ShowCommandResult();
    return enter;
}

void frmMovraTest::timeFormatClick(int timeFormat)
{
    Movra1->setTimeFormat(timeFormat);
    // Position and length are shown again at once in the new unit.
    Timer1Tick();
}

void frmMovraTest::hsbSpeedChange()
{
    lblSpeed->setText(platform::displayNumber(hsbSpeed->value()) + QLatin1Char('%'));
    Movra1->setSpeed(speedFromBar(hsbSpeed->value()));
    ShowCommandResult();
}

void frmMovraTest::hsbWaveVolumeChange()
{
    lblWaveVolume->setText(platform::displayNumber(hsbWaveVolume->value()) + QLatin1Char('%'));
    // The control keeps whole volume steps; it takes the scaled value rounded as the desktop converted it.
    Movra1->setWaveVolume(roundHalfEven(waveVolumeFromBar(hsbWaveVolume->value())));
    ShowCommandResult();
}
