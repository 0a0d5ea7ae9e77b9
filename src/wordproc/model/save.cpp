// Saving as a package or as plain text.

#include "document_state.h"
#include "wordproc/package/content_types.h"
#include "wordproc/package/open_error.h"
#include "wordproc/package/package_kinds.h"
#include "wordproc/package/part_name.h"
#include "wordproc/package/textfile.h"
#include "wordproc/package/xml.h"

#include <algorithm>
#include <set>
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

// Macro projects, their data and signatures; nothing else is ever dropped with them.
bool hasMacroContentType(const Package& package, const QString& name) {
    const QString type = package.contentType(name);
    return type.startsWith(u"application/vnd.ms-office.vbaProject") ||
           type == u"application/vnd.ms-word.vbaData+xml";
}

// Parts the document needs whatever a relationship claims: the main part, what it and the
// package lead to other than macros, and the package's own bookkeeping.
std::set<QString> neededParts(const Package& package, const QString& mainPart) {
    std::set<QString> needed{mainPart, QString::fromLatin1(contentTypesPartName)};
    for (const QString& source : {QString(), mainPart})
        for (const Relationship& relationship : package.relationships(source))
            if (!relationship.external && relationship.type != QLatin1String(macroRelationshipType))
                needed.insert(resolvePartName(source, relationship.target));
    return needed;
}

// The macro parts with the macro parts they lead to; a worklist, so a long chain of parts
// cannot exhaust the stack.
std::set<QString> macroPartsFrom(const Package& package, std::vector<QString> pending,
                                 const std::set<QString>& needed) {
    std::set<QString> found;
    while (!pending.empty()) {
        const QString name = pending.back();
        pending.pop_back();
        if (found.contains(name) || !package.hasPart(name) || needed.contains(name) ||
            isRelationshipsPart(name) || !hasMacroContentType(package, name))
            continue;
        found.insert(name);
        for (const Relationship& relationship : package.relationships(name))
            if (!relationship.external)
                pending.push_back(resolvePartName(name, relationship.target));
    }
    return found;
}

// Drops every macro relationship of the main part and the macro parts behind them, each
// relationship and content-type part rewritten once.
void removeMacros(Package& package, const QString& mainPart) {
    std::set<QString> ids;
    std::vector<QString> targets;
    for (const Relationship& relationship : package.relationships(mainPart)) {
        if (relationship.type != QLatin1String(macroRelationshipType))
            continue;
        ids.insert(relationship.id);
        if (!relationship.external)
            targets.push_back(resolvePartName(mainPart, relationship.target));
    }
    if (ids.empty())
        return;
    const std::set<QString> doomed =
        macroPartsFrom(package, std::move(targets), neededParts(package, mainPart));
    package.removeRelationships(mainPart, ids);
    std::set<QString> parts = doomed;
    for (const QString& name : doomed)
        parts.insert(relationshipsPartName(name));
    package.removeParts(parts);
}

Package packageFor(const QString& path, Package package) {
    const PackageKind& kind = packageKindOf(path);
    const QString mainPart = package.mainPartName();
    package.setPart(mainPart, package.part(mainPart), QString::fromLatin1(kind.mainContentType));
    if (!kind.macroEnabled)
        removeMacros(package, mainPart);
    return package;
}

// Characters that stand for markup in a paragraph's text (cell marks, objects, note
// references, line breaks and hyphens), unless they come from its text elements.
bool standsForMarkup(char16_t c) {
    return c == u'\a' || c == objectPlaceholder || c == 2 || c == u'\v' || c == 30 || c == 31;
}

// Which characters of the slot's text its text elements hold, where that matters: a text
// file's control characters are kept as they are. Empty when no character stands for markup.
std::vector<bool> literalCharacters(const Document::State& d, int slot) {
    const Slot& paragraph = d.paragraphSlots[slot];
    const QStringView text = QStringView(paragraph.text).chopped(paragraph.cellEnd ? 2 : 1);
    if (std::none_of(text.begin(), text.end(),
                     [](QChar c) { return standsForMarkup(c.unicode()); }))
        return {};
    std::vector<bool> literal(static_cast<std::size_t>(paragraph.text.size()));
    for (const Piece& piece : d.mapSlot(slot).pieces)
        if (piece.isText())
            std::fill_n(literal.begin() + piece.start, piece.length, true);
    return literal;
}

// A paragraph's lines of plain text: marks and objects dropped, a line break starts a line.
void addLines(TextFileWriter& writer, QStringView paragraphText, const std::vector<bool>& literal) {
    QString line;
    qsizetype plain = 0; // where the characters not yet taken start
    for (qsizetype i = 0; i < paragraphText.size(); ++i) {
        const char16_t c = paragraphText[i].unicode();
        const bool isText = !literal.empty() && literal[static_cast<std::size_t>(i)];
        if (c != u'\r' && (!standsForMarkup(c) || isText))
            continue;
        line += paragraphText.sliced(plain, i - plain);
        plain = i + 1;
        if (c == u'\v') {
            writer.add(line);
            line.clear();
        } else if (c == 30) {
            line += u'-';
        }
    }
    line += paragraphText.sliced(plain);
    writer.add(line);
}

// XML 1.0 has no place for some characters a text file may hold: such a document is kept
// whole or not saved as a package.
void checkWritable(const QString& path, const Package& package) {
    const std::optional<char32_t> code = unwritableCharacter(package.part(package.mainPartName()));
    if (!code)
        return;
    const QString character =
        *code < 0x20
            ? QStringLiteral("the control character %1").arg(*code)
            : QStringLiteral("the character U+%1").arg(QString::number(*code, 16).toUpper());
    throw saveError(path, QStringLiteral("its text holds %1, which a .docx cannot hold (XML has "
                                         "no place for it); it can be saved as .txt")
                              .arg(character));
}

} // namespace

void Document::save(const QString& path, SaveFormat format) {
    if (format == SaveFormat::Docx) {
        checkWritable(path, package());
        packageFor(path, package()).write(path);
    } else if (format == SaveFormat::Text) {
        TextFileWriter writer(path, d_->textFormat.value_or(TextFormat{}));
        // Slots stand in document order, a removed paragraph's as a tombstone: walking them
        // avoids an index search per paragraph. A plain-text line is its paragraph's text.
        const int slotCount = d_->plain ? static_cast<int>(d_->plain->lines->size())
                                        : static_cast<int>(d_->paragraphSlots.size());
        for (int slot = 0; slot < slotCount; ++slot) {
            if (!d_->index.isAlive(slot))
                continue;
            if (d_->plain)
                writer.addUtf8(d_->plain->lines->utf8(slot));
            else
                addLines(writer, d_->paragraphSlots[slot].text, literalCharacters(*d_, slot));
        }
        writer.commit();
    } else {
        throw saveError(path, QStringLiteral("a .%1 is written through LibreOffice, from a .docx")
                                  .arg(suffixOf(format)));
    }
    d_->saved = true;
}

SaveFormat saveFormatOf(const QString& path) {
    for (SaveFormat format : {SaveFormat::Text, SaveFormat::Odt, SaveFormat::Doc, SaveFormat::Rtf})
        if (path.endsWith(u'.' + suffixOf(format), Qt::CaseInsensitive))
            return format;
    return SaveFormat::Docx;
}

QString suffixOf(SaveFormat format) {
    switch (format) {
    case SaveFormat::Text:
        return QStringLiteral("txt");
    case SaveFormat::Odt:
        return QStringLiteral("odt");
    case SaveFormat::Doc:
        return QStringLiteral("doc");
    case SaveFormat::Rtf:
        return QStringLiteral("rtf");
    case SaveFormat::Docx:
        break;
    }
    return QStringLiteral("docx");
}

} // namespace wordproc
