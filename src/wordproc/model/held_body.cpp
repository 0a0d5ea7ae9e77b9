// Package documents whose body is simple paragraphs, held as the bytes the XML would write for
// each, with their texts, until something needs the XML.

#include "document_state.h"
#include "wordproc/package/xml.h"
#include "wordproc/package/xml_names.h"

#include <algorithm>
#include <string_view>

namespace wordproc {

namespace {

// Bodies are parsed a piece at a time, each piece ending after a paragraph's end tag found
// past this many bytes: only a piece's nodes are ever built at once.
constexpr qsizetype pieceBytes = 256 * 1024;
// Deeper than simple paragraphs go (body, paragraph, run, text, and properties).
constexpr int simpleDepth = 16;

// Whether an element inside a paragraph is one the whole-paragraph erase of the XML must look
// after (range marks, fields, tracked changes, sections, frames, notes, objects, containers)
// or one that declares namespaces.
bool needsCare(pugi::xml_node node) {
    static const char* const names[] = {"del",
                                        "moveFrom",
                                        "moveTo",
                                        "ins",
                                        "fldChar",
                                        "instrText",
                                        "fldSimple",
                                        "bookmarkStart",
                                        "bookmarkEnd",
                                        "permStart",
                                        "permEnd",
                                        "commentReference",
                                        "sectPr",
                                        "framePr",
                                        "sdt",
                                        "customXml",
                                        "smartTag",
                                        "txbxContent",
                                        "footnoteReference",
                                        "endnoteReference"};
    const std::string_view name = localName(node);
    if (name.ends_with("RangeStart") || name.ends_with("RangeEnd") || name.ends_with("Change") ||
        std::find(std::begin(names), std::end(names), name) != std::end(names))
        return true;
    for (pugi::xml_attribute attribute : node.attributes())
        if (std::string_view(attribute.name()).starts_with("xmlns"))
            return true;
    return false;
}

bool declaresNamespaces(pugi::xml_node node) {
    for (pugi::xml_attribute attribute : node.attributes())
        if (std::string_view(attribute.name()).starts_with("xmlns"))
            return true;
    for (pugi::xml_node child : node.children())
        if (declaresNamespaces(child))
            return true;
    return false;
}

// A paragraph of elements only (whitespace-only text where the XML keeps it), none needing care.
bool isSimpleParagraph(pugi::xml_node p) {
    if (needsCare(p))
        return false;
    int depth = 0;
    for (pugi::xml_node node = p.first_child(); node && node != p;) {
        if (node.type() == pugi::node_element && needsCare(node))
            return false;
        if (node.type() != pugi::node_element && node.type() != pugi::node_pcdata)
            return false;
        if (node.first_child()) {
            if (++depth > simpleDepth)
                return false;
            node = node.first_child();
            continue;
        }
        while (node != p && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        if (node != p)
            node = node.next_sibling();
    }
    return true;
}

// A text that reads as itself in every use of the lines: no mark, break, field, object or
// special character, and nothing UTF-8 cannot hold.
bool isPlainText(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x20 && c != u'\t')
            return false;
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return false;
    }
    return true;
}

bool isDefault(FieldState state) {
    return state.depth == 0 && state.codeMask == 0;
}

class BodyReader {
public:
    BodyReader(const QByteArray& part, const QString& fileName, const QString& partName)
        : part_(part), fileName_(fileName), partName_(partName) {}

    std::unique_ptr<HeldBody> read(TextLines& texts) {
        static const QByteArray bodyStart("<w:body>");
        static const QByteArray bodyEnd("</w:body>");
        const qsizetype start = part_.indexOf(bodyStart);
        const qsizetype end = part_.lastIndexOf(bodyEnd);
        if (start < 0 || end < start)
            return nullptr;
        const qsizetype contentStart = start + bodyStart.size();
        auto held = std::make_unique<HeldBody>();
        if (!readSkeleton(contentStart, end, *held))
            return nullptr;
        held->paragraphs.reserve(end - contentStart);
        QByteArray sectionProperties;
        for (qsizetype at = contentStart; at < end;) {
            qsizetype cut = end;
            if (end - at > pieceBytes) {
                const qsizetype found = part_.indexOf("</w:p>", at + pieceBytes);
                if (found >= 0 && found + 6 < end)
                    cut = found + 6;
            }
            if (!readPiece(QByteArrayView(part_).sliced(at, cut - at), cut == end, *held, texts,
                           sectionProperties))
                return nullptr;
            at = cut;
        }
        if (held->ends.empty())
            return nullptr;
        held->after.prepend(sectionProperties);
        held->namespaces = namespaces_;
        held->paragraphs.squeeze();
        return held;
    }

private:
    // The part without its body's content, as the XML writes it, split where the content goes.
    bool readSkeleton(qsizetype contentStart, qsizetype contentEnd, HeldBody& held) {
        const QByteArray bytes = part_.left(contentStart) + part_.sliced(contentEnd);
        try {
            skeleton_ = parseXmlPart(bytes, fileName_, partName_);
        } catch (const automation::Error&) {
            return false; // the whole part, parsed as it is, tells what is wrong with it
        }
        root_ = skeleton_->document_element();
        namespaces_ = BoundNamespaces(root_);
        const UseBoundNamespaces use(namespaces_);
        pugi::xml_node body = root_.first_child();
        if (!body || body.next_sibling() || body.first_child() || !hasLocalName(body, "body") ||
            std::string_view(body.name()) != "w:body")
            return false;
        static const char marker[] = "vandrel-held-content";
        body.append_child(marker);
        const QByteArray written = serializeXml(*skeleton_);
        body.remove_child(marker);
        const QByteArray tag = QByteArray("<") + marker;
        const qsizetype at = written.indexOf(tag);
        const qsizetype tagEnd = written.indexOf('>', at) + 1;
        if (at < 0 || written.lastIndexOf(tag) != at)
            return false;
        held.before = written.left(at);
        held.after = written.sliced(tagEnd);
        return true;
    }

    // Reads the paragraphs of a piece of the body's content; the section properties may end
    // the last piece.
    bool readPiece(QByteArrayView bytes, bool last, HeldBody& held, TextLines& texts,
                   QByteArray& sectionProperties) {
        pugi::xml_document piece;
        pugi::xml_node root = piece.append_copy(root_);
        pugi::xml_node body = root.first_child();
        if (!appendXmlContent(body, bytes))
            return false;
        // The piece's root is a copy of the part's, and its paragraphs declare no namespace.
        const BoundNamespaces namespaces(root, namespaces_);
        const UseBoundNamespaces use(namespaces);
        QByteArray written;
        for (pugi::xml_node node = body.first_child(); node; node = node.next_sibling()) {
            if (last && !node.next_sibling() && hasLocalName(node, "sectPr") &&
                !declaresNamespaces(node)) {
                appendSerializedXml(sectionProperties, node);
                break;
            }
            if (std::string_view(node.name()) != "w:p" || !isSimpleParagraph(node) ||
                !hasLocalName(node, "p"))
                return false;
            const ParagraphText mapped = mapParagraph(node, FieldState{}, false);
            const QStringView text = QStringView(mapped.text).chopped(1);
            if (!isDefault(mapped.fieldOut) || !isPlainText(text))
                return false;
            texts.append(text.toUtf8());
            written.clear();
            appendSerializedXml(written, node);
            held.paragraphs += written;
            held.ends.push_back(held.paragraphs.size());
        }
        return true;
    }

    const QByteArray& part_;
    const QString& fileName_;
    const QString& partName_;
    std::unique_ptr<pugi::xml_document> skeleton_;
    pugi::xml_node root_;
    BoundNamespaces namespaces_;
};

} // namespace

QByteArrayView HeldBody::paragraph(int slot) const {
    const qsizetype start = slot > 0 ? ends[static_cast<std::size_t>(slot) - 1] : 0;
    return QByteArrayView(paragraphs).sliced(start, ends[static_cast<std::size_t>(slot)] - start);
}

QByteArray HeldBody::part(const StoryIndex& index) const {
    QByteArray out;
    out.reserve(before.size() + paragraphs.size() + after.size());
    out += before;
    for (int slot = 0; slot < static_cast<int>(ends.size()); ++slot)
        if (index.isAlive(slot))
            out += paragraph(slot);
    out += after;
    return out;
}

std::unique_ptr<pugi::xml_document> HeldBody::parse(const QString& fileName,
                                                    const QString& partName) const {
    return parseWrittenXml({before, paragraphs, after}, fileName, partName);
}

std::optional<Document::HeldParagraphs> Document::heldParagraphs() const {
    const State& state = *d_; // with what waits applied, which may build the XML
    const HeldBody* held = state.plain ? state.plain->body.get() : nullptr;
    if (!held)
        return std::nullopt;
    HeldParagraphs result{held->before, {}, held->after, &state.package};
    for (int slot = 0; slot < static_cast<int>(held->ends.size()); ++slot)
        if (state.index.isAlive(slot))
            result.paragraphs.push_back(held->paragraph(slot));
    return result;
}

bool Document::State::holdBody(const QByteArray& part, const QString& fileName) {
    checkXmlPartBounds(part, fileName, mainPartName, {.paragraphs = maxParagraphs});
    auto texts = std::make_shared<TextLines>();
    std::unique_ptr<HeldBody> held = BodyReader(part, fileName, mainPartName).read(*texts);
    if (!held)
        return false;
    mainPartSize = part.size();
    holdPlainLines(std::move(texts));
    plain->body = std::move(held);
    return true;
}

} // namespace wordproc
