#pragma once
#include <QString>

// Playback under stress: 4K60 H.264, 4K30 HEVC and 1080p60 H.264 clips (made once with the ffmpeg
// tool into `clipFolder`: a continuous quiet tone, with a beep and a white flash each second) played
// through the video control into a private PulseAudio server while two busy loops hold the cores.
// Per clip: frames shown against what FFmpeg's own multi-threaded decoder manages in real time
// under the same load, gaps in the recorded tone, A/V offset p95 from the recording, how long
// playing took against the clip's length, CPU, and the longest stall of the window's thread. Then
// the resident size after ten open, play, stop, close rounds of the 4K clip against a fresh start.
void reportStressPlayback(const QString& clipFolder);
