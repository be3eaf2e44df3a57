#include "LoadBesideWindow.h"

#include <QEventLoop>

#include <thread>

namespace pixora {

DecodeResult loadPictureBesideWindow(const QString& path, const LoadSettings& settings)
{
    DecodeResult result;
    QEventLoop waiting;
    std::thread worker([&] {
        result = loadPicture(path, settings);
        // Queued, so it takes effect inside exec() even when the load ends before it starts.
        QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    return result;
}

} // namespace pixora
