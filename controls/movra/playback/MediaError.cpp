/*
 * Turns each MediaError code into the one English sentence the control shows for it, with an empty
 * string for success and a generic sentence for any value the enumeration does not name.
 */
#include "MediaError.h"

namespace movra {

// The switch has no default label, so a compiler that warns on unhandled enumerators will flag any
// code added to MediaError but not given a message here.
QString errorMessage(MediaError error)
{
    switch (error) {
    // Success yields an empty string rather than a message, so callers can test the result with
    // isEmpty().
    case MediaError::None: return {};
    case MediaError::NoFileName: return QStringLiteral("No file name has been given.");
    case MediaError::FileNotFound: return QStringLiteral("The file cannot be found or cannot be read.");
    case MediaError::NotAMediaFile: return QStringLiteral("The file is not an AVI or MOV video file.");
    case MediaError::DamagedFile: return QStringLiteral("The video file is damaged and cannot be opened.");
    case MediaError::NoVideoStream: return QStringLiteral("The file contains no video.");
    case MediaError::UnsupportedCodec:
        return QStringLiteral("The video is compressed in a format that cannot be decoded.");
    case MediaError::DecodeFailed: return QStringLiteral("Part of the video is damaged and could not be decoded.");
    case MediaError::NotOpen: return QStringLiteral("No video file is open.");
    case MediaError::PositionOutOfRange: return QStringLiteral("The position is outside the length of the video.");
    case MediaError::UnknownCommand: return QStringLiteral("The command is not recognized.");
    case MediaError::MissingArgument: return QStringLiteral("The command is missing a required value.");
    case MediaError::BadArgument: return QStringLiteral("The command contains a word or value that is not valid here.");
    case MediaError::UnknownDevice: return QStringLiteral("The device name is not known.");
    case MediaError::InvalidCommandCode: return QStringLiteral("The command code is not valid.");
    case MediaError::ValueOutOfRange: return QStringLiteral("The value is out of range.");
    case MediaError::ReversedRange: return QStringLiteral("The end position lies before the start position.");
    case MediaError::EmptyCommand: return QStringLiteral("No command was given.");
    case MediaError::NotSupported: return QStringLiteral("The command is not supported for this device.");
    case MediaError::SoundDeviceLost:
        // This is the only message that says playback goes on: losing the sound device leaves the
        // video running.
        return QStringLiteral("The sound device is not available; the video plays on without sound.");
    case MediaError::PictureTooLarge: return QStringLiteral("The video's picture is too large to be shown.");
    case MediaError::IndexTooLarge:
        return QStringLiteral("The video file lists more frames than it can hold and cannot be opened.");
    }
    // Reached when an int cast to MediaError matches no case, such as 16, which no enumerator
    // holds.
    return QStringLiteral("Unknown error.");
}

} // namespace movra
