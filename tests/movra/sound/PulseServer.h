#pragma once
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A PulseAudio server of our own with one virtual output (a null sink), started as an ordinary
// child process in a private runtime folder, so that nothing else on the machine is touched.
class PulseServer {
public:
    ~PulseServer();
    // Starts it (again); false with the reason in `error` when it cannot run.
    bool start(QString& error);
    // Kills it at once, as a crash would.
    void kill();
    // The address to give libpulse (pa_context_connect) or PULSE_SERVER.
    QString address() const;
    static QString sinkName() { return QStringLiteral("lumora_test"); }
    static QString monitorName() { return sinkName() + QStringLiteral(".monitor"); }

private:
    QTemporaryDir folder_;
    QProcess process_;
};
