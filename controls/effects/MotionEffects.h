#pragma once
#include "EffectFrames.h"

#include <QImage>
#include <QSize>

// Effects that move or scale the pictures: slides, pushes, zooms, squashes, stretches, door rotations,
// rolls and interlaced slides.
namespace effects::motion {

bool isMotionEffect(int effect);
int stepCount(int effect, QSize size, int grain);
// Frame `step` (0 < step < stepCount) of a motion effect.
void compose(QImage& out, int effect, const QImage& from, const QImage& to, int step, int grain,
             const FrameStyle& style);

} // namespace effects::motion
