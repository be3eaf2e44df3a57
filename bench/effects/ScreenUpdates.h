#pragma once
#include <QSize>

#include <vector>

// Display effects watched on screen: the image control in an offscreen window revealing one screen-sized
// picture after another, with every repaint the window gets counted.
struct ScreenRun {
    int effect = 0;
    int paints = 0;        // repaints of the control while the effect ran
    double seconds = 0;    // from the effect's start to its end, or to the end of the watch
    double cpuSeconds = 0; // the process's processor time meanwhile: what a busy machine does not stretch
    bool finished = true;  // false when the watch ended first
    double updatesPerSecond() const { return seconds > 0 ? paints / seconds : 0; }
};

struct ScreenFigures {
    ScreenRun wipe;                 // left to right, grain 1, delay 0: every column a step
    std::vector<ScreenRun> effects; // every effect at grain 16, delay 4
};

ScreenFigures watchEffectsOnScreen(QSize screen);
