/*
 * Makes one temporary folder with mkdtemp and holds an exclusive flock on a lock file inside it
 * for as long as the object lives. Its path is also copied into a fixed buffer, so handlers for
 * fatal signals, installed once per process, can kill the running converter group and remove the
 * folder with a forked rm. On construction, sibling folders whose lock can be taken are removed as
 * leftovers. The destructor clears the buffer before removing its own folder.
 */
#include "private_folder.h"

#include "automation/error.h"
#include "filename/native_name.h"

#include <QDir>
#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace wordproc::convert {

namespace {

const QString Prefix = QStringLiteral("vandrel-convert-");
const QString LockName = QStringLiteral("lock");

// This is set around each converter run and read inside the signal handler, which is why it is
// atomic.
std::atomic<pid_t> runningGroup{0};
// The folder to remove from a signal handler, as the arguments of rm, made beforehand since a
// handler may not allocate.
char removalPath[4096];
bool handlersInstalled = false;

void removeFromHandler() {
    if (removalPath[0] == '\0')
        return;
    const pid_t child = fork();
    if (child == 0) {
        char rm[] = "rm";
        char options[] = "-rf";
        char end[] = "--";
        char* argv[] = {rm, options, end, removalPath, nullptr};
        char* envp[] = {nullptr};
        // A fixed program path and an empty environment mean nothing from this process's
        // environment is looked up.
        execve("/bin/rm", argv, envp);
        _exit(127);
    }
    if (child > 0)
        waitpid(child, nullptr, 0);
}

void onFatalSignal(int signal) {
    if (const pid_t group = runningGroup.load(); group > 0)
        kill(-group, SIGKILL);
    removeFromHandler();
    raise(signal); // the default action now, as installed with SA_RESETHAND
}

void installHandlers() {
    if (handlersInstalled)
        return;
    handlersInstalled = true;
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    // SA_RESETHAND restores the default action on entry, so the re-raise in the handler ends the
    // process instead of running the handler again.
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGABRT, SIGFPE}) {
        struct sigaction previous {};
        sigaction(signal, nullptr, &previous);
        if (previous.sa_handler == SIG_DFL) // another handler stays in charge
            sigaction(signal, &action, nullptr);
    }
}

// Removes the folders of programs that ended without removing theirs: their lock is free.
void removeLeftovers(const QDir& temporary) {
    for (const QString& name :
         temporary.entryList({Prefix + QStringLiteral("*")}, QDir::Dirs | QDir::NoSymLinks)) {
        const QByteArray lock = filename::encodeName(temporary.filePath(name + u'/' + LockName));
        const int descriptor = open(lock.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        // A folder with no lock file that can be opened is left alone.
        if (descriptor < 0)
            continue;
        // With LOCK_NB, the lock fails at once while a live process holds it, so only a folder
        // whose owner has ended is removed.
        const bool abandoned = flock(descriptor, LOCK_EX | LOCK_NB) == 0;
        close(descriptor);
        if (abandoned)
            QDir(temporary.filePath(name)).removeRecursively();
    }
}

} // namespace

PrivateFolder::PrivateFolder() {
    const QDir temporary(QDir::tempPath());
    removeLeftovers(temporary);
    QByteArray pattern =
        filename::encodeName(temporary.filePath(Prefix + QStringLiteral("XXXXXX")));
    if (!mkdtemp(pattern.data()))
        throw automation::Error(
            automation::errors::InvalidProcedureCall,
            QStringLiteral("Cannot make a private folder in %1: %2.")
                .arg(temporary.path(), QString::fromLocal8Bit(strerror(errno))));
    path_ = filename::decodeName(pattern);
    const QByteArray lock = pattern + '/' + LockName.toLatin1();
    // A flock is released when its holder ends, even by SIGKILL, which is how later processes
    // recognise leftovers. O_CLOEXEC keeps the lock descriptor out of the converter's processes.
    lock_ = open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock_ >= 0)
        flock(lock_, LOCK_EX);
    // The path is copied only when it fits along with its terminating zero.
    if (std::size_t(pattern.size()) < sizeof removalPath)
        std::memcpy(removalPath, pattern.constData(), std::size_t(pattern.size()) + 1);
    installHandlers();
}

PrivateFolder::~PrivateFolder() {
    // The buffer is cleared first, so a signal arriving during the removal starts no second rm.
    removalPath[0] = '\0';
    QDir(path_).removeRecursively();
    if (lock_ >= 0)
        close(lock_);
}

QString PrivateFolder::newFolder(const QString& stem) {
    // The counter is shared by all stems and only grows; e.g. profile1 followed by
    // newFolder("out") gives out2.
    const QString folder = path_ + u'/' + stem + QString::number(++folders_);
    QDir().mkpath(folder);
    return folder;
}

void PrivateFolder::setRunningGroup(pid_t group) {
    runningGroup = group;
}

} // namespace wordproc::convert
