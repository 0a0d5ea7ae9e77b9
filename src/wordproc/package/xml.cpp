/*
 * Checks untrusted package XML before and after pugixml parses it, and writes trees back out as
 * part bytes. checkXmlPartBounds scans the raw bytes: it refuses any DOCTYPE and counts tags and
 * paragraphs before any tree exists. parseXmlPart then builds the tree and checks its nesting
 * depth, while parseWrittenXml re-parses text the program produced and skips the byte checks.
 * serializeXml and appendSerializedXml print through a writer that appends to a QByteArray, then
 * rewrite carriage returns in text as character references. All parsing shares one option set,
 * which keeps whitespace-only text, comments and processing instructions.
 */
#include "xml.h"

#include "open_error.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace wordproc {

namespace {

const unsigned partParseOptions =
    pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_comments | pugi::parse_pi;

// A DOCTYPE is the only way to declare entities; refusing it outright rules out entity
// expansion and external entity tricks, whatever the encoding of the part.
bool holdsDoctype(const QByteArray& bytes) {
    static const QByteArray utf8("<!DOCTYPE");
    // In UTF-16 each ASCII character gains a zero byte after it (LE) or before it (BE), so nine
    // characters take 18 bytes.
    static const QByteArray utf16le = QByteArray::fromRawData("<\0!\0D\0O\0C\0T\0Y\0P\0E\0", 18);
    static const QByteArray utf16be = QByteArray::fromRawData("\0<\0!\0D\0O\0C\0T\0Y\0P\0E", 18);
    return bytes.contains(utf8) || bytes.contains(utf16le) || bytes.contains(utf16be);
}

// Walks the tree without recursion, so absurd nesting cannot exhaust the stack. The root
// element is level 1.
bool deeperThan(const pugi::xml_document& document, int limit) {
    // Going down one child adds a level and each step up to a parent removes one, so the
    // document's first child sits at level 1.
    int level = 1;
    pugi::xml_node node = document.first_child();
    while (node) {
        // Only elements are tested: text inside an element at the limit sits one level deeper and
        // still passes.
        if (node.type() == pugi::node_element && level > limit)
            return true;
        if (node.first_child()) {
            node = node.first_child();
            ++level;
            continue;
        }
        // Climbing past the top-level nodes reaches the document node, whose parent is null, and
        // that ends the walk.
        while (node && !node.next_sibling()) {
            node = node.parent();
            --level;
        }
        if (node)
            node = node.next_sibling();
    }
    return false;
}

struct MarkupCount {
    qsizetype elements = 0;   // start tags, comments and processing instructions
    qsizetype paragraphs = 0; // start tags named "p", whatever their prefix
};

// The characters that end a tag name in raw markup.
bool endsName(char c) {
    return c == ' ' || c == '>' || c == '/' || c == '\n' || c == '\r' || c == '\t';
}

// Whether the name starting at `at` is "p" with or without a prefix.
bool namesParagraph(QByteArrayView bytes, qsizetype at) {
    qsizetype end = at;
    while (end < bytes.size() && !endsName(bytes[end]))
        ++end;
    // For "w:p>" the name ends at '>' and its last character 'p' follows ':', so this gives true;
    // "wp" and "pPr" give false, and so does an empty name.
    return end > at && bytes[end - 1] == 'p' && (end - 1 == at || bytes[end - 2] == ':');
}

// Upper bounds on the nodes and paragraphs a parse builds, found without building any.
MarkupCount countMarkup(const QByteArray& bytes) {
    MarkupCount count;
    // Every '<' not followed by '/' counts, including the declaration, comments and any '<' inside
    // CDATA, so both counts are upper bounds.
    for (qsizetype at = bytes.indexOf('<'); at >= 0; at = bytes.indexOf('<', at + 1)) {
        if (at + 1 < bytes.size() && bytes[at + 1] == '/')
            continue;
        ++count.elements;
        count.paragraphs += namesParagraph(bytes, at + 1) ? 1 : 0;
    }
    return count;
}

automation::Error partError(const QString& fileName, const QString& partName,
                            const QString& reason) {
    return openError(fileName, QStringLiteral("the part \"%1\" %2").arg(partName, reason));
}

// A pugixml writer that appends everything printed to the referenced array, which must outlive it.
class ByteArrayWriter : public pugi::xml_writer {
public:
    explicit ByteArrayWriter(QByteArray& out) : out_(out) {}
    void write(const void* data, size_t size) override {
        out_.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    }

private:
    QByteArray& out_;
};

// The writer leaves a carriage return in text as it is, and a reader takes it for a line
// feed: write it as a character reference. Comments, processing instructions and CDATA
// sections cannot hold one that way and are left alone; attribute values come escaped.
void escapeCarriageReturns(QByteArray& xml, qsizetype from) {
    // With no carriage return at all, the array is left untouched and nothing is copied.
    if (xml.indexOf('\r', from) < 0)
        return;
    // Bytes before `from` are copied unchanged, so earlier content in the array is never
    // rewritten.
    QByteArray out = xml.left(from);
    out.reserve(xml.size() + 64);
    const QByteArrayView all(xml);
    for (qsizetype i = from; i < xml.size();) {
        const char c = xml[i];
        if (c == '\r') {
            out += "&#13;";
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        if (c == '<') {
            // When the markup at i starts with `opening`, this moves end past the matching
            // `closing`, or to the end of the buffer if none follows.
            const auto skipTo = [&](const char* opening, const char* closing) {
                if (!all.sliced(i).startsWith(opening))
                    return false;
                const qsizetype found = xml.indexOf(closing, i + qsizetype(std::strlen(opening)));
                end = found < 0 ? xml.size() : found + qsizetype(std::strlen(closing));
                return true;
            };
            // Comments, CDATA and processing instructions are tried before a plain tag, so a '>'
            // inside them does not end the skip early.
            if (!skipTo("<!--", "-->") && !skipTo("<![CDATA[", "]]>") && !skipTo("<?", "?>"))
                skipTo("<", ">");
        }
        // Outside markup, end is i + 1, so text is copied one byte per pass and each carriage
        // return in it is caught.
        out += all.sliced(i, end - i);
        i = end;
    }
    xml = std::move(out);
}

} // namespace

bool appendXmlContent(pugi::xml_node parent, QByteArrayView bytes) {
    // Parses the bytes as a fragment with the same options as whole parts, always as UTF-8; the
    // parse result converts to the returned bool.
    return parent.append_buffer(bytes.data(), static_cast<size_t>(bytes.size()), partParseOptions,
                                pugi::encoding_utf8);
}

void checkXmlPartBounds(const QByteArray& bytes, const QString& fileName, const QString& partName,
                        XmlPartBounds bounds) {
    if (holdsDoctype(bytes))
        throw partError(fileName, partName,
                        QStringLiteral("holds a document type declaration, which is not allowed"));
    const MarkupCount count = countMarkup(bytes);
    if (count.elements > bounds.elements)
        throw partError(fileName, partName,
                        QStringLiteral("holds more than %1 elements, more than any real document")
                            .arg(bounds.elements));
    // This error names only the file, not the part.
    if (bounds.paragraphs >= 0 && count.paragraphs > bounds.paragraphs)
        throw openError(fileName, QStringLiteral("it has more than %1 paragraphs, more than any "
                                                 "real document")
                                      .arg(bounds.paragraphs));
}

std::unique_ptr<pugi::xml_document> parseXmlPart(const QByteArray& bytes, const QString& fileName,
                                                 const QString& partName, XmlPartBounds bounds) {
    // The byte checks come first, so a refused part never costs a tree.
    checkXmlPartBounds(bytes, fileName, partName, bounds);
    auto document = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result result = document->load_buffer(
        bytes.constData(), static_cast<size_t>(bytes.size()), partParseOptions);
    if (!result)
        throw partError(fileName, partName,
                        QStringLiteral("is not well-formed XML (%1 at byte %2)")
                            .arg(QString::fromUtf8(result.description()))
                            .arg(result.offset));
    // Depth is checked only once the tree exists, and it is already limited in size by the element
    // bound.
    if (deeperThan(*document, maxXmlDepth))
        throw partError(fileName, partName,
                        QStringLiteral("nests elements more than %1 levels deep").arg(maxXmlDepth));
    return document;
}

std::unique_ptr<pugi::xml_document> parseWrittenXml(std::initializer_list<QByteArrayView> pieces,
                                                    const QString& fileName,
                                                    const QString& partName) {
    std::size_t size = 0;
    for (const QByteArrayView piece : pieces)
        size += static_cast<std::size_t>(piece.size());
    // The parser takes the buffer over: the text is copied once, not twice.
    char* buffer = static_cast<char*>(pugi::get_memory_allocation_function()(size ? size : 1));
    if (!buffer)
        throw std::bad_alloc();
    char* at = buffer;
    for (const QByteArrayView piece : pieces)
        at = std::copy(piece.begin(), piece.end(), at);
    auto document = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result result =
        document->load_buffer_inplace_own(buffer, size, partParseOptions, pugi::encoding_utf8);
    if (!result)
        throw partError(fileName, partName,
                        QStringLiteral("is not well-formed XML (%1 at byte %2)")
                            .arg(QString::fromUtf8(result.description()))
                            .arg(result.offset));
    return document;
}

QByteArray serializeXml(const pugi::xml_document& document, qsizetype expectedSize) {
    // The declaration ends in "\r\n", which must stay literal.
    QByteArray out("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n");
    out.reserve(expectedSize);
    const qsizetype declarationLength = out.size();
    ByteArrayWriter writer(out);
    for (pugi::xml_node child : document.children()) {
        // The declaration above is the only one; a parsed or added one would repeat it.
        if (child.type() != pugi::node_declaration)
            child.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
    }
    // Escaping starts after the declaration, so its own carriage return is not turned into a
    // reference.
    escapeCarriageReturns(out, declarationLength);
    return out;
}

void appendSerializedXml(QByteArray& out, pugi::xml_node node) {
    // Only the bytes this call appends are escaped.
    const qsizetype from = out.size();
    ByteArrayWriter writer(out);
    node.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
    escapeCarriageReturns(out, from);
}

std::optional<char32_t> unwritableCharacter(const QByteArray& xml) {
    // Only decimal references with at most three digits are read, which is enough for codes below
    // 0x20. "&#11;" gives 11 and is returned. "&#x1;" has no digits after "&#", and "&#1234;" has
    // a fourth digit where ';' should be, so both are passed over.
    for (qsizetype at = xml.indexOf("&#"); at >= 0; at = xml.indexOf("&#", at + 2)) {
        char32_t code = 0;
        qsizetype end = at + 2;
        for (; end < xml.size() && end < at + 5 && xml[end] >= '0' && xml[end] <= '9'; ++end)
            code = code * 10 + static_cast<char32_t>(xml[end] - '0');
        if (end > at + 2 && end < xml.size() && xml[end] == ';' && code < 0x20 && code != 0x9 &&
            code != 0xA && code != 0xD)
            return code;
    }
    // These are the UTF-8 encodings of U+FFFE and U+FFFF.
    if (xml.contains("\xEF\xBF\xBE"))
        return U'\xFFFE';
    if (xml.contains("\xEF\xBF\xBF"))
        return U'\xFFFF';
    return std::nullopt;
}

} // namespace wordproc
