// Choosing which removals stay: the removals are put back, each naming its entry in the
// record, and those still wanted are made again with the eraser, in the order they were made,
// so that keeping them all gives the document as it was and keeping none gives the source.

#include "document_state.h"
#include "removal_replay.h"
#include "removed_positions.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <numeric>

namespace wordproc {

namespace {

automation::Error cannotChoose(const QString& why) {
    return automation::Error(automation::errors::InvalidProcedureCall,
                             QStringLiteral("The removals cannot be chosen: %1.").arg(why));
}

// The entry a piece of text went back for: the tag on it or on an element holding it in its
// paragraph; -1 when none.
int cutEntryOf(pugi::xml_node node, pugi::xml_node paragraph) {
    for (; node && node != paragraph; node = node.parent())
        if (const pugi::xml_attribute number = node.attribute(removalCutTag))
            return number.as_int();
    return -1;
}

// Where each entry of the record went back in the put-back document.
class EntrySpans {
public:
    EntrySpans(const Document::State& putBack, int entryCount) : spans_(entryCount) {
        for (int slot = putBack.index.slotOfOrdinal(0); slot >= 0;
             slot = putBack.index.nextAlive(slot))
            readParagraph(putBack, slot);
        for (const std::optional<Span>& span : spans_)
            if (!span)
                throw cannotChoose(QStringLiteral("one of them no longer stands in the text "
                                                  "(removals that joined paragraphs cannot "
                                                  "always be told apart)"));
        order_.resize(spans_.size());
        std::iota(order_.begin(), order_.end(), 0);
        std::stable_sort(order_.begin(), order_.end(),
                         [this](int a, int b) { return spans_[a]->start < spans_[b]->start; });
    }

    int count() const { return int(spans_.size()); }
    Span of(int entry) const { return *spans_[entry]; }
    // The entry numbered `number` in document order, from 1.
    int entryNumbered(int number) const { return order_.at(number - 1); }
    std::vector<int> numbersByEntry() const {
        std::vector<int> numbers(order_.size());
        for (std::size_t rank = 0; rank < order_.size(); ++rank)
            numbers[order_[rank]] = int(rank) + 1;
        return numbers;
    }

private:
    void readParagraph(const Document::State& putBack, int slot) {
        const pugi::xml_node paragraph = putBack.paragraphSlots[slot].node;
        const Span whole = putBack.slotSpan(slot);
        if (const pugi::xml_attribute entry = paragraph.attribute(removalParagraphTag))
            extend(entry.as_int(), whole);
        if (const pugi::xml_attribute entry = paragraph.attribute(removalMarkTag))
            extend(entry.as_int(), {whole.end - 1, whole.end});
        for (const Piece& piece : putBack.mapSlot(slot).pieces) {
            const Position start = whole.start + piece.start;
            extend(cutEntryOf(piece.node, paragraph), {start, start + piece.length});
        }
    }

    void extend(int entry, Span span) {
        if (entry < 0 || entry >= int(spans_.size()))
            return;
        std::optional<Span>& known = spans_[entry];
        known =
            known ? Span{std::min(known->start, span.start), std::max(known->end, span.end)} : span;
    }

    std::vector<std::optional<Span>> spans_;
    std::vector<int> order_;
};

// Makes the chosen removals again in the order they were first made. A removal whose text is
// not where it went back means the put-back document is not what the removals left: nothing
// half-made is given then.
void makeAgain(Document& document, const EntrySpans& spans, const std::vector<bool>& kept,
               const std::vector<RemovedContent::Kind>& kinds) {
    std::vector<QString> texts(kept.size());
    for (std::size_t entry = 0; entry < kept.size(); ++entry)
        if (!kept[entry])
            texts[entry] = document.text(spans.of(int(entry)));
    RemovedPositions removed(document.storyLength());
    for (std::size_t entry = 0; entry < kept.size(); ++entry) {
        if (kept[entry])
            continue;
        const Span span = spans.of(int(entry));
        Span now{removed.current(span.start), removed.current(span.end)};
        // A whole paragraph goes whole, whichever mark ends it now.
        if (kinds[entry] == RemovedContent::Kind::Paragraph)
            now = document.paragraph(document.paragraphIndexAt(now.start));
        if (removed.removedIn(span) == 0 && document.text(now) != texts[entry])
            throw cannotChoose(QStringLiteral("one of them is not where it was"));
        const bool atStoryEnd = now.end >= document.storyLength();
        removed.remove(span, document.erase(now), atStoryEnd);
    }
}

// What the words mode leaves, characters cut inside paragraphs, made again a paragraph at a
// time, from the last paragraph back so that no erase moves another's place: cuts in different
// paragraphs do not meet, and within one the eraser takes them in the order they were made.
// False, with nothing changed, when the removals are not all such cuts.
bool makeAgainByParagraph(Document::State& state, const EntrySpans& spans,
                          const std::vector<bool>& kept, const RemovalRecord& record) {
    struct Cut {
        Span span;
        int turn;
    };
    std::map<int, std::vector<Cut>> bySlot;
    for (std::size_t entry = 0; entry < kept.size(); ++entry) {
        if (kept[entry])
            continue;
        if (record.entries[entry].kind != RemovedContent::Kind::Characters)
            return false;
        const Span span = spans.of(int(entry));
        const int slot = state.slotAt(span.start);
        if (span.end >= state.slotSpan(slot).end)
            return false;
        bySlot[slot].push_back({span, int(entry)});
    }
    for (auto& [slot, cuts] : bySlot) {
        std::sort(cuts.begin(), cuts.end(),
                  [](const Cut& a, const Cut& b) { return a.span.start < b.span.start; });
        const QString& text = state.slotText(slot);
        const Position start = state.slotStart(slot);
        for (std::size_t i = 0; i < cuts.size(); ++i) {
            const Span span = cuts[i].span;
            if (span.start >= span.end || text[span.end - 1 - start] == u' ' ||
                (i + 1 < cuts.size() && span.end >= cuts[i + 1].span.start))
                return false;
        }
    }
    for (auto slot = bySlot.rbegin(); slot != bySlot.rend(); ++slot) {
        std::vector<Span> cutSpans;
        std::vector<int> turns;
        for (const Cut& cut : slot->second) {
            cutSpans.push_back(cut.span);
            turns.push_back(cut.turn);
        }
        state.eraseInParagraph(slot->first, cutSpans, turns);
    }
    return true;
}

std::vector<RemovedContent::Kind> kindsOf(const RemovalRecord& record) {
    std::vector<RemovedContent::Kind> kinds;
    kinds.reserve(record.entries.size());
    for (const RemovedContent& entry : record.entries)
        kinds.push_back(entry.kind);
    return kinds;
}

// A removal that joined two paragraphs (a mark taken, characters cut across a paragraph's
// end) cannot be made again apart from the removals around it with certainty: the choice is
// refused rather than made wrong. The modes never make one: they take whole paragraphs, or
// words inside one.
void refuseJoinedParagraphs(const Document::State& putBack, const EntrySpans& spans,
                            const RemovalRecord& record) {
    for (int entry = 0; entry < spans.count(); ++entry) {
        const Span span = spans.of(entry);
        const bool joined = record.entries[entry].kind == RemovedContent::Kind::ParagraphMark ||
                            (record.entries[entry].kind == RemovedContent::Kind::Characters &&
                             span.end >= putBack.slotSpan(putBack.slotAt(span.start)).end);
        if (joined)
            throw cannotChoose(QStringLiteral("some of them joined paragraphs, and only "
                                              "removals of whole paragraphs or of text inside "
                                              "one can be put back one by one"));
    }
}

// Only the tags start with a "v" among the attributes a body holds; the rest is passed over
// without comparing names.
void removeEntryTags(pugi::xml_node node) {
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        for (pugi::xml_attribute attribute = child.first_attribute(); attribute;) {
            const pugi::xml_attribute next = attribute.next_attribute();
            const char* name = attribute.name();
            if (name[0] == 'v' && (std::strcmp(name, removalCutTag) == 0 ||
                                   std::strcmp(name, removalParagraphTag) == 0 ||
                                   std::strcmp(name, removalMarkTag) == 0))
                child.remove_attribute(attribute);
            attribute = next;
        }
        removeEntryTags(child);
    }
}

QString withoutMarks(QString text) {
    while (!text.isEmpty() && (text.back() == QChar(u'\r') || text.back() == QChar(0x07)))
        text.chop(1);
    return text;
}

} // namespace

std::vector<int> removalNumbers(const Document& document, const Document::State& d) {
    if (!d.removalNumbers || d.removalNumbers->asOf != d.changes) {
        const std::unique_ptr<Document::State> putBack =
            withRemovalsPutBack(document, d, PutBackMarks::Entries);
        putBack->rebuild();
        d.removalNumbers = Document::State::RemovalNumbers{
            d.changes, EntrySpans(*putBack, int(d.removals.entries.size())).numbersByEntry()};
    }
    return d.removalNumbers->byEntry;
}

std::shared_ptr<Document> Document::withRemovalsRestored(const std::set<int>& restored) const {
    d_->ensureXml();
    if (d_->removals.textInserted)
        throw cannotChoose(QStringLiteral("text was inserted after them"));
    const int entryCount = int(d_->removals.entries.size());
    for (const int number : restored)
        if (number < 1 || number > entryCount)
            throw automation::Error(
                automation::errors::SubscriptOutOfRange,
                QStringLiteral("There is no removal %1: the document has %2 removals.")
                    .arg(number)
                    .arg(entryCount));
    const std::shared_ptr<Document> chosen(
        new Document(withRemovalsPutBack(*this, *d_, PutBackMarks::Entries)));
    State& state = chosen->d_.unsettled();
    state.rebuild();
    const EntrySpans spans(state, entryCount);
    refuseJoinedParagraphs(state, spans, d_->removals);
    std::vector<bool> kept(entryCount, false);
    for (const int number : restored)
        kept[spans.entryNumbered(number)] = true;
    removeEntryTags(state.xml->document_element());
    if (!makeAgainByParagraph(state, spans, kept, d_->removals))
        makeAgain(*chosen, spans, kept, kindsOf(d_->removals));
    state.removals.firstRemoval = d_->removals.firstRemoval;
    state.saved = d_->saved;
    return chosen;
}

std::vector<RemovalItem> Document::removalList() const {
    d_->ensureXml();
    if (d_->removals.textInserted)
        throw cannotChoose(QStringLiteral("text was inserted after them"));
    const std::shared_ptr<Document> putBack(
        new Document(withRemovalsPutBack(*this, *d_, PutBackMarks::Entries)));
    State& state = putBack->d_.unsettled();
    state.rebuild();
    const EntrySpans spans(state, int(d_->removals.entries.size()));
    std::vector<RemovalItem> items;
    items.reserve(spans.count());
    for (int number = 1; number <= spans.count(); ++number) {
        const int entry = spans.entryNumbered(number);
        const Span span = spans.of(entry);
        items.push_back({.number = number,
                         .paragraph = putBack->paragraphIndexAt(span.start) + 1,
                         .text = withoutMarks(putBack->text(span)),
                         .wholeParagraph =
                             d_->removals.entries[entry].kind == RemovedContent::Kind::Paragraph});
    }
    return items;
}

} // namespace wordproc
