#pragma once

namespace movra {

// The unit positions are given and reported in; the numbers are those of the control's
// TimeFormat property.
enum class TimeFormat { Frames = 0, Milliseconds = 1 };

// The kind of file the control plays; the numbers are those of its DeviceType property.
enum class DeviceType { Avi = 0, Mov = 1 };

} // namespace movra
