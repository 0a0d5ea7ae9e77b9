// Putting the removals back as tracked deletions: what went back (removal_replay.h) is marked
// deleted with the word processor's revision elements.

#include "automation/error.h"
#include "document_state.h"
#include "removal_replay.h"
#include "revision_ids.h"
#include "sibling_elements.h"
#include "wordproc/package/xml_names.h"
#include "words.h"

#include <sstream>

namespace wordproc {

namespace {

// Turns the tags into revision elements: runs wrapped in w:del with their text as w:delText,
// paragraph marks given a w:del in their run properties.
class RevisionMarker {
public:
    // `numbered`: each revision element names its removal (a view of them; never saved).
    RevisionMarker(pugi::xml_node body, RevisionIds& ids, const QString& author,
                   const QDateTime& date, bool numbered)
        : prefix_(prefixOf(body)), author_(author.toStdString()),
          date_(date.toUTC().toString(Qt::ISODate).toStdString()), ids_(ids), numbered_(numbered) {}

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
            tagPutBack(kept, removedMarkTag, last.attribute(removedMarkTag).as_int());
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
                if (const pugi::xml_attribute tag = child.attribute(removedMarkTag)) {
                    const int number = tag.as_int();
                    child.remove_attribute(tag);
                    markParagraph(child, number);
                }
            }
            child = next;
        }
    }

private:
    pugi::xml_node revision(pugi::xml_node element, int number = 0) {
        if (numbered_ && number > 0)
            element.append_attribute(removalNumberAttribute) = number;
        element.append_attribute((prefix_ + "id").c_str()) = ids_.next();
        element.append_attribute((prefix_ + "author").c_str()) = author_.c_str();
        element.append_attribute((prefix_ + "date").c_str()) = date_.c_str();
        return element;
    }

    void wrapRun(pugi::xml_node run) {
        const int number = run.attribute(removedRunTag).as_int();
        run.remove_attribute(removedRunTag);
        for (pugi::xml_node child : run.children()) {
            if (hasLocalName(child, "t"))
                child.set_name((prefix_ + "delText").c_str());
            else if (hasLocalName(child, "instrText"))
                child.set_name((prefix_ + "delInstrText").c_str());
        }
        pugi::xml_node previous = run.previous_sibling();
        if (!(previous && previous == lastDeletion_ && number == lastNumber_)) {
            lastDeletion_ = run.parent().insert_child_before((prefix_ + "del").c_str(), run);
            lastNumber_ = number;
            revision(lastDeletion_, number);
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

    void markParagraph(pugi::xml_node paragraph, int number) {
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
                          : runProperties.prepend_child((prefix_ + "del").c_str()),
                 number);
    }

    std::string prefix_;
    std::string author_;
    std::string date_;
    RevisionIds& ids_;
    const bool numbered_;
    pugi::xml_node lastDeletion_;
    int lastNumber_ = 0;
};

} // namespace

namespace {

void refuseWhenTextWasInserted(const RemovalRecord& removals) {
    if (removals.textInserted)
        throw automation::Error(automation::errors::InvalidProcedureCall,
                                QStringLiteral("The removals cannot be shown as tracked changes: "
                                               "text was inserted after them."));
}

std::unique_ptr<Document::State> markedDeleted(std::unique_ptr<Document::State> state,
                                               const QString& author, const QDateTime& date,
                                               bool numbered) {
    const pugi::xml_node body = childNamed(state->xml->document_element(), "body");
    RevisionIds ids(*state->xml, state->package, state->mainPartName);
    RevisionMarker marker(body, ids, author, date, numbered);
    marker.keepMarksBeforeTables(body);
    marker.mark(body);
    state->rebuild();
    return state;
}

} // namespace

std::shared_ptr<Document> Document::withRemovalsTracked(const QString& author) const {
    d_->ensureXml();
    refuseWhenTextWasInserted(d_->removals);
    return std::shared_ptr<Document>(
        new Document(markedDeleted(withRemovalsPutBack(*this, *d_, PutBackMarks::Revisions), author,
                                   d_->removals.firstRemoval, false)));
}

std::shared_ptr<Document> Document::withRemovalsShown(const QString& author,
                                                      const std::set<int>& restored) const {
    d_->ensureXml();
    refuseWhenTextWasInserted(d_->removals);
    std::vector<int> numbers;
    try {
        numbers = removalNumbers(*this, *d_);
    } catch (const automation::Error&) {
        // Removals that cannot be told apart are still shown, only not to be chosen from.
        return withRemovalsTracked(author);
    }
    const ShownRemovals shown{std::move(numbers), restored};
    return std::shared_ptr<Document>(
        new Document(markedDeleted(withRemovalsPutBack(*this, *d_, PutBackMarks::Revisions, &shown),
                                   author, d_->removals.firstRemoval, true)));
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
