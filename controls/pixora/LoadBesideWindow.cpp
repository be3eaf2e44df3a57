#include "LoadBesideWindow.h"

#include <QEventLoop>

#include <exception>
#include <new>
#include <thread>

namespace pixora {

DecodeResult loadPictureBesideWindow(const QString& path, const LoadSettings& settings)
{
    DecodeResult result;
    QEventLoop waiting;
    // The worker gets its own copies: the window may change the caller's while it runs.
    std::thread worker([&result, &waiting, path, settings] {
        // An exception must not leave the thread (that would end the program): it becomes
        // the load's error code.
        try {
            result = loadPicture(path, settings);
        } catch (const std::bad_alloc&) {
            result = decodeFailure(kImageMemoryError);
        } catch (const std::exception&) {
            result = decodeFailure(kImageUnreadable);
        }
        // Queued, so it takes effect inside exec() even when the load ends before it starts.
        QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
    waiting.exec();
    worker.join();
    return result;
}

} // namespace pixora
