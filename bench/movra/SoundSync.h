#pragma once

// Sound against picture as a listener gets them: the flash-and-beep clips played through the
// video control into a private PulseAudio server's virtual output, whose monitor is recorded.
// Prints the audio-minus-picture offset per clip (from the recording, not the control's own
// clock), the frames shown of those decoded, and the CPU used while playing.
void reportSoundSync();
