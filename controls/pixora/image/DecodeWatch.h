#pragma once
#include <QImage>

#include <atomic>
#include <functional>

namespace pixora {

// What the thread that runs a load may ask of the decoders under it: to stop early (the user
// quit or closed the window) and to see the top rows of the picture as soon as they are final.
// A decoder polls decodeCancelled() in its row or band loop and calls reportRowsDone() after each;
// without a watch installed on the thread, both cost a thread-local read.
class DecodeWatch {
public:
    // Any thread: the decoder stops at its next row or band and fails; its result is to be dropped.
    void cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    bool cancelled() const { return cancelled_.load(std::memory_order_relaxed); }

    // Called on the decoding thread: rows [0, rowsDone) of picture hold their final pixels, as the
    // picture will be shown (upright). picture is the decoder's own: read it there, keep no copy.
    std::function<void(const QImage& picture, int rowsDone)> rowsDone;

private:
    std::atomic<bool> cancelled_{false};
};

// Installs a watch on the current thread for the scope's lifetime.
class WatchedDecode {
public:
    explicit WatchedDecode(DecodeWatch& watch);
    ~WatchedDecode();
    WatchedDecode(const WatchedDecode&) = delete;
    WatchedDecode& operator=(const WatchedDecode&) = delete;

private:
    DecodeWatch* outer_;
};

bool decodeCancelled();
void reportRowsDone(const QImage& picture, int rowsDone);

} // namespace pixora
