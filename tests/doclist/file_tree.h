#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

namespace doclist::testing {

// A temporary folder tree built by relative paths; every helper creates missing parents.
class FileTree {
public:
    FileTree();
    ~FileTree();
    FileTree(const FileTree&) = delete;
    FileTree& operator=(const FileTree&) = delete;
    const QString& root() const { return root_; }
    // The absolute path of a relative one ("" gives the root).
    QString path(const QString& relative = {}) const;

    void folder(const QString& relative) const;
    void file(const QString& relative, const QByteArray& content = "x") const;
    // A file or folder named by its bytes (the other helpers take names as
    // filename::decodeName gives them).
    void rawFolder(const QString& parent, const QByteArray& name) const;
    void rawFile(const QString& parent, const QByteArray& name) const;
    void link(const QString& relative, const QString& target) const;
    void permissions(const QString& relative, unsigned mode) const;

private:
    QTemporaryDir dir_;
    QString root_;
};

// Runs `work` without the power to read what the owner closed off: in a child process under
// an unprivileged user when the tests run as root. Returns what `work` returned.
QStringList runUnprivileged(const std::function<QStringList()>& work);

} // namespace doclist::testing
