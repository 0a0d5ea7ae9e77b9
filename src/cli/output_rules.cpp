#include "output_rules.h"

#include "filename/native_files.h"
#include "filename/native_name.h"
#include "wordproc/convert/office_formats.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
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

// Why what the path leads to can never be replaced by a written file; empty when nothing is
// there or it is a regular file. A save renames over the name, so a device or pipe would be
// replaced as a whole, never written into.
QString notAFile(const QString& path) {
    struct stat status {};
    if (::stat(filename::encodeName(path).constData(), &status) != 0 || S_ISREG(status.st_mode))
        return {};
    return S_ISDIR(status.st_mode) ? path + QStringLiteral(" is a folder")
                                   : path + QStringLiteral(" is not a regular file");
}

// Where a name is, whether or not a file is there yet: its folder's identity (or, when the
// folder does not exist, the folder's clean absolute path) and the name in it.
QString placeOf(const QString& path) {
    const QFileInfo info(filename::absolutePath(path));
    const QString folder = info.path();
    const QString identity = fileIdentity(folder);
    return (identity.isEmpty() ? QDir::cleanPath(folder) : identity) + u'/' + info.fileName();
}

bool sameFile(const QString& a, const QString& b) {
    const QString identity = fileIdentity(a);
    return placeOf(a) == placeOf(b) || (!identity.isEmpty() && identity == fileIdentity(b));
}

// Whether `folder` would be made inside `path` (by name, before either exists).
bool holds(const QString& path, const QString& folder) {
    const QString outer = filename::absolutePath(path) + u'/';
    return filename::absolutePath(folder).startsWith(outer);
}

} // namespace

OutputRules::OutputRules(QString outputDir, const QStringList& inputs, bool force, QString format)
    : outputDir_(std::move(outputDir)), format_(std::move(format)), force_(force) {
    for (const QString& input : inputs) {
        outputs_ << outputFor(input);
        if (const QString identity = fileIdentity(input); !identity.isEmpty())
            inputs_.insert(identity);
    }
}

QString OutputRules::outputFor(const QString& input) const {
    const QFileInfo file(input);
    QString suffix = format_;
    if (suffix.isEmpty() && wordproc::convert::readsThroughOffice(file.suffix().toLower()) &&
        !wordproc::convert::officeFormatFor(file.suffix().toLower()))
        suffix = QStringLiteral("docx");
    if (suffix.isEmpty())
        return QDir(outputDir_).filePath(file.fileName());
    return QDir(outputDir_).filePath(file.completeBaseName() + u'.' + suffix);
}

std::optional<QString> OutputRules::fileRefusal(const QString& path, bool linkReplaceable) const {
    const QString identity = fileIdentity(path);
    if (inputs_.contains(identity))
        return path + QStringLiteral(" is one of the input files");
    if (isSymbolicLink(path)) {
        if (linkReplaceable && force_)
            return std::nullopt;
        return path +
               (linkReplaceable
                    ? QStringLiteral(" is a symbolic link (--force replaces the link itself)")
                    : QStringLiteral(" is a symbolic link"));
    }
    if (const QString reason = notAFile(path); !reason.isEmpty())
        return reason;
    if (!identity.isEmpty() && !force_)
        return path + QStringLiteral(" exists (--force replaces it)");
    return std::nullopt;
}

std::optional<QString> OutputRules::refusal(const QString& output) const {
    const QString identity = fileIdentity(output);
    const QString place = placeOf(output);
    const std::lock_guard lock(mutex_);
    if (written_.contains(identity) || written_.contains(place))
        return output + QStringLiteral(" was already written for another input");
    return fileRefusal(output, true);
}

std::optional<QString> OutputRules::reportRefusal(const QString& report) const {
    if (QFileInfo(report).fileName().isEmpty())
        return report + QStringLiteral(" is a folder");
    if (sameFile(report, outputDir_) || holds(report, outputDir_))
        return report + QStringLiteral(" is the output folder or holds it");
    for (const QString& output : outputs_)
        if (sameFile(report, output))
            return report + QStringLiteral(" is where the result %1 goes").arg(output);
    return fileRefusal(report, false);
}

bool OutputRules::clear(const QString& output) const {
    return !isSymbolicLink(output) || ::unlink(filename::encodeName(output).constData()) == 0;
}

void OutputRules::written(const QString& output) {
    const QString place = placeOf(output);
    const QString identity = fileIdentity(output);
    const std::lock_guard lock(mutex_);
    written_.insert(place);
    if (!identity.isEmpty())
        written_.insert(identity);
}

std::vector<int> OutputRules::sharedOutputs() const {
    // Inputs joined through any key they share; each group named by its first input.
    std::vector<int> first(static_cast<std::size_t>(outputs_.size()));
    const auto root = [&](int i) {
        while (first[static_cast<std::size_t>(i)] != i)
            i = first[static_cast<std::size_t>(i)];
        return i;
    };
    QHash<QString, int> holder;
    for (int i = 0; i < static_cast<int>(outputs_.size()); ++i) {
        first[static_cast<std::size_t>(i)] = i;
        const QString& output = outputs_[i];
        QStringList keys{placeOf(output)};
        for (const QString& place : filename::linkChain(filename::absolutePath(output)))
            keys << placeOf(place);
        if (const QString identity = fileIdentity(output); !identity.isEmpty())
            keys << identity;
        for (const QString& key : keys) {
            const auto found = holder.constFind(key);
            if (found == holder.constEnd()) {
                holder.insert(key, i);
                continue;
            }
            const int a = root(*found);
            const int b = root(i);
            first[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
        }
    }
    for (int i = 0; i < static_cast<int>(first.size()); ++i)
        first[static_cast<std::size_t>(i)] = root(i);
    return first;
}

} // namespace cli
