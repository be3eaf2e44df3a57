#include "LoadBesideWindow.h"

#include "JpegDecoder.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>

namespace pixora {

LoadBesideWindow::LoadBesideWindow(const QString& path, const LoadSettings& settings)
    // The worker gets its own copies: the window may change the caller's while it runs.
    : LoadBesideWindow([path, settings] { return loadPicture(path, settings); }, path)
{
}

LoadBesideWindow::LoadBesideWindow(Load load, const QString& path) : path_(path), load_(std::move(load)) {}

LoadBesideWindow::~LoadBesideWindow()
{
    watch_.cancel();
    reducedWatch_.cancel();
    if (worker_.joinable())
        worker_.join();
    if (reducedWorker_.joinable())
        reducedWorker_.join();
}

void LoadBesideWindow::showFirstRows(QSize size, std::function<void(const QImage&)> shown)
{
    firstViewSize_ = size;
    firstRowsShown_ = std::move(shown);
    watch_.rowsDone = [this](const QImage& picture, int rowsDone) { takeFirstRows(picture, rowsDone); };
}

void LoadBesideWindow::showReducedFirst(QSize size, std::function<void(const QImage&)> shown)
{
    reducedSize_ = size;
    reducedShown_ = std::move(shown);
}

void LoadBesideWindow::makeReducedFirst()
{
    QFile file(path_);
    if (path_.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    const uchar* mapped = file.map(0, file.size());
    if (!mapped || file.size() < 3 || mapped[0] != 0xFF || mapped[1] != 0xD8 || mapped[2] != 0xFF)
        return;
    QImage reduced = decodeReducedJpeg(QByteArrayView(mapped, file.size()), reducedSize_);
    if (reduced.isNull() || reducedWatch_.cancelled())
        return;
    QMetaObject::invokeMethod(
        &waiting_,
        [this, reduced = std::move(reduced)] {
            if (running_ && !abandoned_)
                reducedShown_(reduced);
        },
        Qt::QueuedConnection);
}

std::optional<DecodeResult> LoadBesideWindow::run()
{
    running_ = true;
    worker_ = std::thread([this] {
        const WatchedDecode watched(watch_);
        // An exception must not leave the thread (that would end the program): it becomes the load's
        // error code.
        try {
            result_ = load_();
        } catch (const std::bad_alloc&) {
            result_ = decodeFailure(kImageMemoryError);
        } catch (const std::exception&) {
            result_ = decodeFailure(kImageUnreadable);
        }
        reducedWatch_.cancel();
        done_.store(true, std::memory_order_release);
        // Queued, so it takes effect inside exec() even when the load ends before it starts.
        QMetaObject::invokeMethod(&waiting_, &QEventLoop::quit, Qt::QueuedConnection);
    });
    if (reducedShown_) {
        reducedWorker_ = std::thread([this] {
            const WatchedDecode watched(reducedWatch_);
            try {
                makeReducedFirst();
            } catch (const std::exception&) {
                // Only a first view is lost: the full decode reports what is wrong with the file.
            }
        });
    }
    // exec() also returns when the application quits (it ends every running event loop), and at once
    // when it already has.
    if (!abandoned_)
        waiting_.exec();
    const bool finished = !abandoned_ && done_.load(std::memory_order_acquire);
    if (!finished)
        watch_.cancel();
    worker_.join();
    reducedWatch_.cancel();
    if (reducedWorker_.joinable())
        reducedWorker_.join();
    running_ = false;
    if (!finished)
        return std::nullopt;
    return std::move(result_);
}

void LoadBesideWindow::abandon()
{
    abandoned_ = true;
    watch_.cancel();
    reducedWatch_.cancel();
    waiting_.quit();
}

void LoadBesideWindow::takeFirstRows(const QImage& picture, int rowsDone)
{
    if (picture.depth() != 32)
        return;
    {
        const std::lock_guard lock(firstViewLock_);
        if (firstView_.isNull()) {
            firstView_ = QImage(std::min(firstViewSize_.width(), picture.width()),
                                std::min(firstViewSize_.height(), picture.height()), picture.format());
            if (firstView_.isNull())
                return;
        }
        const int until = std::min(rowsDone, firstView_.height());
        if (until <= firstViewRows_)
            return;
        const size_t rowBytes = size_t(firstView_.width()) * 4;
        for (int y = firstViewRows_; y < until; ++y)
            std::memcpy(firstView_.scanLine(y), picture.constScanLine(y), rowBytes);
        firstViewRows_ = until;
    }
    if (!firstViewPosted_.exchange(true))
        QMetaObject::invokeMethod(&waiting_, [this] { deliverFirstRows(); }, Qt::QueuedConnection);
}

void LoadBesideWindow::deliverFirstRows()
{
    QImage rows;
    {
        const std::lock_guard lock(firstViewLock_);
        firstViewPosted_.store(false);
        rows = firstView_.copy(0, 0, firstView_.width(), firstViewRows_);
    }
    // A delivery that arrives after the wait belongs to a load whose picture is already in.
    if (running_ && !abandoned_ && !rows.isNull())
        firstRowsShown_(rows);
}

} // namespace pixora
