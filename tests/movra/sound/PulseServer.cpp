/*
 * Runs a private PulseAudio server as a child process, with one null sink and one unix socket,
 * both inside a temporary folder, and tears the process down on kill or destruction. start points
 * the child's home, runtime and state folders into that folder and drops PULSE_SERVER and the
 * D-Bus session address from its environment, so the child does not pick up another server's
 * settings. address() names the same socket that start passes to the protocol module. start can be
 * called again after kill.
 */
#include "PulseServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// Long enough for a machine that other work keeps busy; a server that started needs far less.
constexpr int kStartTimeoutMs = 30000;

// Makes one connect attempt on the unix socket and closes it at once, so it is true only while the
// server listens. A path that does not fit in sun_path together with its terminating zero gives
// false, which start treats as not ready yet until its time-out.
bool acceptsConnections(const QString& socketPath)
{
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un address{};
    if (path.size() >= qsizetype(sizeof address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (client < 0)
        return false;
    const bool accepted = ::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(client);
    return accepted;
}
} // namespace

// Asks the server to terminate, and kills it if it has not exited within 3 s, so the process never
// outlives the test that owns it.
PulseServer::~PulseServer()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(3000))
            process_.kill();
        process_.waitForFinished(3000);
    }
}

// The "unix:" prefix makes this the libpulse form of the socket path that start hands to
// module-native-protocol-unix.
QString PulseServer::address() const { return QStringLiteral("unix:") + folder_.filePath(QStringLiteral("native")); }

bool PulseServer::start(QString& error)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    if (program.isEmpty()) {
        error = QStringLiteral("pulseaudio is not installed: the sound tests need the Debian packages pulseaudio "
                               "and pulseaudio-utils (tools/install-deps installs them)");
        return false;
    }
    if (!folder_.isValid()) {
        error = QStringLiteral("no temporary folder for the sound server");
        return false;
    }
    const QString socket = folder_.filePath(QStringLiteral("native"));
    // A socket file left by a server that was killed is removed before the new server binds the
    // same path.
    QFile::remove(socket);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder_.path());
    environment.insert(QStringLiteral("HOME"), folder_.path());
    environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"), folder_.filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("PULSE_STATE_PATH"), folder_.filePath(QStringLiteral("state")));
    environment.remove(QStringLiteral("PULSE_SERVER"));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Stdout is discarded and stderr is forwarded, so only messages logged at level error reach
    // the test output.
    process_.setStandardOutputFile(QProcess::nullDevice());
    // --system=false: the CI runs as root, where the server would otherwise only warn; no
    // configuration files are read (-n), only the two modules asked for.
    process_.start(program,
                   {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--system=false"),
                    QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                    QStringLiteral("--realtime=false"), QStringLiteral("--high-priority=false"),
                    QStringLiteral("--log-target=stderr"), QStringLiteral("--log-level=error"), QStringLiteral("-L"),
                    QStringLiteral("module-null-sink sink_name=%1 rate=48000 channels=2").arg(sinkName()),
                    QStringLiteral("-L"),
                    QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=%1").arg(socket)});
    if (!process_.waitForStarted(kStartTimeoutMs)) {
        error = QStringLiteral("pulseaudio did not start: ") + process_.errorString();
        return false;
    }
    // The socket file appears when the server binds it, a moment before it listens: only a connection it accepts
    // shows it is ready.
    QElapsedTimer waited;
    waited.start();
    // Polls every 20 ms. It fails early when the child exits, and otherwise after kStartTimeoutMs
    // of polling, which comes on top of the time waitForStarted already spent.
    while (!acceptsConnections(socket)) {
        if (process_.state() == QProcess::NotRunning) {
            error = QStringLiteral("pulseaudio exited before it accepted connections at %1 (exit code %2)")
                        .arg(socket)
                        .arg(process_.exitCode());
            return false;
        }
        if (waited.elapsed() > kStartTimeoutMs) {
            error = QStringLiteral("pulseaudio did not accept connections at %1 within %2 s")
                        .arg(socket)
                        .arg(kStartTimeoutMs / 1000);
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

// Skips terminate, so the server gets no chance to clean up. Once it has finished, the destructor
// sees NotRunning and does nothing.
void PulseServer::kill()
{
    process_.kill();
    process_.waitForFinished(3000);
}
