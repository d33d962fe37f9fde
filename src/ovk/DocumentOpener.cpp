#include "ovk/DocumentOpener.h"

#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <sys/types.h>

namespace ovk {

namespace {
/// Milliseconds an opener is given to end after it was asked to, before it is killed.
constexpr int openerGrace = 1000;

/// Sends the signal to the whole group the opener leads (it is its session's leader).
void signalGroup(qint64 pid, int signal) {
    if (pid > 0)
        ::kill(-static_cast<pid_t>(pid), signal);
}
} // namespace

DocumentOpener::DocumentOpener(QObject* parent, QString program, QStringList arguments)
    : QObject(parent), program_(std::move(program)), arguments_(std::move(arguments)) {
    if (program_.isEmpty())
        program_ = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
}

DocumentOpener::~DocumentOpener() { endAll(); }

bool DocumentOpener::open(const QString& fileName) {
    if (program_.isEmpty())
        return false;
    // setsid makes the opener the leader of a new session and process group: everything it
    // starts can be ended with it. Without setsid it runs in the program's own group, where it
    // can only be ended alone.
    const QString setsid = QStandardPaths::findExecutable(QStringLiteral("setsid"));
    QStringList arguments = arguments_;
    arguments << fileName;
    auto* process = new QProcess(this);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setInputChannelMode(QProcess::ForwardedInputChannel);
    if (!setsid.isEmpty()) {
        arguments.prepend(program_);
        process->start(setsid, arguments);
    } else {
        process->start(program_, arguments);
    }
    if (process->state() == QProcess::NotRunning) {
        delete process;
        return false;
    }
    // The opener is reaped when it ends; the group it leads may live on after it (a handler that
    // it started in the background) and is ended with the rest.
    processes_.push_back({process, process->processId(), !setsid.isEmpty()});
    return true;
}

std::vector<qint64> DocumentOpener::running() const {
    std::vector<qint64> out;
    for (const Opened& o : processes_)
        if (o.process->state() != QProcess::NotRunning)
            out.push_back(o.pid);
    return out;
}

void DocumentOpener::endAll() {
    for (const Opened& o : processes_) {
        QProcess* process = o.process;
        const qint64 pid = o.pid;
        const bool group = o.ownGroup;
        if (group)
            signalGroup(pid, SIGTERM);
        else
            process->terminate();
        if (process->state() != QProcess::NotRunning && !process->waitForFinished(openerGrace))
            process->kill();
        process->waitForFinished(openerGrace);
        // What of the group did not end when asked is killed.
        if (group)
            signalGroup(pid, SIGKILL);
        delete process;
    }
    processes_.clear();
}

} // namespace ovk
