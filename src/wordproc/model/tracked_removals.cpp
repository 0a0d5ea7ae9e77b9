// Putting the removals back as tracked deletions: the record is replayed newest first on a
// copy of the XML, so each removal goes back into the text exactly as it was right after it;
// what went back is then marked deleted with the word processor's revision elements.

#include "automation/error.h"
#include "document_state.h"
#include "inline_items.h"
#include "put_back.h"
#include "revision_ids.h"
#include "sibling_elements.h"
#include "wordproc/package/xml_names.h"
#include "words.h"

#include <map>
#include <sstream>

namespace wordproc {

namespace {

// Marks what went back until it is turned into revision elements; never saved.
const char removedRunTag[] = "vandrel-removed-run";
const char removedMarkTag[] = "vandrel-removed-mark";

void tag(pugi::xml_node node, const char* name) {
    if (!node.attribute(name))
        node.append_attribute(name) = "1";
}

int cellDepth(pugi::xml_node node) {
    int depth = 0;
    for (pugi::xml_node n = node.parent(); n; n = n.parent())
        depth += hasLocalName(n, "tc") ? 1 : 0;
    return depth;
}

// The table holding the paragraph at the given depth of cells; empty when none.
pugi::xml_node tableAtDepth(pugi::xml_node paragraph, int depth) {
    for (pugi::xml_node n = paragraph.parent(); n; n = n.parent())
        if (hasLocalName(n, "tbl") && cellDepth(n) == depth)
            return n;
    return {};
}

class Replay {
public:
    Replay(const Document::State& d, pugi::xml_document& copy) : d_(d), copy_(copy) {
        const std::vector<StoryParagraph> paragraphs =
            collectParagraphs(childNamed(copy.document_element(), "body"));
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

    void run() {
        for (auto entry = d_.removals.entries.rbegin(); entry != d_.removals.entries.rend();
             ++entry) {
            switch (entry->kind) {
            case RemovedContent::Kind::Characters:
                putBackCharacters(*entry);
                break;
            case RemovedContent::Kind::Paragraph:
                putBackParagraph(*entry);
                break;
            case RemovedContent::Kind::ParagraphMark:
                putBackMark(*entry);
                break;
            }
        }
    }

private:
    ParagraphText mapped(int slot) const {
        const Slot& s = d_.paragraphSlots[slot];
        return mapParagraph(present_.at(slot), s.fieldIn, s.cellEnd);
    }

    // Each run cut goes back after the item it followed, inside the containers it was in:
    // those still there, else bare copies of them.
    void putBackCharacters(const RemovedContent& entry) {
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
        item = itemsOn(item, paragraph, entry.around.leavesBefore);
        pugi::xml_document scratch;
        for (pugi::xml_node unit : cutRuns(entry, scratch).children()) {
            item = itemsOn(item, paragraph, unit.attribute("leaves").as_int());
            const pugi::xml_node placed = placeCutUnit(unit, paragraph, item);
            tag(placed, removedRunTag);
            item = lastItemIn(placed);
        }
    }

    void putBackParagraph(const RemovedContent& entry) {
        const auto next = present_.upper_bound(entry.slot);
        const pugi::xml_node following = next == present_.end() ? pugi::xml_node() : next->second;
        const pugi::xml_node preceding =
            next == present_.begin() ? pugi::xml_node() : std::prev(next)->second;
        if (entry.sectionBreakMoved && preceding)
            takeBackSectionBreak(preceding);
        pugi::xml_node placed;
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
        tag(endsStory ? preceding : placed, removedMarkTag);
        tagRuns(placed);
        present_[entry.slot] = placed;
    }

    static void takeBackSectionBreak(pugi::xml_node paragraph) {
        pugi::xml_node properties = childNamed(paragraph, "pPr");
        properties.remove_child(childNamed(properties, "sectPr"));
        if (!properties.first_child())
            paragraph.remove_child(properties);
    }

    // The joined paragraph is split off again where it began, with its own properties.
    void putBackMark(const RemovedContent& entry) {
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
        pugi::xml_node joined = paragraph.parent().insert_child_after(paragraph.name(), paragraph);
        if (const pugi::xml_node properties = entry.content.first_child()) {
            joined.append_copy(properties);
            if (const pugi::xml_node own = childNamed(childNamed(paragraph, "pPr"), "sectPr");
                own && childNamed(properties, "sectPr"))
                own.parent().remove_child(own);
        }
        for (pugi::xml_node child = split; child;) {
            const pugi::xml_node next = child.next_sibling();
            joined.append_move(child);
            child = next;
        }
        tag(paragraph, removedMarkTag);
        present_[entry.joinedSlot] = joined;
    }

    // Every run of a removed paragraph that is not already a deletion goes as a deletion.
    static void tagRuns(pugi::xml_node node) {
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element || hasLocalName(child, "del") ||
                hasLocalName(child, "moveFrom") || hasLocalName(child, "pPr"))
                continue;
            // An equation's runs go the same way, each inside the equation.
            if (hasLocalName(child, "r") || hasLocalName(child, "r", Namespace::Math))
                tag(child, removedRunTag);
            else
                tagRuns(child);
        }
    }

    const Document::State& d_;
    pugi::xml_document& copy_;
    std::map<int, pugi::xml_node> present_; // slot -> its paragraph in the copy
};

// Turns the tags into revision elements: runs wrapped in w:del with their text as w:delText,
// paragraph marks given a w:del in their run properties.
class RevisionMarker {
public:
    RevisionMarker(pugi::xml_node body, RevisionIds& ids, const QString& author,
                   const QDateTime& date)
        : prefix_(prefixOf(body)), author_(author.toStdString()),
          date_(date.toUTC().toString(Qt::ISODate).toStdString()), ids_(ids) {}

    // A deleted mark just before a table is one the other office suite cannot take out on
    // accepting: it would leave an empty paragraph. The mark of the paragraph before the
    // deleted ones goes instead, and the last deleted one keeps its mark, given that
    // paragraph's properties (its own kept as a tracked change), so accepting leaves the
    // text before the table as it was.
    void keepMarksBeforeTables(pugi::xml_node body) {
        std::vector<pugi::xml_node> beforeTables;
        body.find_node([&beforeTables](const pugi::xml_node& node) {
            if (node.attribute(removedMarkTag) && hasLocalName(nextElement(node), "tbl"))
                beforeTables.push_back(node);
            return false;
        });
        for (pugi::xml_node last : beforeTables) {
            pugi::xml_node first = last;
            while (previousElement(first).attribute(removedMarkTag))
                first = previousElement(first);
            const pugi::xml_node kept = previousElement(first);
            if (!hasLocalName(kept, "p") || !hasLocalName(first, "p") ||
                childNamed(childNamed(kept, "pPr"), "sectPr") ||
                childNamed(childNamed(last, "pPr"), "pPrChange"))
                continue;
            tag(kept, removedMarkTag);
            last.remove_attribute(removedMarkTag);
            takeProperties(last, kept);
        }
    }

    void mark(pugi::xml_node node) {
        for (pugi::xml_node child = node.first_child(); child;) {
            const pugi::xml_node next = child.next_sibling();
            if (child.type() == pugi::node_element) {
                if (child.attribute(removedRunTag))
                    wrapRun(child);
                else
                    mark(child);
                if (child.attribute(removedMarkTag)) {
                    child.remove_attribute(removedMarkTag);
                    markParagraph(child);
                }
            }
            child = next;
        }
    }

private:
    pugi::xml_node revision(pugi::xml_node element) {
        element.append_attribute((prefix_ + "id").c_str()) = ids_.next();
        element.append_attribute((prefix_ + "author").c_str()) = author_.c_str();
        element.append_attribute((prefix_ + "date").c_str()) = date_.c_str();
        return element;
    }

    void wrapRun(pugi::xml_node run) {
        run.remove_attribute(removedRunTag);
        for (pugi::xml_node child : run.children()) {
            if (hasLocalName(child, "t"))
                child.set_name((prefix_ + "delText").c_str());
            else if (hasLocalName(child, "instrText"))
                child.set_name((prefix_ + "delInstrText").c_str());
        }
        pugi::xml_node previous = run.previous_sibling();
        if (!(previous && previous == lastDeletion_)) {
            lastDeletion_ = run.parent().insert_child_before((prefix_ + "del").c_str(), run);
            revision(lastDeletion_);
        }
        lastDeletion_.append_move(run);
    }

    static bool isOwnMarkProperty(pugi::xml_node node) {
        return hasLocalName(node, "rPr") || hasLocalName(node, "sectPr") ||
               hasLocalName(node, "pPrChange");
    }

    static std::string printed(pugi::xml_node node) {
        std::ostringstream out;
        for (pugi::xml_node child : node.children())
            if (!isOwnMarkProperty(child))
                child.print(out, "", pugi::format_raw);
        return out.str();
    }

    // The paragraph's properties become the other's, its mark's own formatting and section
    // break kept; what they were is recorded as a tracked change of properties.
    void takeProperties(pugi::xml_node paragraph, pugi::xml_node from) {
        pugi::xml_node own = childNamed(paragraph, "pPr");
        const pugi::xml_node wanted = childNamed(from, "pPr");
        if (printed(own) == printed(wanted))
            return;
        pugi::xml_node properties =
            paragraph.insert_child_before((prefix_ + "pPr").c_str(), paragraph.first_child());
        for (pugi::xml_node child : wanted.children())
            if (!isOwnMarkProperty(child))
                properties.append_copy(child);
        pugi::xml_node change = revision(properties.append_child((prefix_ + "pPrChange").c_str()));
        pugi::xml_node before = change.append_child((prefix_ + "pPr").c_str());
        for (pugi::xml_node child = own.first_child(); child;) {
            const pugi::xml_node next = child.next_sibling();
            if (isOwnMarkProperty(child))
                properties.insert_move_before(child, change);
            else
                before.append_move(child);
            child = next;
        }
        if (own)
            paragraph.remove_child(own);
    }

    void markParagraph(pugi::xml_node paragraph) {
        pugi::xml_node properties = childNamed(paragraph, "pPr");
        if (!properties)
            properties = paragraph.prepend_child((prefix_ + "pPr").c_str());
        pugi::xml_node runProperties = childNamed(properties, "rPr");
        if (!runProperties) {
            pugi::xml_node after = childNamed(properties, "sectPr");
            if (!after)
                after = childNamed(properties, "pPrChange");
            runProperties = after ? properties.insert_child_before((prefix_ + "rPr").c_str(), after)
                                  : properties.append_child((prefix_ + "rPr").c_str());
        }
        // A mark another author already deleted goes on accepting as it is; a second deletion
        // of it would not be valid.
        if (childNamed(runProperties, "del"))
            return;
        const pugi::xml_node inserted = childNamed(runProperties, "ins");
        revision(inserted ? runProperties.insert_child_after((prefix_ + "del").c_str(), inserted)
                          : runProperties.prepend_child((prefix_ + "del").c_str()));
    }

    std::string prefix_;
    std::string author_;
    std::string date_;
    RevisionIds& ids_;
    pugi::xml_node lastDeletion_;
};

} // namespace

std::shared_ptr<Document> Document::withRemovalsTracked(const QString& author) const {
    d_->ensureXml();
    if (d_->removals.textInserted)
        throw automation::Error(automation::errors::InvalidProcedureCall,
                                QStringLiteral("The removals cannot be shown as tracked changes: "
                                               "text was inserted after them."));
    auto state = std::make_unique<State>();
    state->package = package();
    state->mainPartName = d_->mainPartName;
    state->name = d_->name;
    state->textFormat = d_->textFormat;
    state->mainPartSize = d_->mainPartSize;
    state->xml = std::make_shared<pugi::xml_document>();
    state->xml->reset(*d_->xml);
    Replay(*d_, *state->xml).run();
    const pugi::xml_node body = childNamed(state->xml->document_element(), "body");
    RevisionIds ids(*state->xml, state->package, state->mainPartName);
    RevisionMarker marker(body, ids, author, d_->removals.firstRemoval);
    marker.keepMarksBeforeTables(body);
    marker.mark(body);
    state->rebuild();
    state->mainPartChanged = true;
    return std::shared_ptr<Document>(new Document(std::move(state)));
}

void Document::saveWithRemovalsTracked(const QString& path, const QString& author) {
    withRemovalsTracked(author)->save(path, SaveFormat::Docx);
    d_->saved = true;
}

RemovalCounts Document::removalCounts(bool countWordsInParagraphs) const {
    RemovalCounts counts = d_->removals.counts;
    if (!countWordsInParagraphs)
        return counts;
    for (const QString& text : d_->removals.removedParagraphTexts)
        counts.wordsInParagraphs += visibleWordCount(text);
    if (d_->plain) {
        for (const int slot : d_->plain->removedSlots)
            counts.wordsInParagraphs += visibleWordCount(d_->plain->lines->line(slot, u"\r"));
    }
    return counts;
}

bool Document::hasRemovals() const {
    return !d_->removals.entries.empty() || (d_->plain && !d_->plain->erased.empty());
}

QDateTime Document::removalTime() const {
    return d_->removals.firstRemoval;
}

} // namespace wordproc
