/*
 * Holds each thread's watch in a thread-local pointer; WatchedDecode saves the one it replaces and
 * restores it on exit, so nested scopes unwind in order.
 */
#include "DecodeWatch.h"

namespace pixora {

namespace {

thread_local DecodeWatch* currentWatch = nullptr;

} // namespace

WatchedDecode::WatchedDecode(DecodeWatch& watch) : outer_(currentWatch) { currentWatch = &watch; }

WatchedDecode::~WatchedDecode() { currentWatch = outer_; }

bool decodeCancelled() { return currentWatch && currentWatch->cancelled(); }

void reportRowsDone(const QImage& picture, int rowsDone)
{
    if (currentWatch && currentWatch->rowsDone)
        currentWatch->rowsDone(picture, rowsDone);
}

} // namespace pixora
