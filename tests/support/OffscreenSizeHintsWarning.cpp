// Qt's offscreen platform cannot hand a window's size limits on, and warns "This plugin does not support
// propagateSizeHints()" each time Qt's own layouts and message boxes set them, dozens of times a test, burying
// what the test itself says. Every Qt Test log drops exactly that warning; every other message goes where it went.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QtGlobal>
#include <atomic>

namespace {

QtMessageHandler defaultHandler = nullptr;
std::atomic<QtMessageHandler> nextHandler = nullptr;

void dropSizeHintsWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    nextHandler.load()(type, context, message);
}

// Qt Test installs a handler of its own while its log is open (during QTest::qExec) and puts back the one it found
// when it closes it; its handler must not be called after that. So the filter stands only in front of a test log:
// every event of the application's thread checks which handler is current. Messages of other threads meanwhile go to
// the default handler at worst.
void putInFront()
{
    const QtMessageHandler kept = nextHandler.exchange(defaultHandler);
    const QtMessageHandler current = qInstallMessageHandler(dropSizeHintsWarning);
    if (current == dropSizeHintsWarning)
        nextHandler = kept; // still in front of the open log
    else if (current == defaultHandler)
        qInstallMessageHandler(nullptr); // no log open
    else
        nextHandler = current; // a log opened
}

class KeepInFront : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent*) override
    {
        putInFront();
        return false;
    }
};

void start()
{
    defaultHandler = qInstallMessageHandler(nullptr);
    nextHandler = defaultHandler;
    QCoreApplication::instance()->installEventFilter(new KeepInFront(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(start)
