// Saving as a package or as plain text.

#include "document_state.h"
#include "wordproc/package/package_kinds.h"
#include "wordproc/package/part_name.h"
#include "wordproc/package/textfile.h"

#include <vector>

namespace wordproc {

namespace {

const char macroRelationshipType[] =
    "http://schemas.microsoft.com/office/2006/relationships/vbaProject";

// An unknown extension is saved as the plain document.
const PackageKind& packageKindOf(const QString& path) {
    const QString extension = extensionOf(path);
    for (const PackageKind& kind : packageKinds)
        if (extension == QLatin1String(kind.extension))
            return kind;
    return packageKinds[0];
}

// Removes the parts with everything they lead to through their relationships; a worklist, so
// a long chain of parts cannot exhaust the stack.
void removePartsWithRelated(Package& package, std::vector<QString> doomed) {
    while (!doomed.empty()) {
        const QString name = doomed.back();
        doomed.pop_back();
        if (name.isEmpty() || !package.hasPart(name))
            continue;
        for (const Relationship& relationship : package.relationships(name))
            if (!relationship.external)
                doomed.push_back(resolvePartName(name, relationship.target));
        package.removePart(relationshipsPartName(name));
        package.removePart(name);
    }
}

void removeMacros(Package& package, const QString& mainPart) {
    std::vector<QString> doomed;
    for (const Relationship& relationship : package.relationships(mainPart)) {
        if (relationship.type != QLatin1String(macroRelationshipType))
            continue;
        package.removeRelationship(mainPart, relationship.id);
        if (!relationship.external)
            doomed.push_back(resolvePartName(mainPart, relationship.target));
    }
    removePartsWithRelated(package, std::move(doomed));
}

Package packageFor(const QString& path, Package package) {
    const PackageKind& kind = packageKindOf(path);
    const QString mainPart = package.mainPartName();
    package.setPart(mainPart, package.part(mainPart), QString::fromLatin1(kind.mainContentType));
    if (!kind.macroEnabled)
        removeMacros(package, mainPart);
    return package;
}

// A paragraph's line of plain text: marks and objects dropped, a line break starts a line.
void appendLines(QStringList& lines, QStringView paragraphText) {
    QString line;
    qsizetype plain = 0; // where the characters not yet taken start
    for (qsizetype i = 0; i < paragraphText.size(); ++i) {
        const char16_t c = paragraphText[i].unicode();
        switch (c) {
        case u'\r':
        case u'\a':
        case objectPlaceholder:
        case 2:
        case 31:
        case u'\v':
        case 30:
            line += paragraphText.sliced(plain, i - plain);
            plain = i + 1;
            break;
        default:
            continue;
        }
        if (c == u'\v') {
            lines << line;
            line.clear();
        } else if (c == 30) {
            line += u'-';
        }
    }
    line += paragraphText.sliced(plain);
    lines << line;
}

} // namespace

void Document::save(const QString& path, SaveFormat format) {
    if (format == SaveFormat::Docx) {
        packageFor(path, package()).write(path);
    } else {
        TextFile file;
        file.format = d_->textFormat.value_or(TextFormat{});
        for (int i = 0; i < paragraphCount(); ++i)
            appendLines(file.lines, d_->paragraphSlots[d_->index.slotOfOrdinal(i)].text);
        writeTextFile(path, file);
    }
    d_->saved = true;
}

} // namespace wordproc
