/*
 * Turns the body's XML into the story's paragraphs and each paragraph into the text it shows, and
 * writes text back as run elements. Collector walks blocks, tables, rows and cells, seeing through
 * content controls and customXml, to list paragraphs in document order and flag the last own
 * paragraph of each cell. Mapper reads one paragraph into a string plus Pieces tying each stretch
 * of characters to its element, taking a FieldState in and handing one out, so a field begun in
 * one paragraph keeps hiding code in the next. appendRunContent goes the other way, splitting text
 * into w:t and elements for tabs, breaks and hyphens.
 */
#include "text_map.h"

#include "story_characters.h"
#include "wordproc/package/xml_names.h"

#include <cstring>

namespace wordproc {

namespace {

bool isObject(pugi::xml_node node) {
    return hasLocalNameIn(node, {"drawing", "pict", "object", "contentPart", "embedObject"}) ||
           hasLocalName(node, "AlternateContent", Namespace::MarkupCompatibility) ||
           hasLocalNameIn(node, {"oMath", "oMathPara"}, Namespace::Math);
}

char16_t breakCharacter(pugi::xml_node br) {
    const char* type = attributeValue(br, "type");
    // A page or column break reads as form feed; any other type, or none, as vertical tab.
    return std::strcmp(type, "page") == 0 || std::strcmp(type, "column") == 0 ? u'\f' : u'\v';
}

char16_t symbolCharacter(pugi::xml_node sym) {
    bool ok = false;
    const uint code = QString::fromUtf8(attributeValue(sym, "char")).toUInt(&ok, 16);
    // The char attribute is read as hex, as in "F0B7"; an unparsable value, zero, or one needing
    // two UTF-16 code units becomes '?'.
    return ok && code > 0 && code < 0x10000 ? static_cast<char16_t>(code) : u'?';
}

// The one character a non-text run element stands for; 0 when it stands for none.
char16_t runElementCharacter(pugi::xml_node child) {
    const char* name = localName(child);
    if (!std::strcmp(name, "tab") || !std::strcmp(name, "ptab"))
        return u'\t';
    if (!std::strcmp(name, "br"))
        return breakCharacter(child);
    if (!std::strcmp(name, "cr"))
        return u'\v';
    if (!std::strcmp(name, "noBreakHyphen"))
        return 30;
    if (!std::strcmp(name, "softHyphen"))
        return 31;
    if (!std::strcmp(name, "sym"))
        return symbolCharacter(child);
    if (!std::strcmp(name, "footnoteReference") || !std::strcmp(name, "endnoteReference"))
        return 2;
    if (isObject(child))
        return objectPlaceholder;
    // Zero doubles as "no character", which is why run() can test the result directly; tabs,
    // breaks, hyphens, note references and objects each give one code unit.
    return 0;
}

class Mapper {
public:
    explicit Mapper(FieldState state) : state_(state) {}

    // Only element children count. AlternateContent is caught before isObject, so at this level it
    // is read through its Choice; inside a run it becomes one placeholder instead.
    void content(pugi::xml_node parent) {
        for (pugi::xml_node child : parent.children()) {
            if (child.type() != pugi::node_element)
                continue;
            if (hasLocalName(child, "r"))
                run(child);
            else if (hasLocalName(child, "sdt"))
                content(childNamed(child, "sdtContent"));
            else if (isTransparentInline(child))
                content(child);
            else if (hasLocalName(child, "AlternateContent", Namespace::MarkupCompatibility))
                content(childNamed(child, "Choice", Namespace::MarkupCompatibility));
            else if (isObject(child))
                add(child, QString(objectPlaceholder));
        }
    }

    ParagraphText finish(bool cellEnd) {
        // Every paragraph ends in CR; the last own paragraph of a table cell ends in CR followed
        // by BEL.
        const QString mark = cellEnd ? QStringLiteral("\r\a") : QStringLiteral("\r");
        // Exactly the room the mark needs: the text is kept for as long as the paragraph is,
        // and growing it by the usual margin would cost a third more for a short paragraph.
        if (!result_.text.isEmpty())
            result_.text.reserve(result_.text.size() + mark.size());
        result_.text += mark;
        // The state after the last run is what the next paragraph must be mapped with; finish
        // moves the result out, so it is called once.
        result_.fieldOut = state_;
        return std::move(result_);
    }

private:
    void run(pugi::xml_node run) {
        for (pugi::xml_node child : run.children()) {
            if (child.type() != pugi::node_element)
                continue;
            if (hasLocalName(child, "fldChar"))
                fieldChar(attributeValue(child, "fldCharType"));
            else if (hasLocalName(child, "t"))
                add(child, nodeText(child));
            else if (hasLocalName(child, "ruby"))
                content(childNamed(child, "rubyBase"));
            else if (const char16_t c = runElementCharacter(child))
                add(child, QString(QChar(c)));
        }
    }

    // Bit d of codeMask is set while level d is between begin and separate. Example: begin, begin
    // gives depth 2 and mask 0b11; separate clears bit 1 (0b01); end drops to depth 1; separate
    // then clears bit 0, and text shows again. Separate or end at depth 0 is ignored, and begin
    // stops nesting past 32 levels.
    void fieldChar(const char* type) {
        if (!std::strcmp(type, "begin") && state_.depth < 32) {
            state_.codeMask |= 1u << state_.depth;
            ++state_.depth;
        } else if (!std::strcmp(type, "separate") && state_.depth > 0) {
            state_.codeMask &= ~(1u << (state_.depth - 1));
        } else if (!std::strcmp(type, "end") && state_.depth > 0) {
            --state_.depth;
            state_.codeMask &= ~(1u << state_.depth);
        }
    }

    // Nothing is added while any level shows its code. Each piece records the text length before
    // its characters are appended: after "ab", a tab gets start 2, length 1.
    void add(pugi::xml_node node, const QString& text) {
        if (state_.hidden() || text.isEmpty())
            return;
        result_.pieces.push_back(
            {node, static_cast<int>(result_.text.size()), static_cast<int>(text.size())});
        result_.text += text;
    }

    FieldState state_;
    ParagraphText result_;
};

class Collector {
public:
    std::vector<StoryParagraph> paragraphs;

    // inTable is passed down unchanged, so paragraphs inside content controls within a cell keep
    // the flag.
    void blocks(pugi::xml_node parent, bool inTable) {
        for (pugi::xml_node child : parent.children()) {
            if (hasLocalName(child, "p"))
                paragraph(child, inTable);
            else if (hasLocalName(child, "tbl"))
                table(child);
            else if (hasLocalName(child, "sdt"))
                blocks(childNamed(child, "sdtContent"), inTable);
            else if (hasLocalName(child, "customXml"))
                blocks(child, inTable);
        }
    }

private:
    void paragraph(pugi::xml_node p, bool inTable) { paragraphs.push_back({p, false, inTable}); }

    void table(pugi::xml_node tbl) {
        for (pugi::xml_node row : tbl.children())
            rows(row);
    }

    void rows(pugi::xml_node node) {
        if (hasLocalName(node, "tr"))
            cells(node);
        else if (hasLocalName(node, "sdt"))
            rows(childNamed(node, "sdtContent"));
        else if (hasLocalName(node, "sdtContent") || hasLocalName(node, "customXml"))
            for (pugi::xml_node child : node.children())
                rows(child);
    }

    void cells(pugi::xml_node node) {
        for (pugi::xml_node child : node.children()) {
            if (hasLocalName(child, "tc"))
                cell(child);
            else if (hasLocalName(child, "sdt"))
                cells(childNamed(child, "sdtContent"));
            else if (hasLocalName(child, "customXml"))
                cells(child);
        }
    }

    void cell(pugi::xml_node tc) {
        // Only paragraphs added during this cell are searched, walking back from the newest so a
        // nested table's later paragraphs are skipped.
        const size_t before = paragraphs.size();
        blocks(tc, true);
        // The cell's own last paragraph carries the cell mark, not one of a nested table.
        for (size_t i = paragraphs.size(); i > before; --i) {
            if (nearestCell(paragraphs[i - 1].node) == tc) {
                paragraphs[i - 1].cellEnd = true;
                break;
            }
        }
    }
};

} // namespace

bool Piece::isText() const {
    return hasLocalName(node, "t");
}

ParagraphText mapParagraph(pugi::xml_node paragraph, FieldState fieldIn, bool cellEnd) {
    Mapper mapper(fieldIn);
    mapper.content(paragraph);
    return mapper.finish(cellEnd);
}

std::vector<StoryParagraph> collectParagraphs(pugi::xml_node body) {
    Collector collector;
    collector.blocks(body, false);
    return std::move(collector.paragraphs);
}

bool isTransparentInline(pugi::xml_node node) {
    return hasLocalNameIn(node, {"hyperlink", "smartTag", "customXml", "ins", "moveTo", "fldSimple",
                                 "dir", "bdo", "sdtContent"});
}

pugi::xml_node nearestCell(pugi::xml_node node) {
    for (pugi::xml_node n = node.parent(); n; n = n.parent())
        if (hasLocalName(n, "tc"))
            return n;
    return {};
}

QString nodeText(pugi::xml_node node) {
    return QString::fromUtf8(node.text().get());
}

// When the text starts or ends with whitespace, xml:space="preserve" is added, since otherwise XML
// whitespace handling may drop it; an existing attribute is left as it is.
void setNodeText(pugi::xml_node node, QStringView text) {
    node.text().set(text.toUtf8().constData());
    const bool edgeSpace = !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
    if (edgeSpace && !node.attribute("xml:space"))
        node.append_attribute("xml:space") = "preserve";
}

} // namespace wordproc

namespace wordproc {

namespace {

// The element that stands for a character in a run; nullptr for ordinary text.
const char* elementFor(QChar c) {
    // Vertical tab and form feed both become br; appendRunContent gives only the form feed a page
    // type.
    switch (c.unicode()) {
    case u'\t':
        return "tab";
    case u'\v':
    case u'\f':
        return "br";
    case 30:
        return "noBreakHyphen";
    case 31:
        return "softHyphen";
    default:
        return nullptr;
    }
}

} // namespace

// Plain stretches between special characters are flushed into w:t elements named with the run's
// own prefix. Example: "a\tb" gives t "a", tab, t "b". With TabsAndPages, vertical tabs and hyphen
// characters stay inside w:t as text, as do characters elementFor has no element for.
void appendRunContent(pugi::xml_node run, QStringView text, RunElements elements) {
    const std::string prefix = prefixOf(run);
    qsizetype plainStart = 0;
    auto flushPlain = [&](qsizetype end) {
        if (end > plainStart)
            setNodeText(run.append_child((prefix + "t").c_str()),
                        text.mid(plainStart, end - plainStart));
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char* element = elementFor(text[i]);
        if (!element ||
            (elements == RunElements::TabsAndPages && text[i] != u'\t' && text[i] != u'\f'))
            continue;
        flushPlain(i);
        pugi::xml_node child = run.append_child((prefix + element).c_str());
        if (text[i] == u'\f')
            child.append_attribute((prefix + "type").c_str()) = "page";
        plainStart = i + 1;
    }
    flushPlain(text.size());
}

} // namespace wordproc
