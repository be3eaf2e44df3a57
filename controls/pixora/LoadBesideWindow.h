#pragma once
#include "DecodeWatch.h"
#include "PicturePipeline.h"

#include <QEventLoop>
#include <QImage>
#include <QSize>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace pixora {

// One load run on a worker thread while the calling thread goes on handling its events (repaints,
// timers, user input), so a long load or colour reduction does not freeze the window and the user may
// start another, quit, or close the window. run() returns when the picture is loaded, like loadPicture
// itself, or at once when the load is abandoned: then the worker is told to stop at its next row or
// band, and its result is dropped.
class LoadBesideWindow {
public:
    using Load = std::function<DecodeResult()>;

    LoadBesideWindow(const QString& path, const LoadSettings& settings);
    // Runs load instead of loadPicture: a load that polls decodeCancelled() stops when abandoned. A reduced
    // first view, when asked for, comes from the file at path.
    explicit LoadBesideWindow(Load load, const QString& path = {});
    ~LoadBesideWindow();
    LoadBesideWindow(const LoadBesideWindow&) = delete;
    LoadBesideWindow& operator=(const LoadBesideWindow&) = delete;

    // Asks for a first view while the load runs: the top-left corner of the picture, at most `size`,
    // handed to `shown` on the calling thread each time more of its rows are decoded. Only decoders that
    // produce their rows top first, in their final colours, report them; others show nothing early.
    void showFirstRows(QSize size, std::function<void(const QImage&)> shown);

    // Asks for a first view of the whole picture, reduced but at least `size`, decoded beside the full
    // decode: handed to `shown` on the calling thread if it comes first. Only large JPEG files have one
    // (see decodeReducedJpeg).
    void showReducedFirst(QSize size, std::function<void(const QImage&)> shown);

    // The load's result, or nothing when it was abandoned: by abandon() from a handler that ran during
    // the wait, or by the application quitting.
    std::optional<DecodeResult> run();

    // Called on the calling thread during run(): run() returns without a result.
    void abandon();

private:
    void takeFirstRows(const QImage& picture, int rowsDone); // on the worker thread
    void deliverFirstRows();                                 // on the calling thread
    void makeReducedFirst();                                 // on a thread of its own

    QString path_; // empty for a load given as a function
    Load load_;
    DecodeWatch watch_;
    QEventLoop waiting_;
    std::thread worker_;
    DecodeResult result_;
    std::atomic<bool> done_{false};
    bool abandoned_ = false;
    bool running_ = false;

    std::function<void(const QImage&)> firstRowsShown_;
    QSize firstViewSize_;
    std::mutex firstViewLock_; // guards the two below
    QImage firstView_;         // the top-left corner, filled as rows come
    int firstViewRows_ = 0;
    std::atomic<bool> firstViewPosted_{false}; // a delivery is on its way: one at a time is enough

    std::function<void(const QImage&)> reducedShown_;
    QSize reducedSize_;
    // Beside the full decode, so that it does not delay it; stopped when the full picture is in first.
    std::thread reducedWorker_;
    DecodeWatch reducedWatch_;
};

} // namespace pixora
