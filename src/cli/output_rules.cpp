#include "output_rules.h"

#include "filename/native_name.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace cli {

namespace {

// The device and inode of the file the path leads to, links followed; empty when there is none.
QString fileIdentity(const QString& path) {
    struct stat status {};
    if (::stat(filename::encodeName(path).constData(), &status) != 0)
        return {};
    return QStringLiteral("%1:%2").arg(status.st_dev).arg(status.st_ino);
}

bool isSymbolicLink(const QString& path) {
    struct stat status {};
    return ::lstat(filename::encodeName(path).constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

} // namespace

OutputRules::OutputRules(QString outputDir, const QStringList& inputs, bool force)
    : outputDir_(std::move(outputDir)), force_(force) {
    for (const QString& input : inputs)
        if (const QString identity = fileIdentity(input); !identity.isEmpty())
            inputs_.insert(identity);
}

QString OutputRules::outputFor(const QString& input) const {
    return QDir(outputDir_).filePath(QFileInfo(input).fileName());
}

std::optional<QString> OutputRules::refusal(const QString& output) const {
    const QString identity = fileIdentity(output);
    if (inputs_.contains(identity))
        return output + QStringLiteral(" is one of the input files");
    if (written_.contains(identity))
        return output + QStringLiteral(" was already written for another input");
    if (isSymbolicLink(output))
        return force_ ? std::nullopt
                      : std::optional(output + QStringLiteral(" is a symbolic link (--force "
                                                              "replaces the link itself)"));
    if (!identity.isEmpty() && !force_)
        return output + QStringLiteral(" exists (--force replaces it)");
    return std::nullopt;
}

bool OutputRules::clear(const QString& output) const {
    return !isSymbolicLink(output) || ::unlink(filename::encodeName(output).constData()) == 0;
}

void OutputRules::written(const QString& output) {
    if (const QString identity = fileIdentity(output); !identity.isEmpty())
        written_.insert(identity);
}

} // namespace cli
