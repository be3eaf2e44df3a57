#include "BarScales.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <limits>

int roundHalfEven(double value)
{
    // The default floating-point rounding mode already sends halves to the even neighbour.
    const double rounded = std::nearbyint(value);
    return int(std::clamp(rounded, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

int speedBarPosition(int speed)
{
    // The speed is a 16-bit number and is scaled in single precision.
    const auto speed16 =
        qint16(std::clamp(speed, int(std::numeric_limits<qint16>::min()), int(std::numeric_limits<qint16>::max())));
    const float percent = float(speed16) / 10.0f;
    return std::clamp(roundHalfEven(percent), kSpeedBarMin, kSpeedBarMax);
}

int volumeBarPosition(int waveVolume)
{
    // Clamping first keeps the 32-bit product "volume × 100" from overflowing.
    const int volume = std::clamp(waveVolume, -1000000, 1000000);
    const double percent = double(volume * 100) / kWaveVolumeFull;
    return std::clamp(roundHalfEven(percent), kVolumeBarMin, kVolumeBarMax);
}

int speedFromBar(int position) { return position * kSpeedPerPercent; }

double waveVolumeFromBar(int position) { return position * kWaveVolumePerPercent; }
