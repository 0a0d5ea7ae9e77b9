// The record of removals: what each erase cut out, kept so it can be shown and put back.

#include "document_state.h"
#include "inline_items.h"
#include "sibling_elements.h"
#include "wordproc/package/xml_names.h"
#include "words.h"

#include <cstring>

namespace wordproc {

namespace {

// Appends an entry of the given kind for the slot and hands back the record's last element; the
// first entry of an empty record also stamps firstRemoval with the current UTC time. The reference
// holds only until the next push onto entries.
RemovedContent& newEntry(RemovalRecord& record, RemovedContent::Kind kind, int slot) {
    if (record.entries.empty())
        record.firstRemoval = QDateTime::currentDateTimeUtc();
    record.entries.push_back(RemovedContent{.kind = kind, .slot = slot});
    return record.entries.back();
}

// A block's neighbours are in its own namespace: their local names are enough, and cheap on
// the path every removal takes.
bool isBlock(pugi::xml_node node, const char* name) {
    // An empty node is never a block; only the local name is compared, so any prefix matches.
    return node && std::strcmp(localName(node), name) == 0;
}

// Counts the ancestors named "tc": a paragraph in the body gets 0, and one in a cell of a table
// that sits inside another table's cell gets 2.
int cellDepth(pugi::xml_node node) {
    int depth = 0;
    for (pugi::xml_node n = node.parent(); n; n = n.parent())
        depth += isBlock(n, "tc") ? 1 : 0;
    return depth;
}

} // namespace

namespace {

// For example, a count of 1 gives "1 word removed" and a count of 3 gives "3 words removed".
QString counted(int count, const char* singular, const char* plural) {
    return QStringLiteral("%1 %2 removed")
        .arg(count)
        .arg(QLatin1String(count == 1 ? singular : plural));
}

} // namespace

// Only paragraphs and words are told, so wordsInParagraphs and emptied never reach the line; with
// both told counts at zero the join gives an empty string.
QString describeRemovals(const RemovalCounts& counts) {
    QStringList parts;
    if (counts.paragraphs > 0)
        parts << counted(counts.paragraphs, "paragraph", "paragraphs");
    if (counts.words > 0)
        parts << counted(counts.words, "word", "words");
    return parts.join(QStringLiteral(", "));
}

// Every field goes back to empty, including textInserted, and paragraphCopies_ is emptied so the
// next copyOfParagraph makes a new container.
void RemovalRecord::clear() {
    entries.clear();
    removedParagraphTexts.clear();
    holder.reset();
    paragraphCopies_ = {};
    counts = {};
    firstRemoval = {};
    textInserted = false;
}

// Each call adds a fresh "removed" element under holder, so every entry gets its own container.
pugi::xml_node RemovalRecord::newContainer() {
    return holder.append_child("removed");
}

// The "paragraphs" container is made on first use and given the root's attributes whose names
// start with "xmlns", the default and prefixed declarations alike, so the prefixes in the copies
// still resolve.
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
    // Whole paragraphs keep their text from before the erase for settle to compare; otherwise only
    // the overlap is counted, so a paragraph at 10..30 cut by 25..40 gives the words of its
    // characters 15 to 20.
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

// Runs after the erase; a whole paragraph still alive at its old length was not touched and adds
// nothing.
void RemovalTally::settle(Document::State& d) const {
    RemovalCounts& counts = d.removals.counts;
    counts.words += words_;
    for (const auto& [slot, text] : whole_) {
        const bool stays = d.index.isAlive(slot);
        const QString& left = d.paragraphSlots[slot].text;
        if (stays && left.size() == text.size())
            continue;
        // A paragraph that stays with more than its mark (two characters at a cell's end, else
        // one) only lost words: "one two\r" left as "two\r" adds 2 - 1 = 1 word.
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

// The cut runs are copied now into a container of their own.
void recordCharacters(RemovalRecord& record, int slot, const ParagraphText& mapped,
                      pugi::xml_node paragraph, int from, int to, const CutSurroundings& around) {
    RemovedContent& entry = newEntry(record, RemovedContent::Kind::Characters, slot);
    entry.offset = from;
    entry.around = around;
    entry.content = record.newContainer();
    copyCut(entry.content, mapped, paragraph, from, to, around);
}

// Keeps the paragraph copy and the cut's bounds instead of runs; content stays empty, and cutRuns
// makes the runs when they are needed.
void recordCharactersOf(RemovalRecord& record, int slot, const Slot& source, pugi::xml_node copy,
                        int from, int to, const CutSurroundings& around) {
    RemovedContent& entry = newEntry(record, RemovedContent::Kind::Characters, slot);
    entry.offset = from;
    entry.around = around;
    entry.source = copy;
    entry.sourceFieldIn = source.fieldIn;
    entry.sourceCellEnd = source.cellEnd;
    entry.cutFrom = from;
    entry.cutTo = to;
}

// A lazily recorded entry's runs are built in scratch, so the node returned lives only as long as
// scratch.
pugi::xml_node cutRuns(const RemovedContent& entry, pugi::xml_document& scratch) {
    if (entry.content)
        return entry.content;
    const pugi::xml_node container = scratch.append_child("removed");
    copyCut(container, mapParagraph(entry.source, entry.sourceFieldIn, entry.sourceCellEnd),
            entry.source, entry.cutFrom, entry.cutTo, entry.around);
    return container;
}

// The placement is tested in a fixed order: a paragraph before it, one after it, a table before
// it, a table after it, then the case of the first paragraph of a cell.
void recordParagraph(RemovalRecord& record, int slot, pugi::xml_node paragraph,
                     pugi::xml_node storyPrevious, pugi::xml_node storyNext) {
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
    else if (const pugi::xml_node cell = nearestCell(paragraph);
             storyNext && nearestCell(storyNext) == cell &&
             !(storyPrevious && nearestCell(storyPrevious) == cell))
        // Between block controls, first of its cell: it goes back before what follows there.
        entry.placement = Placement::BeforeNextParagraph;
    // The depth lets the replay find, among the tables around the neighbour, the one at this same
    // nesting.
    if (entry.placement == Placement::AfterTable || entry.placement == Placement::BeforeTable)
        entry.cellDepth = cellDepth(paragraph);
    // Set when this paragraph carries a section break that the paragraph before it lacks; the
    // replay then takes the section break off that paragraph.
    entry.sectionBreakMoved = isBlock(previous, "p") &&
                              childNamed(childNamed(paragraph, "pPr"), "sectPr") &&
                              !childNamed(childNamed(previous, "pPr"), "sectPr");
    entry.content = record.holder.append_copy(paragraph);
    const std::vector<pugi::xml_node> containers = blockContainersOf(paragraph);
    if (containers.empty())
        return;
    // The containers are copied bare, each nested in the one before, and the top of that chain is
    // the holder's last child.
    pugi::xml_node parent = record.holder;
    for (const pugi::xml_node container : containers)
        parent = appendBareCopy(parent, container);
    entry.blockContainers = record.holder.last_child();
    entry.sharedWithPrevious =
        storyPrevious ? sharedContainers(containers, blockContainersOf(storyPrevious)) : 0;
    entry.sharedWithNext =
        storyNext ? sharedContainers(containers, blockContainersOf(storyNext)) : 0;
}

// The offset is where the joined text starts within the slot; a copy of the joined paragraph's pPr
// is kept so the replay can give the split-off paragraph its own properties.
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
