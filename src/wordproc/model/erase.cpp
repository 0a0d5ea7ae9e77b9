// Erasing spans of the story: where each span starts and ends decides which paragraphs go
// whole, which lose characters and which merge; the edits then move the live spans.

#include "document_state.h"
#include "eraser.h"
#include "wordproc/package/xml_names.h"
#include "words.h"

#include <algorithm>

namespace wordproc {

Position Document::erase(Span span) {
    const Position before = storyLength();
    span = d_->clamp(span);
    if (span.start >= span.end || (d_->plain && d_->erasePlainParagraphs(span)))
        return before - storyLength();
    d_->ensureXml();
    d_->erase(span);
    return before - storyLength();
}

void Document::State::erase(Span span) {
    const UseBoundNamespaces use(rootNamespaces);
    Eraser(*this).erase(span);
}

void Document::State::eraseInParagraph(int slot, const std::vector<Span>& spans,
                                       const std::vector<int>& turns) {
    const UseBoundNamespaces use(rootNamespaces);
    Eraser(*this).eraseInParagraph(slot, spans, turns);
}

void Eraser::erase(Span span) {
    if (span.start >= span.end)
        return;
    const RemovalTally tally(d_, span);
    if (span.end >= d_.storyLength())
        eraseToEnd(span.start);
    else
        eraseInside(span);
    tally.settle(d_);
    finish({span});
}

void Eraser::eraseInParagraph(int slot, const std::vector<Span>& spans,
                              const std::vector<int>& turns) {
    if (spans.empty())
        return;
    rememberStarts(slot, slot);
    const Position start = starts_.at(slot);
    std::vector<std::pair<int, int>> ranges;
    for (const Span& span : spans) {
        ranges.emplace_back(span.start - start, span.end - start);
        // What RemovalTally counts for characters of one paragraph, without finding it.
        d_.removals.counts.words +=
            visibleWordCount(QStringView(d_.paragraphSlots[slot].text)
                                 .mid(span.start - start, span.end - span.start));
    }
    eraseCharacters(slot, ranges, turns);
    finish(spans);
}

void Eraser::finish(const std::vector<Span>& erased) {
    std::sort(edits_.begin(), edits_.end(),
              [](const Edit& a, const Edit& b) { return a.start < b.start; });
    // Marks a deletion must keep are not content: a span inside the erased one collapses
    // even when such a mark survives in it.
    std::vector<std::shared_ptr<LiveSpan>> inside;
    for (const std::weak_ptr<LiveSpan>& weak : d_.liveSpans) {
        const auto live = weak.lock();
        if (live && std::any_of(erased.begin(), erased.end(), [&](const Span& span) {
                return live->start() >= span.start && live->end() <= span.end;
            }))
            inside.push_back(live);
    }
    d_.applyToLiveSpans(edits_);
    for (const std::shared_ptr<LiveSpan>& live : inside)
        live->set({live->start(), live->start()});
    d_.markChanged();
}

void Eraser::eraseToEnd(Position start) {
    const int first = d_.slotAt(start);
    const int offset = start - d_.slotStart(first);
    const int last = d_.slotAt(d_.storyLength() - 1);
    const int survivor = offset > 0 ? first : d_.index.previousAlive(first);
    const bool lastGoes =
        survivor >= 0 && !d_.paragraphSlots[survivor].inTable && !keepsParagraph(last);
    rememberStarts(first, last);
    const int firstTextLength = textLength(first);
    if (offset > 0)
        eraseCharacters(first, offset, firstTextLength);
    const int from = offset > 0 ? d_.index.nextAlive(first) : first;
    for (int slot = from; slot >= 0 && slot != last; slot = d_.index.nextAlive(slot))
        removeParagraph(slot);
    if (last == first && offset > 0)
        return;
    if (!lastGoes) {
        eraseCharacters(last, 0, textLength(last));
    } else if (offset > 0) {
        // The text now ends with the first paragraph's mark where the final mark stood:
        // positions map as if the first's mark went and the final one stayed.
        addEdit(first, firstTextLength, firstTextLength + 1);
        removeParagraph(last, d_.index.length(last) - 1);
    } else {
        removeParagraph(last);
    }
}

void Eraser::eraseInside(Span span) {
    const int first = d_.slotAt(span.start);
    const int offset = span.start - d_.slotStart(first);
    int last = d_.slotAt(span.end);
    int lastOffset = span.end - d_.slotStart(last);
    if (d_.paragraphSlots[last].cellEnd && lastOffset == d_.index.length(last) - 1) {
        // The paragraph mark and the cell mark go together or not at all.
        last = d_.index.nextAlive(last);
        lastOffset = 0;
    }
    rememberStarts(first, last);
    if (first == last) {
        eraseCharacters(first, offset, lastOffset);
        return;
    }
    bool merge =
        offset > 0 && !d_.paragraphSlots[first].cellEnd &&
        nearestCell(d_.paragraphSlots[first].node) == nearestCell(d_.paragraphSlots[last].node);
    for (int slot = d_.index.nextAlive(first); merge && slot >= 0 && slot != last;
         slot = d_.index.nextAlive(slot))
        merge = !keepsParagraph(slot);
    if (offset > 0) {
        if (merge)
            addEdit(first, textLength(first), d_.index.length(first));
        eraseCharacters(first, offset, textLength(first));
    } else {
        removeParagraph(first);
    }
    for (int slot = d_.index.nextAlive(first); slot >= 0 && slot != last;
         slot = d_.index.nextAlive(slot))
        removeParagraph(slot);
    eraseCharacters(last, 0, lastOffset);
    if (merge)
        mergeInto(first, last);
}

void Eraser::rememberStarts(int from, int to) {
    for (int slot = from; slot >= 0; slot = d_.index.nextAlive(slot)) {
        starts_[slot] = d_.slotStart(slot);
        if (slot == to)
            break;
    }
}

void Eraser::addEdit(int slot, int from, int to) {
    if (to > from)
        edits_.push_back({starts_.at(slot) + from, starts_.at(slot) + to});
}

} // namespace wordproc
