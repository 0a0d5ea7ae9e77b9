// Putting removals back: the record is replayed newest first on a copy of the XML.

#include "removal_replay.h"

#include "automation/error.h"
#include "inline_items.h"
#include "put_back.h"
#include "sibling_elements.h"
#include "wordproc/package/xml_names.h"

#include <map>

namespace wordproc {

namespace {

// Counts the ancestors named "tc", as in the record.
int cellDepth(pugi::xml_node node) {
    int depth = 0;
    for (pugi::xml_node n = node.parent(); n; n = n.parent())
        depth += hasLocalName(n, "tc") ? 1 : 0;
    return depth;
}

// The table holding the paragraph at the given depth of cells; empty when none.
pugi::xml_node tableAtDepth(pugi::xml_node paragraph, int depth) {
    // Walks up from the paragraph to the first "tbl" whose own cell depth matches. For a paragraph
    // in table B, which is nested in a cell of table A, depth 0 finds A and depth 1 finds B; an
    // empty paragraph finds nothing.
    for (pugi::xml_node n = paragraph.parent(); n; n = n.parent())
        if (hasLocalName(n, "tbl") && cellDepth(n) == depth)
            return n;
    return {};
}

// Undoes the entries newest first, so each entry meets the XML as it stood just after that entry
// was made; present_ follows where each slot's paragraph is in the copy.
class Replay {
public:
    Replay(const Document::State& d, pugi::xml_document& copy, PutBackMarks marks,
           const ShownRemovals* shown)
        : d_(d), marks_(marks), shown_(shown) {
        const std::vector<StoryParagraph> paragraphs =
            collectParagraphs(childNamed(copy.document_element(), "body"));
        // The copy's paragraphs are paired with the alive slots one to one in order, so their
        // counts must agree.
        if (int(paragraphs.size()) != d.index.aliveCount())
            throw automation::Error(automation::errors::InvalidProcedureCall,
                                    QStringLiteral("The removals cannot be put back: the "
                                                   "document's paragraphs no longer match."));
        int slot = d.index.slotOfOrdinal(0);
        for (const StoryParagraph& paragraph : paragraphs) {
            present_[slot] = paragraph.node;
            slot = d.index.nextAlive(slot);
        }
    }

    // entryNumber_ is the index of the entry being put back; label and mark read it.
    void run() {
        for (entryNumber_ = int(d_.removals.entries.size()) - 1; entryNumber_ >= 0;
             --entryNumber_) {
            const RemovedContent& entry = d_.removals.entries[entryNumber_];
            switch (entry.kind) {
            case RemovedContent::Kind::Characters:
                putBackCharacters(entry);
                break;
            case RemovedContent::Kind::Paragraph:
                putBackParagraph(entry);
                break;
            case RemovedContent::Kind::ParagraphMark:
                putBackMark(entry);
                break;
            }
        }
    }

private:
    // Maps the paragraph that currently stands for the slot, using the slot's fieldIn and cellEnd.
    ParagraphText mapped(int slot) const {
        const Slot& s = d_.paragraphSlots[slot];
        return mapParagraph(present_.at(slot), s.fieldIn, s.cellEnd);
    }

    // Each run cut goes back after the item it followed, inside the containers it was in:
    // those still there, else bare copies of them.
    void putBackCharacters(const RemovedContent& entry) {
        // before becomes the last piece starting ahead of the offset. A text piece holding the
        // offset is split in two: with start 4, length 6 and offset 7, inside is 3, so the first
        // node keeps 3 characters and its copy gets the rest.
        const pugi::xml_node paragraph = present_.at(entry.slot);
        const ParagraphText text = mapped(entry.slot);
        const Piece* before = nullptr;
        for (const Piece& piece : text.pieces)
            if (piece.start < entry.offset)
                before = &piece;
        pugi::xml_node item; // the one the next run follows; empty: the paragraph's start
        if (before) {
            item = itemOf(before->node, paragraph);
            const int inside = entry.offset - before->start;
            if (before->isText() && inside < before->length) {
                const QString whole = nodeText(before->node);
                setNodeText(before->node, whole.left(inside));
                setNodeText(before->node.parent().insert_copy_after(before->node, before->node),
                            whole.mid(inside));
            }
        }
        // The anchor is moved on with itemsOn by the count recorded with the cut, then by each
        // unit's "leaves" attribute; each placed unit's last item anchors the next, so the units
        // go back in the order they were cut.
        item = itemsOn(item, paragraph, entry.around.leavesBefore);
        // scratch must outlive the loop, because lazily built runs live in it.
        pugi::xml_document scratch;
        for (pugi::xml_node unit : cutRuns(entry, scratch).children()) {
            item = itemsOn(item, paragraph, unit.attribute("leaves").as_int());
            const pugi::xml_node placed = placeCutUnit(unit, paragraph, item);
            mark(placed, removedRunTag, removalCutTag);
            item = lastItemIn(placed);
        }
    }

    // The neighbours are the present paragraphs with the nearest slot numbers above and below the
    // entry's slot.
    void putBackParagraph(const RemovedContent& entry) {
        const auto next = present_.upper_bound(entry.slot);
        const pugi::xml_node following = next == present_.end() ? pugi::xml_node() : next->second;
        const pugi::xml_node preceding =
            next == present_.begin() ? pugi::xml_node() : std::prev(next)->second;
        if (entry.sectionBreakMoved && preceding)
            takeBackSectionBreak(preceding);
        pugi::xml_node placed;
        // A table is looked for only for the two table placements; if none is found at the
        // recorded depth, the paragraph goes beside its neighbours instead.
        const pugi::xml_node table =
            entry.placement == Placement::AfterTable    ? tableAtDepth(preceding, entry.cellDepth)
            : entry.placement == Placement::BeforeTable ? tableAtDepth(following, entry.cellDepth)
                                                        : pugi::xml_node();
        if (table && entry.placement == Placement::AfterTable)
            placed = table.parent().insert_copy_after(entry.content, table);
        else if (table)
            placed = table.parent().insert_copy_before(entry.content, table);
        else if (preceding || following)
            placed = placeParagraph(
                entry, preceding, following,
                preceding && (entry.placement != Placement::BeforeNextParagraph || !following));
        else
            throw automation::Error(automation::errors::InvalidProcedureCall,
                                    QStringLiteral("A removed paragraph has no place to go."));
        // The story's last mark cannot be deleted: when the removed paragraph ends the story,
        // the mark before it goes instead, so accepting joins what stays to this mark.
        const bool endsStory = !following && preceding && !table;
        if (marks_ == PutBackMarks::Revisions && restoring()) {
            tagPutBack(placed, restoredTag, label());
            tagRuns(placed, restoredTag, label());
        } else if (marks_ == PutBackMarks::Revisions) {
            tagPutBack(endsStory ? preceding : placed, removedMarkTag, label());
            tagRuns(placed, removedRunTag, label());
        } else {
            // In Entries mode the paragraph carries the zero-based entry index, the number
            // EntrySpans reads back.
            placed.append_attribute(removalParagraphTag) = entryNumber_;
        }
        // Older entries that refer to this slot now find the restored paragraph.
        present_[entry.slot] = placed;
    }

    // pPr is dropped as well when taking the section break leaves it with no children.
    static void takeBackSectionBreak(pugi::xml_node paragraph) {
        pugi::xml_node properties = childNamed(paragraph, "pPr");
        properties.remove_child(childNamed(properties, "sectPr"));
        if (!properties.first_child())
            paragraph.remove_child(properties);
    }

    // The joined paragraph is split off again where it began, with its own properties.
    void putBackMark(const RemovedContent& entry) {
        // The split falls at the first piece at or after the offset, climbed to a direct child of
        // the paragraph; with no such piece, the new paragraph gets only its properties.
        pugi::xml_node paragraph = present_.at(entry.slot);
        const ParagraphText text = mapped(entry.slot);
        pugi::xml_node split;
        for (const Piece& piece : text.pieces) {
            if (piece.start >= entry.offset) {
                split = piece.node;
                break;
            }
        }
        while (split && split.parent() != paragraph)
            split = split.parent();
        // The new paragraph is a sibling with the same qualified name, placed right after.
        pugi::xml_node joined = paragraph.parent().insert_child_after(paragraph.name(), paragraph);
        if (const pugi::xml_node properties = entry.content.first_child()) {
            joined.append_copy(properties);
            // When both paragraphs carry a section break, the one that stays drops its own, so
            // only one remains.
            if (const pugi::xml_node own = childNamed(childNamed(paragraph, "pPr"), "sectPr");
                own && childNamed(properties, "sectPr"))
                own.parent().remove_child(own);
        }
        // The split child and every sibling after it move into the new paragraph.
        for (pugi::xml_node child = split; child;) {
            const pugi::xml_node next = child.next_sibling();
            joined.append_move(child);
            child = next;
        }
        mark(paragraph, removedMarkTag, removalMarkTag);
        // The slot that the mark's removal merged away now maps to the split-off paragraph.
        present_[entry.joinedSlot] = joined;
    }

    // Every run of a removed paragraph that is not already a deletion goes as a deletion.
    static void tagRuns(pugi::xml_node node, const char* tag, int value) {
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element || hasLocalName(child, "del") ||
                hasLocalName(child, "moveFrom") || hasLocalName(child, "pPr"))
                continue;
            // An equation's runs go the same way, each inside the equation.
            if (hasLocalName(child, "r") || hasLocalName(child, "r", Namespace::Math))
                tagPutBack(child, tag, value);
            else
                tagRuns(child, tag, value);
        }
    }

    // In Revisions mode the first tag on a node wins; in Entries mode the attribute is
    // overwritten, so a node touched by several entries ends with the oldest one, which is
    // replayed last.
    void mark(pugi::xml_node node, const char* revisionTag, const char* entryTag) const {
        if (marks_ == PutBackMarks::Revisions) {
            tagPutBack(node, restoring() ? restoredTag : revisionTag, label());
            return;
        }
        pugi::xml_attribute number = node.attribute(entryTag);
        if (!number)
            number = node.append_attribute(entryTag);
        number = entryNumber_;
    }

    // What the removal being put back is called in a view of them; 1 outside one.
    int label() const { return shown_ ? shown_->numbers[entryNumber_] : 1; }
    bool restoring() const { return shown_ && shown_->restored.contains(label()); }

    // A reference: the state must outlive the Replay.
    const Document::State& d_;
    const PutBackMarks marks_;
    const ShownRemovals* shown_;
    int entryNumber_ = 0;
    std::map<int, pugi::xml_node> present_; // slot -> its paragraph in the copy
};

} // namespace

// An existing tag is kept, so a node tagged by several removals keeps the value of the newest,
// which is replayed first.
void tagPutBack(pugi::xml_node node, const char* tag, int value) {
    if (!node.attribute(tag))
        node.append_attribute(tag) = value;
}

// The XML is deep-copied with reset and replayed on the copy, leaving d's XML as it was; if the
// replay throws, the new state is freed.
std::unique_ptr<Document::State> withRemovalsPutBack(const Document& document,
                                                     const Document::State& d, PutBackMarks marks,
                                                     const ShownRemovals* shown) {
    auto state = std::make_unique<Document::State>();
    state->package = document.package();
    state->mainPartName = d.mainPartName;
    state->name = d.name;
    state->sourceFile = d.sourceFile;
    state->textFormat = d.textFormat;
    state->mainPartSize = d.mainPartSize;
    state->xml = std::make_shared<pugi::xml_document>();
    state->xml->reset(*d.xml);
    Replay(d, *state->xml, marks, shown).run();
    state->mainPartChanged = true;
    return state;
}

} // namespace wordproc
