#include "office_process.h"

#include "private_folder.h"

#include <QElapsedTimer>
#include <QProcess>
#include <csignal>
#include <sched.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace wordproc::convert {

namespace {

constexpr int PollMilliseconds = 50;

// Runs in the child between fork and exec: only system calls.
void isolateChild(pid_t parent) {
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        _exit(1);
    // No network: a namespace of its own with no interface in it. Where the system refuses
    // user namespaces the converter still runs, with the profile's settings that keep it
    // from loading anything (macros off, links not updated).
    unshare(CLONE_NEWUSER | CLONE_NEWNET);
}

// Kills the converter's whole group unless it ended, whatever way the wait is left.
class GroupGuard {
public:
    explicit GroupGuard(QProcess& process) : process_(process) {}
    ~GroupGuard() { stop(); }
    void stop() {
        if (process_.state() != QProcess::NotRunning && process_.processId() > 0) {
            kill(-pid_t(process_.processId()), SIGKILL);
            process_.waitForFinished(-1);
        }
        PrivateFolder::setRunningGroup(0);
    }

private:
    QProcess& process_;
};

void readReports(QProcess& process, BatchEnd& end, QElapsedTimer& sinceReport) {
    while (process.canReadLine()) {
        const QString line = QString::fromUtf8(process.readLine());
        end.log += line;
        const bool converted = line.startsWith(QStringLiteral("convert "));
        if (converted || line.startsWith(QStringLiteral("Error: source file could not be"))) {
            ++end.reported;
            end.lastConverted = converted;
            sinceReport.restart();
        }
    }
}

} // namespace

BatchEnd runBatch(const BatchCall& call) {
    QProcess process;
    process.setProgram(call.program);
    process.setArguments(call.arguments + call.inputs);
    process.setProcessEnvironment(call.environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    const pid_t parent = getpid();
    process.setChildProcessModifier([parent] { isolateChild(parent); });
    GroupGuard guard(process);
    BatchEnd end;
    process.start();
    if (!process.waitForStarted(-1)) {
        end.failure = QStringLiteral("LibreOffice (%1) cannot be started: %2")
                          .arg(call.program, process.errorString());
        return end;
    }
    PrivateFolder::setRunningGroup(pid_t(process.processId()));

    QElapsedTimer sinceReport;
    sinceReport.start();
    const qint64 limit = qint64(call.secondsPerFile) * 1000;
    while (process.state() != QProcess::NotRunning && !process.waitForFinished(PollMilliseconds)) {
        readReports(process, end, sinceReport);
        if (sinceReport.elapsed() > limit) {
            guard.stop();
            end.failure = QStringLiteral("LibreOffice did not finish converting it within %1 "
                                         "seconds")
                              .arg(call.secondsPerFile);
            return end;
        }
        if (call.idle)
            call.idle();
    }
    readReports(process, end, sinceReport);
    end.log += QString::fromUtf8(process.readAll());
    guard.stop();
    if (process.exitStatus() == QProcess::CrashExit) {
        end.failure = QStringLiteral("LibreOffice stopped while converting it");
        return end;
    }
    end.finished = true;
    end.exitCode = process.exitCode();
    return end;
}

} // namespace wordproc::convert
