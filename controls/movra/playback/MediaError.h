#pragma once
#include <QString>

namespace movra {

// The control's error codes (ErrorCode): 0 is success, every failure a small positive number
// with one clear English message.
enum class MediaError : int {
    None = 0,
    NoFileName = 1,
    FileNotFound = 2,
    NotAMediaFile = 3,
    DamagedFile = 4,
    NoVideoStream = 5,
    UnsupportedCodec = 6,
    DecodeFailed = 7,
    NotOpen = 8,
    PositionOutOfRange = 9,
    UnknownCommand = 10,
    MissingArgument = 11,
    BadArgument = 12,
    UnknownDevice = 13,
    InvalidCommandCode = 14,
    ValueOutOfRange = 15,
    ReversedRange = 17,
    EmptyCommand = 18,
    NotSupported = 19,
    SoundDeviceLost = 20,
    PictureTooLarge = 21,
    IndexTooLarge = 22,
};

QString errorMessage(MediaError error);

} // namespace movra
