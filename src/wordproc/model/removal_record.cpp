// The record of removals: what each erase cut out, kept so it can be shown and put back.

#include "document_state.h"
#include "wordproc/package/xml_names.h"
#include "words.h"

#include <cstring>

namespace wordproc {

namespace {

RemovedContent& newEntry(RemovalRecord& record, RemovedContent::Kind kind, int slot) {
    if (record.entries.empty())
        record.firstRemoval = QDateTime::currentDateTimeUtc();
    record.entries.push_back(RemovedContent{.kind = kind, .slot = slot});
    return record.entries.back();
}

pugi::xml_node previousElement(pugi::xml_node node) {
    do
        node = node.previous_sibling();
    while (node && node.type() != pugi::node_element);
    return node;
}

pugi::xml_node nextElement(pugi::xml_node node) {
    do
        node = node.next_sibling();
    while (node && node.type() != pugi::node_element);
    return node;
}

// A block's neighbours are in its own namespace: their local names are enough, and cheap on
// the path every removal takes.
bool isBlock(pugi::xml_node node, const char* name) {
    return node && std::strcmp(localName(node), name) == 0;
}

int cellDepth(pugi::xml_node node) {
    int depth = 0;
    for (pugi::xml_node n = node.parent(); n; n = n.parent())
        depth += isBlock(n, "tc") ? 1 : 0;
    return depth;
}

} // namespace

namespace {

QString counted(int count, const char* singular, const char* plural) {
    return QStringLiteral("%1 %2 removed")
        .arg(count)
        .arg(QLatin1String(count == 1 ? singular : plural));
}

} // namespace

QString describeRemovals(const RemovalCounts& counts) {
    QStringList parts;
    if (counts.paragraphs > 0)
        parts << counted(counts.paragraphs, "paragraph", "paragraphs");
    if (counts.words > 0)
        parts << counted(counts.words, "word", "words");
    return parts.join(QStringLiteral(", "));
}

void RemovalRecord::clear() {
    entries.clear();
    removedParagraphTexts.clear();
    holder.reset();
    paragraphCopies_ = {};
    counts = {};
    firstRemoval = {};
    textInserted = false;
}

pugi::xml_node RemovalRecord::newContainer() {
    return holder.append_child("removed");
}

pugi::xml_node RemovalRecord::copyOfParagraph(pugi::xml_node paragraph, pugi::xml_node root) {
    if (!paragraphCopies_) {
        paragraphCopies_ = holder.append_child("paragraphs");
        for (pugi::xml_attribute attribute : root.attributes())
            if (std::strncmp(attribute.name(), "xmlns", 5) == 0)
                paragraphCopies_.append_copy(attribute);
    }
    return paragraphCopies_.append_copy(paragraph);
}

RemovalTally::RemovalTally(const Document::State& d, Span span) {
    const int first = d.slotAt(span.start);
    const int last = d.slotAt(span.end - 1);
    const bool wholeParagraphs =
        span.start == d.slotStart(first) &&
        (span.end >= d.storyLength() || span.end == d.slotStart(d.slotAt(span.end)));
    for (int slot = first; slot >= 0; slot = d.index.nextAlive(slot)) {
        if (wholeParagraphs) {
            whole_.push_back({slot, d.paragraphSlots[slot].text});
        } else {
            const Span paragraph = d.slotSpan(slot);
            const Position from = std::max(span.start, paragraph.start);
            const Position to = std::min(span.end, paragraph.end);
            words_ += visibleWordCount(
                QStringView(d.paragraphSlots[slot].text).mid(from - paragraph.start, to - from));
        }
        if (slot == last)
            break;
    }
}

void RemovalTally::settle(Document::State& d) const {
    RemovalCounts& counts = d.removals.counts;
    counts.words += words_;
    for (const auto& [slot, text] : whole_) {
        const bool stays = d.index.isAlive(slot);
        const QString& left = d.paragraphSlots[slot].text;
        if (stays && left.size() == text.size())
            continue;
        if (stays && left.size() > (d.paragraphSlots[slot].cellEnd ? 2 : 1)) {
            counts.words += std::max(0, visibleWordCount(text) - visibleWordCount(left));
            continue;
        }
        ++counts.paragraphs;
        counts.emptied += stays ? 1 : 0;
        // Shared, not copied: their words are counted only when someone asks.
        d.removals.removedParagraphTexts.push_back(text);
    }
}

namespace {

// Copies the runs (with their properties) and other content the characters from..to of a
// mapped paragraph lie in, cut to those characters, into the container.
void copyCut(pugi::xml_node container, const ParagraphText& mapped, int from, int to) {
    pugi::xml_node sourceRun;
    pugi::xml_node copiedRun;
    for (const Piece& piece : mapped.pieces) {
        const int start = std::max(from, piece.start);
        const int end = std::min(to, piece.start + piece.length);
        if (start >= end)
            continue;
        const pugi::xml_node run = piece.node.parent();
        if (!hasLocalName(run, "r")) {
            container.append_copy(piece.node);
            sourceRun = copiedRun = {};
            continue;
        }
        if (run != sourceRun) {
            sourceRun = run;
            copiedRun = container.append_child(run.name());
            if (const pugi::xml_node properties = childNamed(run, "rPr"))
                copiedRun.append_copy(properties);
        }
        if (piece.isText() && end - start < piece.length)
            setNodeText(copiedRun.append_child(piece.node.name()),
                        QStringView(mapped.text).mid(start, end - start));
        else
            copiedRun.append_copy(piece.node);
    }
}

} // namespace

void recordCharacters(RemovalRecord& record, int slot, const ParagraphText& mapped, int from,
                      int to) {
    RemovedContent& entry = newEntry(record, RemovedContent::Kind::Characters, slot);
    entry.offset = from;
    entry.content = record.newContainer();
    copyCut(entry.content, mapped, from, to);
}

void recordCharactersOf(RemovalRecord& record, int slot, const Slot& source, pugi::xml_node copy,
                        int from, int to) {
    RemovedContent& entry = newEntry(record, RemovedContent::Kind::Characters, slot);
    entry.offset = from;
    entry.source = copy;
    entry.sourceFieldIn = source.fieldIn;
    entry.sourceCellEnd = source.cellEnd;
    entry.cutFrom = from;
    entry.cutTo = to;
}

pugi::xml_node cutRuns(const RemovedContent& entry, pugi::xml_document& scratch) {
    if (entry.content)
        return entry.content;
    const pugi::xml_node container = scratch.append_child("removed");
    copyCut(container, mapParagraph(entry.source, entry.sourceFieldIn, entry.sourceCellEnd),
            entry.cutFrom, entry.cutTo);
    return container;
}

void recordParagraph(RemovalRecord& record, int slot, pugi::xml_node paragraph) {
    RemovedContent& entry = newEntry(record, RemovedContent::Kind::Paragraph, slot);
    const pugi::xml_node previous = previousElement(paragraph);
    const pugi::xml_node next = nextElement(paragraph);
    if (isBlock(previous, "p"))
        entry.placement = Placement::AfterPreviousParagraph;
    else if (isBlock(next, "p"))
        entry.placement = Placement::BeforeNextParagraph;
    else if (isBlock(previous, "tbl"))
        entry.placement = Placement::AfterTable;
    else if (isBlock(next, "tbl"))
        entry.placement = Placement::BeforeTable;
    if (entry.placement == Placement::AfterTable || entry.placement == Placement::BeforeTable)
        entry.cellDepth = cellDepth(paragraph);
    entry.sectionBreakMoved = isBlock(previous, "p") &&
                              childNamed(childNamed(paragraph, "pPr"), "sectPr") &&
                              !childNamed(childNamed(previous, "pPr"), "sectPr");
    entry.content = record.holder.append_copy(paragraph);
}

void recordParagraphMark(RemovalRecord& record, int slot, int offset, int joinedSlot,
                         pugi::xml_node joined) {
    RemovedContent& entry = newEntry(record, RemovedContent::Kind::ParagraphMark, slot);
    entry.offset = offset;
    entry.joinedSlot = joinedSlot;
    entry.content = record.newContainer();
    if (const pugi::xml_node properties = childNamed(joined, "pPr"))
        entry.content.append_copy(properties);
}

} // namespace wordproc
