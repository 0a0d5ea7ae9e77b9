#include "folder_scan.h"

#include "automation/error.h"
#include "doclist/file_system.h"
#include "doclist/folder_reader.h"
#include "doclist/paths.h"
#include "filename/native_name.h"
#include "services/error_trap.h"
#include "services/location_tags.h"

#include <QRegularExpression>
#include <deque>
#include <set>
#include <sys/stat.h>
#include <utility>

namespace doclist {

namespace {

// Hidden + system + directory, and the same with the reparse point: such folders are not
// scanned, unless they are the root.
constexpr int HiddenSystemFolder = 22;
constexpr int HiddenSystemLink = 1046;

bool skippedFolder(const QString& folder, int attributes) {
    return !IsRootFolder(folder) &&
           (attributes == HiddenSystemFolder || attributes == HiddenSystemLink);
}

int folderAttributes(const QString& folder) {
    try {
        return FileAttributes(folder);
    } catch (const automation::Error& error) {
        if (error.number() == 53)
            throw automation::Error(PathNotFound, QStringLiteral("Path not found: %1").arg(folder));
        throw;
    }
}

// Folders already collected, by device and inode, so that a link back up the tree is not
// followed round and round.
class VisitedFolders {
public:
    // False when the folder was seen before (or cannot be identified).
    bool enter(const QString& folder) {
        struct stat status {};
        if (stat(filename::encodeName(folder).constData(), &status) != 0)
            return false;
        return seen_.insert({status.st_dev, status.st_ino}).second;
    }

private:
    std::set<std::pair<dev_t, ino_t>> seen_;
};

bool followedName(const QString& name) {
    return name.size() < PathLengthBound && !HasBadCharacters(name) &&
           !name.contains(QChar(u'?')) && name != QStringLiteral(".") &&
           name != QStringLiteral("..");
}

// The folders directly below one listed folder, appended to `found`. Raises when the folder
// cannot be read; what was appended before the failure stays.
void collectSubfolders(const QString& folder, QStringList& found, VisitedFolders& visited,
                       platform::MessageLoop& loop) {
    const int attributes = folderAttributes(folder);
    loop.yield();
    if (skippedFolder(folder, attributes))
        return;
    for (const FolderEntry& entry : readFolder(folder)) {
        if (!entry.maybeFolder)
            continue;
        loop.yield();
        const QString path = folder + entry.name + PathSeparator;
        if (followedName(entry.name) && IsFolder(path) && visited.enter(path))
            found.append(path);
    }
}

// One level: the folders below the entries of `level`. An entry that cannot be read because
// access is denied or it is gone leaves `level`; any other failure keeps it.
QStringList firstPass(QStringList& level, VisitedFolders& visited, platform::MessageLoop& loop) {
    QStringList found;
    const QStringList entries = level;
    for (const QString& folder : entries) {
        if (!IsFolder(folder) || folder.size() >= PathLengthBound)
            continue;
        try {
            collectSubfolders(folder, found, visited, loop);
        } catch (const automation::Error& error) {
            if (error.number() == PermissionDenied || error.number() == PathNotFound)
                level.removeAt(level.indexOf(folder));
        } catch (const std::exception&) {
        }
    }
    return found;
}

} // namespace

void GetSubDirectories2016(QStringList& list, bool recurse, const ScanContext& context) {
    app::ErrorTrap trap(app::tags::GetSubDirectories2016, context.dialogs);
    VisitedFolders visited;
    for (const QString& start : list)
        visited.enter(start);

    // Each level below the listed folders, deepest last; a deque keeps them in place.
    std::deque<QStringList> levels;
    trap.step(106, [&] {
        QStringList* level = &list;
        for (;;) {
            QStringList found = firstPass(*level, visited, context.loop);
            if (found.isEmpty())
                break;
            levels.push_back(std::move(found));
            level = &levels.back();
            if (!recurse)
                break;
        }
    });
    for (const QStringList& level : levels)
        for (const QString& folder : level) {
            if (!trap.test(154, [&] { return IsFolder(folder); }))
                continue;
            trap.step(156, [&] { context.loop.yield(); });
            if (trap.test(158, [&] { return !skippedFolder(folder, folderAttributes(folder)); }))
                trap.step(160, [&] { list.append(folder); });
        }
}

namespace {

// The name with each surrogate that has no partner (a byte that is not UTF-8) as U+FFFD:
// the expression matches only well-formed text, and one byte stays one character for "?".
QString withoutLoneSurrogates(const QString& name) {
    QString text = name;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

// A wildcard pattern as the folder listing applies it: "*" any run, "?" any one character,
// letter case ignored; a final ".*" also matches a name without a dot.
class Wildcard {
public:
    explicit Wildcard(const QString& pattern) {
        QString body = pattern;
        QString tail;
        if (body.endsWith(QStringLiteral(".*"))) {
            body.chop(2);
            tail = QStringLiteral("(?:\\..*)?");
        }
        QString expression;
        for (const QChar c : body) {
            if (c == u'*')
                expression += QStringLiteral(".*");
            else if (c == u'?')
                expression += QChar(u'.');
            else
                expression += QRegularExpression::escape(QString(c));
        }
        expression_.setPattern(QStringLiteral("\\A(?:%1%2)\\z").arg(expression, tail));
        expression_.setPatternOptions(QRegularExpression::CaseInsensitiveOption |
                                      QRegularExpression::DotMatchesEverythingOption);
    }
    bool matches(const QString& name) const {
        return expression_.match(withoutLoneSurrogates(name)).hasMatch();
    }

private:
    QRegularExpression expression_;
};

} // namespace

bool MatchesPattern(const QString& name, const QString& pattern) {
    return Wildcard(pattern).matches(name);
}

QStringList GetFolderFiles(const QString& folder, const QString& pattern) {
    QString prefix = folder;
    if (!prefix.endsWith(PathSeparator))
        prefix += PathSeparator;
    std::vector<FolderEntry> entries;
    try {
        entries = readFolder(prefix);
    } catch (const automation::Error& error) {
        // A folder that is gone or closed to us lists no names, as an empty one does.
        if (error.number() == PermissionDenied || error.number() == PathNotFound)
            return {};
        throw;
    }
    const Wildcard wildcard(pattern);
    QStringList names;
    for (const FolderEntry& entry : entries)
        if (wildcard.matches(entry.name) && IsOpenableFile(prefix + entry.name))
            names.append(entry.name);
    return names;
}

QString BrowseForFolder(platform::Dialogs& dialogs, const QString& title,
                        const QString& startFolder) {
    QString folder = dialogs.browseForFolder(title, startFolder);
    while (folder.size() > 1 && folder.endsWith(PathSeparator))
        folder.chop(1);
    return folder;
}

} // namespace doclist
