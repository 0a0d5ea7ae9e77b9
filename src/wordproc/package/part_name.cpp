/*
 * Pure string functions on part names that have no leading slash. They split a name into its
 * folder and file, derive its relationships part and extension, turn relationship targets into
 * part names and back, and number names in a series. folderOf is the shared base: each function
 * that works per folder measures the folder with it and treats the rest as the file.
 */
#include "part_name.h"

#include <QStringList>

namespace wordproc {

QString relationshipsPartName(const QString& sourcePart) {
    const QString folder = folderOf(sourcePart);
    return folder + QStringLiteral("_rels/") + sourcePart.mid(folder.size()) +
           QStringLiteral(".rels");
}

bool isRelationshipsPart(const QString& name) {
    return name.endsWith(QStringLiteral(".rels"), Qt::CaseInsensitive);
}

QString folderOf(const QString& name) {
    // lastIndexOf gives -1 when there is no slash, so left(0) yields the empty folder; otherwise
    // the folder keeps its trailing slash.
    return name.left(name.lastIndexOf(u'/') + 1);
}

QString extensionOf(const QString& name) {
    // Only the file is searched, so a dot in a folder, as in "a.b/c", gives no extension.
    const QString file = name.mid(folderOf(name).size());
    const qsizetype dot = file.lastIndexOf(u'.');
    return dot < 0 ? QString() : file.mid(dot + 1).toLower();
}

QString resolvePartName(const QString& sourcePart, const QString& target) {
    const bool fromRoot = target.startsWith(u'/');
    const QString joined = fromRoot ? target.mid(1) : folderOf(sourcePart) + target;
    QStringList segments;
    for (const QString& segment : joined.split(u'/')) {
        // Empty segments from doubled or trailing slashes are dropped, and so is "."; ".." pops
        // one segment, and climbing past the root makes the whole result empty.
        if (segment.isEmpty() || segment == u'.')
            continue;
        if (segment == QStringLiteral("..")) {
            if (segments.isEmpty())
                return {};
            segments.removeLast();
            continue;
        }
        segments.append(segment);
    }
    return segments.join(u'/');
}

QString relativeTarget(const QString& sourcePart, const QString& targetPart) {
    const QStringList from = folderOf(sourcePart).split(u'/', Qt::SkipEmptyParts);
    const QStringList to = targetPart.split(u'/');
    qsizetype common = 0;
    // The last element of `to` is the file name, so it is never counted as a shared folder. From
    // "word/document.xml" to "word/media/a.png", common is 1 and the result is "media/a.png"; to
    // "customXml/item1.xml" it is "../customXml/item1.xml".
    while (common < from.size() && common < to.size() - 1 && from[common] == to[common])
        ++common;
    QString result;
    for (qsizetype i = common; i < from.size(); ++i)
        result += QStringLiteral("../");
    return result + to.mid(common).join(u'/');
}

QString nextNameInSeries(const QString& name) {
    const QString folder = folderOf(name);
    QString file = name.mid(folder.size());
    const qsizetype dot = file.lastIndexOf(u'.');
    // With dot <= 0, a name such as ".rels" keeps its leading dot in the stem and has no suffix.
    const QString suffix = dot <= 0 ? QString() : file.mid(dot);
    QString stem = file.left(file.size() - suffix.size());
    qsizetype digits = stem.size();
    while (digits > 0 && stem[digits - 1].isDigit())
        --digits;
    // A name without a number counts as the first of its series.
    bool ok = false;
    const qlonglong number = stem.mid(digits).toLongLong(&ok);
    // "image9.png" has stem "image9" with its digits from 5, so next is 10 and the result is
    // "image10.png". For "styles.xml" the digit run is empty, toLongLong fails, and next is 2.
    const qlonglong next = ok ? number + 1 : 2;
    return folder + stem.left(digits) + QString::number(next) + suffix;
}

} // namespace wordproc
