/*
 * Creates throwaway folder trees for the doclist tests and runs test code without root's power to
 * read closed folders. FileTree keeps the temporary folder's path in root_, and path() joins
 * relative names onto it. Each creator passes that path through filename::encodeName, so names
 * reach the disk as their bytes. Every failure goes through check() and becomes a
 * std::runtime_error. runUnprivileged forks only under root and brings the child's result back
 * over a pipe.
 */
#include "file_tree.h"

#include "filename/native_files.h"
#include "filename/native_name.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace doclist::testing {

namespace {

void check(bool ok, const QString& what) {
    if (!ok)
        throw std::runtime_error(("cannot create " + what).toStdString());
}

} // namespace

FileTree::FileTree() {
    check(dir_.isValid(), QStringLiteral("temporary folder"));
    // Open to every user, so an unprivileged child can walk it too.
    chmod(filename::encodeName(dir_.path()).constData(), 0755);
    root_ = dir_.path();
}

// QTemporaryDir removes what it lists by names decoded with loss, so it misses names that are
// not UTF-8; the standard library removes by the bytes.
FileTree::~FileTree() {
    // The error_code overload reports failure through the code instead of throwing, so nothing
    // escapes the destructor; dir_ itself is destroyed only after this body runs.
    std::error_code ignored;
    std::filesystem::remove_all(filename::encodeName(root_).toStdString(), ignored);
}

QString FileTree::path(const QString& relative) const {
    return relative.isEmpty() ? root_ : root_ + u'/' + relative;
}

void FileTree::folder(const QString& relative) const {
    check(filename::makeFolders(path(relative)), relative);
}

void FileTree::file(const QString& relative, const QByteArray& content) const {
    const int slash = relative.lastIndexOf(u'/');
    if (slash > 0)
        folder(relative.left(slash));
    const int out = open(filename::encodeName(path(relative)).constData(),
                         O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // close runs whenever open succeeded and before written is tested, so a short write still
    // releases the descriptor.
    const bool written =
        out >= 0 && write(out, content.constData(), content.size()) == content.size();
    check(out >= 0 && close(out) == 0 && written, relative);
}

void FileTree::rawFolder(const QString& parent, const QByteArray& name) const {
    folder(parent);
    const QByteArray native = filename::encodeName(path(parent)) + '/' + name;
    check(mkdir(native.constData(), 0755) == 0, parent + QStringLiteral("/<raw>"));
}

void FileTree::rawFile(const QString& parent, const QByteArray& name) const {
    folder(parent);
    const QByteArray native = filename::encodeName(path(parent)) + '/' + name;
    FILE* handle = fopen(native.constData(), "w");
    check(handle != nullptr, parent + QStringLiteral("/<raw>"));
    fclose(handle);
}

void FileTree::link(const QString& relative, const QString& target) const {
    const int slash = relative.lastIndexOf(u'/');
    if (slash > 0)
        folder(relative.left(slash));
    check(symlink(filename::encodeName(target).constData(),
                  filename::encodeName(path(relative)).constData()) == 0,
          relative);
}

void FileTree::permissions(const QString& relative, unsigned mode) const {
    check(chmod(filename::encodeName(path(relative)).constData(), mode) == 0, relative);
}

QStringList runUnprivileged(const std::function<QStringList()>& work) {
    if (geteuid() != 0)
        return work();
    int channel[2];
    if (pipe(channel) != 0)
        throw std::runtime_error("pipe");
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        constexpr uid_t nobody = 65534;
        // The group must change first, because once the user id is no longer root, setgid would
        // lack the privilege.
        if (setgid(nobody) != 0 || setuid(nobody) != 0)
            _exit(2);
        const QByteArray answer = work().join(u'\n').toUtf8();
        const bool written = write(channel[1], answer.constData(), answer.size()) == answer.size();
        // _exit skips the atexit handlers and static destructors copied from the parent; codes 2
        // and 3 tell a failed privilege drop apart from a short write.
        _exit(written ? 0 : 3);
    }
    // If the parent kept its own write end open, read would never see end-of-file and the loop
    // below would block forever.
    close(channel[1]);
    QByteArray answer;
    char buffer[4096];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, got);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("unprivileged child failed");
    // Splitting an empty QString yields one empty string, so an empty answer is mapped to an empty
    // list; entries must not contain a newline, since that is the separator.
    return answer.isEmpty() ? QStringList() : QString::fromUtf8(answer).split(u'\n');
}

} // namespace doclist::testing
