#pragma once
#include "Effect.h"

#include <QColor>
#include <QImage>
#include <QRegion>
#include <QSize>

namespace effects {

inline constexpr int kTransitionStyleCount = 7;
// Grains are taken within 1..kMaxGrainPx: any grain as large as the picture already means a single step.
inline constexpr int kMaxGrainPx = 1 << 16;

// What a frame may paint besides the two pictures.
struct FrameStyle {
    bool wandEnabled = false;
    int wandWidth = 4; // wand bar width; the roller size of the roll effects
    QColor wandColor = Qt::red;
};

// True for the effect numbers that show the new picture at once.
bool isNoEffect(int effect);
// True for the rows the dissolve list names "No Effect": as a dissolve pass they show the target at once.
bool isDissolveNoEffect(int effect);

// Number of steps effect `effect` takes on pictures of `size` with `grain` pixels per step;
// 0 for the "No Effect" rows and for numbers outside the catalogue.
int stepCount(int effect, QSize size, int grain);

// Frame `step` of effect `effect` going from `from` to `to` (same size): step 0 is `from`,
// every step at or after stepCount() is `to` exactly. The result is ARGB32 premultiplied.
QImage composeFrame(int effect, const QImage& from, const QImage& to, int step, int grain,
                    const FrameStyle& style = {});
// The same frame written into `out`, whose buffer is reused when it already has the size: the form the
// animator uses for every frame.
void composeFrameInto(QImage& out, int effect, const QImage& from, const QImage& to, int step, int grain,
                      const FrameStyle& style = {});

// The part of the frame that may differ between steps `fromStep` and `toStep` of one run: what a host
// composes and repaints for a step, rather than the whole frame.
QRegion changedRegion(int effect, QSize size, int grain, int fromStep, int toStep, const FrameStyle& style = {});
// Brings `out`, holding the frame of another step of the same run, to frame `step` where `region` (from
// changedRegion()) says the two differ.
void composeRegionInto(QImage& out, const QRegion& region, int effect, const QImage& from, const QImage& to, int step,
                       int grain, const FrameStyle& style = {});

// The picture a transition covers the old one with: `style` 0..6 (solid, horizontal, vertical,
// downward diagonal, upward diagonal, cross, diagonal cross) in `fore` on `back`.
QImage transitionFill(QSize size, int style, const QColor& back, const QColor& fore);

// `image` with every pixel of `color` made fully transparent, so what lies behind shows through.
QImage maskTransparentColor(const QImage& image, const QColor& color);

} // namespace effects
