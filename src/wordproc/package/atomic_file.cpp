/*
 * Saves a file by creating a temporary file beside the real target, writing into it, flushing it
 * to disk and renaming it over the target, so the name holds either the old contents or the
 * complete new ones. The constructor resolves links, checks the target and opens the temporary
 * file; write and then commit must follow in that order. A failure discards the temporary file and
 * leaves the object unusable. The destructor discards whatever commit did not rename. Errors are
 * raised as save errors naming the path the caller gave.
 */
#include "filename/native_files.h"
#include "filename/native_name.h"
#include "open_error.h"
#include "package.h"

#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wordproc {

namespace {

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// "a/b.doc" gives "a", "/b.doc" gives "/", and "b.doc" gives ".".
QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.first(slash);
}

// A new file beside the target with a name nobody holds; its permissions are the target's
// when it exists, else what the user's mask leaves of read-write for all, as for any new file.
int createTemporary(const QByteArray& target, QByteArray& temporary) {
    struct stat existing {};
    const bool replaces = ::stat(target.constData(), &existing) == 0;
    for (;;) {
        // The random base-36 suffix makes clashes rare. With O_EXCL a clash fails with EEXIST and
        // the loop tries another name; any other failure returns -1 with errno set.
        temporary = target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int descriptor =
            ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno == EEXIST)
            continue;
        // Masking with 07777 copies the permission, setuid, setgid and sticky bits but not the
        // file type.
        if (descriptor >= 0 && replaces && ::fchmod(descriptor, existing.st_mode & 07777) != 0) {
            const int error = errno;
            ::close(descriptor);
            ::unlink(temporary.constData());
            // errno is restored so the caller reports the chmod failure rather than a result of
            // close or unlink.
            errno = error;
            return -1;
        }
        return descriptor;
    }
}

// Why nothing can be created beside `target`, naming its folder when that is the cause.
QString creationProblem(const QByteArray& target, int error) {
    const QByteArray folder = folderOf(target);
    struct stat status {};
    // The folder is named as missing only when it cannot be examined and the open failed for a
    // missing path component.
    if (::stat(folder.constData(), &status) != 0 && (error == ENOENT || error == ENOTDIR))
        return QStringLiteral("its folder \"%1\" does not exist").arg(filename::decodeName(folder));
    if (::stat(folder.constData(), &status) == 0 && !S_ISDIR(status.st_mode))
        return QStringLiteral("\"%1\" is not a folder").arg(filename::decodeName(folder));
    if (error == EACCES || error == EPERM || error == EROFS)
        return QStringLiteral("its folder \"%1\" cannot be written (%2)")
            .arg(filename::decodeName(folder), systemReason(error));
    return systemReason(error);
}

} // namespace

AtomicFile::AtomicFile(const QString& path) : path_(path) {
    // An embedded NUL would cut the name short at the system call, so such a name is refused.
    if (path.isEmpty() || path.contains(QChar(u'\0')))
        throw saveError(path, QStringLiteral("that is not a file name"));
    // Written where a link at the name leads, as a save in place would be.
    const QStringList links = filename::linkChain(path);
    // The last link in the chain is used when there is one; a plain path is used as it stands,
    // encoded to bytes for the system calls.
    target_ = filename::encodeName(links.isEmpty() ? path : links.last());
    struct stat status {};
    // A missing target is fine: it comes into being at commit.
    if (::stat(target_.constData(), &status) == 0) {
        if (S_ISDIR(status.st_mode))
            throw saveError(path, QStringLiteral("a folder of that name exists"));
        // Checked up front so a target that cannot be written is reported before any bytes are
        // written.
        if (::access(target_.constData(), W_OK) != 0)
            throw saveError(path, systemReason(errno));
    }
    descriptor_ = createTemporary(target_, temporary_);
    if (descriptor_ < 0)
        throw saveError(path, creationProblem(target_, errno));
}

AtomicFile::~AtomicFile() {
    discard();
}

void AtomicFile::discard() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
    // Resetting the descriptor and clearing the name make a second call, such as the destructor's
    // after a failure, do nothing.
    descriptor_ = -1;
    if (!temporary_.isEmpty())
        ::unlink(temporary_.constData());
    temporary_.clear();
}

void AtomicFile::write(QByteArrayView bytes) {
    if (descriptor_ < 0)
        throw saveError(path_, QStringLiteral("an earlier write failed"));
    // write may take fewer bytes than asked, so the loop continues until all are written: 10000
    // bytes taken as 4096 and then 5904 end with done = 10000.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t wrote = ::write(descriptor_, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            // A zero-byte write sets no errno, so it is reported as no space left.
            const QString reason = systemReason(wrote < 0 ? errno : ENOSPC);
            discard();
            throw saveError(path_, reason);
        }
        done += wrote;
    }
}

void AtomicFile::commit() {
    if (descriptor_ < 0)
        throw saveError(path_, QStringLiteral("an earlier write failed"));
    // On the disk before it takes the target's name, so a crash leaves the old or the new file.
    const bool synced = ::fsync(descriptor_) == 0;
    // Each errno is saved right after its call, because close would overwrite it; a sync error is
    // reported ahead of a close error.
    const int syncError = errno;
    const bool closed = ::close(descriptor_) == 0;
    const int closeError = errno;
    // The descriptor has been closed either way, so it is marked closed before discard runs.
    descriptor_ = -1;
    if (!synced || !closed) {
        discard();
        throw saveError(path_, systemReason(!synced ? syncError : closeError));
    }
    // rename replaces the target in one step because the temporary file lies in the same folder.
    if (::rename(temporary_.constData(), target_.constData()) != 0) {
        const QString reason = systemReason(errno);
        discard();
        throw saveError(path_, reason);
    }
    // Clearing the name means the destructor's discard no longer touches the file that now bears
    // the target's name.
    temporary_.clear();
}

// Any failing step throws, and the destructor then removes the temporary file.
void writeFileAtomically(const QString& path, const QByteArray& bytes) {
    AtomicFile file(path);
    file.write(bytes);
    file.commit();
}

} // namespace wordproc
