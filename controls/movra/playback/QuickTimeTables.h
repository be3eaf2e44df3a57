#pragma once
#include "FileInput.h"

namespace movra {

// How many entries FFmpeg's QuickTime reader would make for a file's index, told from its box
// tree alone, before FFmpeg reads it: the samples of each track's sample-size table times the
// entries of its edit list (each entry lays out the samples it covers again), and the samples of
// every movie fragment. The tables declare counts that need not be backed by bytes (one sample
// size for all, an edit list repeating the whole track), so a small file can ask for millions.
// 0 for a file that is no QuickTime file.
int64_t quickTimeIndexEntries(const FileInput& input);

} // namespace movra
