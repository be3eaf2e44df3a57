/*
 * Describes the sixteen playback buttons as one constant table, which the window walks both to
 * build its buttons and to run them. Each entry holds the object name, the caption, the command
 * code written into the control, the Last Cmd text, the position and width in twips, and two tags.
 * playbackButtonClick reads those tags to decide what happens before and after the command. Column
 * starts and the shared width and height keep the three-column grid aligned.
 */
#pragma once
#include "Movra.h"

#include <array>

// The sixteen playback buttons: what each writes into the video control, what it names in the Last Cmd panel
// (in caption form: "&&" stands for one "&"), where it sits, and what it does around the command.
struct PlaybackButton {
    // Before decides whether polling stops ahead of the command; Close and Open & Cue stop it, so
    // a tick cannot refill the panels they set.
    enum class Before { Nothing, PollingOff };
    // After picks the follow-up: PollingOn restarts the timer, the Show tags fill panels once from
    // the control, EmptyStatus clears them, and OpenSteps hands the whole click to cmdOpenClick.
    enum class After { PollingOn, ShowMode, EmptyStatus, ShowSeekPosition, ShowCue, OpenSteps };

    // name becomes the created button's object name; caption is its text, where "&&" shows one
    // ampersand.
    const char* name;
    const char* caption;
    int code;
    // Caption-form text for the Last Cmd panel, passed through shownCaption; it may differ from
    // the button, as "Seek To End" against "Seek End".
    const char* lastCmdText;
    // Twips converted by placeTwips when the button is built; every entry uses the shared height.
    double leftTwips;
    double topTwips;
    double widthTwips;
    Before before;
    After after;
};

// Columns start one width apart (120, 1440, 2760), so buttons in a row touch; the last button's
// 3960 spans all three.
constexpr double kPlaybackButtonWidthTwips = 1320;
constexpr double kPlaybackButtonHeightTwips = 360;
constexpr double kLeftColumnTwips = 120;
constexpr double kMiddleColumnTwips = 1440;
constexpr double kRightColumnTwips = 2760;

// In row order, which is also the order in which activation repaints them.
inline constexpr std::array<PlaybackButton, 16> kPlaybackButtons{{
    {"cmdOpen", "Open", Movra::kOpen, "Open", kLeftColumnTwips, 4470, kPlaybackButtonWidthTwips,
     PlaybackButton::Before::Nothing, PlaybackButton::After::OpenSteps},
    {"cmdClose", "Close", Movra::kClose, "Close", kMiddleColumnTwips, 4470, kPlaybackButtonWidthTwips,
     PlaybackButton::Before::PollingOff, PlaybackButton::After::EmptyStatus},
    {"cmdPlay", "Play", Movra::kPlay, "Play", kRightColumnTwips, 4470, kPlaybackButtonWidthTwips,
     PlaybackButton::Before::Nothing, PlaybackButton::After::PollingOn},
    {"cmdOpenCue", "Open && Cue", Movra::kOpenCue, "Open && Cue", kLeftColumnTwips, 4815, kPlaybackButtonWidthTwips,
     PlaybackButton::Before::PollingOff, PlaybackButton::After::ShowCue},
    {"cmdOpenPlay", "Open && Play", Movra::kOpenPlay, "Open && Play", kMiddleColumnTwips, 4815,
     kPlaybackButtonWidthTwips, PlaybackButton::Before::Nothing, PlaybackButton::After::PollingOn},
    {"cmdCue", "Cue", Movra::kCue, "Cue", kRightColumnTwips, 4815, kPlaybackButtonWidthTwips,
     PlaybackButton::Before::Nothing, PlaybackButton::After::ShowCue},
    {"cmdSeekEnd", "Seek End", Movra::kSeekEnd, "Seek To End", kLeftColumnTwips, 5160, kPlaybackButtonWidthTwips,
     PlaybackButton::Before::Nothing, PlaybackButton::After::ShowSeekPosition},
    {"cmdSeekStart", "Seek Start", Movra::kSeekStart, "Seek To Start", kMiddleColumnTwips, 5160,
     kPlaybackButtonWidthTwips, PlaybackButton::Before::Nothing, PlaybackButton::After::ShowSeekPosition},
    {"cmdSeekTo", "Seek To", Movra::kSeekTo, "Seek", kRightColumnTwips, 5160, kPlaybackButtonWidthTwips,
     PlaybackButton::Before::Nothing, PlaybackButton::After::ShowSeekPosition},
    {"cmdPause", "Pause", Movra::kPause, "Pause", kLeftColumnTwips, 5490, kPlaybackButtonWidthTwips,
     PlaybackButton::Before::Nothing, PlaybackButton::After::ShowMode},
    {"cmdResume", "Resume", Movra::kResume, "Resume", kMiddleColumnTwips, 5505, kPlaybackButtonWidthTwips,
     PlaybackButton::Before::Nothing, PlaybackButton::After::PollingOn},
    {"cmdStop", "Stop", Movra::kStop, "Stop", kRightColumnTwips, 5505, kPlaybackButtonWidthTwips,
     PlaybackButton::Before::Nothing, PlaybackButton::After::ShowMode},
    {"cmdPlayFromTo", "Play From/To", Movra::kPlayFromTo, "Play From/To", kLeftColumnTwips, 5850,
     kPlaybackButtonWidthTwips, PlaybackButton::Before::Nothing, PlaybackButton::After::PollingOn},
    {"cmdPlayFrom", "Play From", Movra::kPlayFrom, "Play From", kMiddleColumnTwips, 5850, kPlaybackButtonWidthTwips,
     PlaybackButton::Before::Nothing, PlaybackButton::After::PollingOn},
    {"cmdPlayTo", "Play To", Movra::kPlayTo, "Play To", kRightColumnTwips, 5850, kPlaybackButtonWidthTwips,
     PlaybackButton::Before::Nothing, PlaybackButton::After::PollingOn},
    {"cmdPlayFromStart", "Play From Start", Movra::kPlayFromStart, "Play From Start", kLeftColumnTwips, 6195, 3960,
     PlaybackButton::Before::Nothing, PlaybackButton::After::PollingOn},
}};
