#pragma once
#include "MediaError.h"
#include "MediaUnits.h"

#include <QRect>
#include <QString>
#include <optional>

namespace movra {

// One command for the control, whether it came as a command code or as a command string: both
// are turned into this value and carried out by the same code (MediaController::execute).
struct MediaCommand {
    enum class Verb {
        Open,
        Close,
        Play,
        Pause,
        Resume,
        Stop,
        Seek,
        Cue,
        Status,
        Set,
        SetAudio,
        Where,
        Put,
        Window,
        Capability,
        Info,
    };
    enum class Then { Nothing, Cue, Play }; // what Open does once the file is open
    enum class SeekTarget { Position, Start, End };
    enum class Region { Source, Destination };
    enum class StatusItem {
        Mode,
        Position,
        Length,
        StartPosition,
        Ready,
        TimeFormat,
        FrameRate,
        Speed,
        Volume,
        MediaPresent,
        NumberOfTracks,
    };
    enum class CapabilityItem { CanPlay, CanSeek, HasAudio, HasVideo };
    enum class InfoItem { File };

    Verb verb = Verb::Status;
    bool wait = false;   // a command string's "wait": return only when playback has ended
    bool notify = false; // a command string's "notify": raise CommandDone even with Notify off

    // Open
    QString file; // empty: the control's FileName
    QString alias;
    std::optional<DeviceType> deviceType;
    Then then = Then::Nothing;

    // Play and Seek, in the time format's unit
    std::optional<qint64> from;
    std::optional<qint64> to;
    SeekTarget seekTarget = SeekTarget::Position;

    // Status, Capability, Info: the item asked for
    std::optional<StatusItem> status;
    std::optional<CapabilityItem> capability;
    std::optional<InfoItem> info;

    // Set and SetAudio
    std::optional<TimeFormat> timeFormat;
    std::optional<bool> audioOn;
    std::optional<int> speed;
    std::optional<int> volume; // 0..1000

    // Where and Put
    std::optional<Region> region;
    std::optional<QRect> rect; // Put without a rectangle returns to the default

    // Window
    std::optional<bool> show;
};

struct ParsedCommand {
    MediaError error = MediaError::None;
    MediaCommand command;
};

} // namespace movra
