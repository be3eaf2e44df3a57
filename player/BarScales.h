#pragma once

// How the Speed and Volume bars map to the video control's settings. The bars count percent; the control
// counts Speed in thousandths of normal speed and WaveVolume from 0 to 65535.

constexpr int kSpeedBarMin = 1;
constexpr int kSpeedBarMax = 200;
constexpr int kVolumeBarMin = 0;
constexpr int kVolumeBarMax = 100;
constexpr int kSpeedPerPercent = 10;
constexpr double kWaveVolumePerPercent = 655.35;
constexpr double kWaveVolumeFull = 65535;

// Rounds to the nearest whole number, exact halves to the even neighbour.
int roundHalfEven(double value);

// Bar positions read from the control's settings, limited to the bars' ranges.
int speedBarPosition(int speed);
int volumeBarPosition(int waveVolume);

// Control settings written from bar positions.
int speedFromBar(int position);
double waveVolumeFromBar(int position);
