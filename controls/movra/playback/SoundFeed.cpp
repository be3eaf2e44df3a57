/*
 * Copies what the ring holds under the pipeline's lock, then wakes waiters outside it, only when
 * bytes were taken.
 */
#include "SoundFeed.h"

namespace movra {

SoundFeed::Piece SoundFeed::take(char* out, int64_t maxBytes)
{
    Piece piece;
    {
        std::lock_guard lock(p_.mutex);
        piece.bytes = ring_.read(out, maxBytes, piece.startUs);
        piece.usPerByte = ring_.usPerByte();
        piece.ended = ring_.drained();
    }
    if (piece.bytes > 0)
        p_.changed.notify_all();
    return piece;
}

} // namespace movra
