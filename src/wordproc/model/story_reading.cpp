// Reading the story by spans: its text, and the paragraphs and words a span touches or
// lies next to.

#include "document_state.h"
#include "words.h"

#include <algorithm>
#include <limits>

namespace wordproc {

Position Document::storyLength() const {
    return d_->storyLength();
}

// When the clamped span starts and ends inside one paragraph, the paragraph's own QString is
// returned if the span covers it exactly, else one mid copy. A span ending exactly at the
// paragraph's end, but starting inside it, falls through to the loop.
QString Document::text(Span span) const {
    const State& d = settledFor(span);
    span = d.clamp(span);
    if (span.start < span.end) {
        // Inside one paragraph, as nearly every text asked for is: one copy, or none.
        const int slot = d.slotAt(span.start);
        const Position start = d.slotStart(slot);
        const QString& text = d.slotText(slot);
        if (span.start == start && span.end == start + text.size())
            return text;
        if (span.end < start + text.size())
            return text.mid(span.start - start, span.end - span.start);
    }
    QString result;
    // Each pass takes from position to the lesser of span.end and the paragraph's end. Example:
    // paragraphs of 10 and 20 characters, span 5..25: slices 5..10, then 10..25.
    for (Position position = span.start; position < span.end;) {
        const int slot = d.slotAt(position);
        const Position start = d.slotStart(slot);
        const QString& text = d.slotText(slot);
        const Position to = std::min<Position>(span.end, start + text.size());
        result += QStringView(text).mid(position - start, to - position);
        position = to;
    }
    return result;
}

int Document::paragraphCount() const {
    return d_->index.aliveCount();
}

Span Document::paragraph(int index) const {
    const int slot = d_->index.slotOfOrdinal(index);
    if (slot < 0)
        throw noSuchMember();
    return d_->slotSpan(slot);
}

// At or past the story end the answer is paragraphCount(), one past the last ordinal.
int Document::paragraphIndexAt(Position position) const {
    position = d_->clamp(position);
    if (position >= storyLength())
        return paragraphCount();
    return d_->index.ordinalOf(d_->slotAt(position));
}

// An empty span counts the paragraph it sits in, or none at the story end. Otherwise the last
// character's ordinal minus the first's, plus one: a span from paragraph 2 into paragraph 4 counts
// 3.
int Document::paragraphCountIn(Span span) const {
    span = d_->clamp(span);
    if (span.start == span.end)
        return span.start < storyLength() ? 1 : 0;
    return paragraphIndexAt(span.end - 1) - paragraphIndexAt(span.start) + 1;
}

std::optional<Span> Document::paragraphIn(Span span, int index) const {
    if (index < 0 || index >= paragraphCountIn(span))
        return std::nullopt;
    return paragraph(paragraphIndexAt(d_->clamp(span).start) + index);
}

std::optional<Span> Document::nextParagraph(Span span) const {
    span = d_->clamp(span);
    // The last character of a non-empty span, or the caret of an empty one, decides which
    // paragraph comes next.
    const Position holder = span.end > span.start ? span.end - 1 : span.end;
    if (holder >= storyLength())
        return std::nullopt;
    const int next = d_->index.nextAlive(d_->slotAt(holder));
    if (next < 0)
        return std::nullopt;
    return d_->slotSpan(next);
}

std::optional<Span> Document::previousParagraph(Span span) const {
    // At the story end paragraphIndexAt gives paragraphCount(), so the previous paragraph is the
    // last one.
    const int index = paragraphIndexAt(d_->clamp(span).start) - 1;
    if (index < 0)
        return std::nullopt;
    return paragraph(index);
}

namespace {

// A one-entry cache kept in the state: boundaries are reused only for the same slot whose text
// still shares its data, so a replaced paragraph text is scanned again.
const std::vector<int>& wordStartsOf(const Document::State& d, int slot) {
    Document::State::WordStarts& cache = d.wordStarts;
    const QString& text = d.slotText(slot);
    if (cache.slot != slot || !cache.text.isSharedWith(text))
        cache = {slot, text, wordBoundaries(text)};
    return cache.starts;
}

// The word holding a position inside the story.
Span wordAt(const Document::State& d, Position position) {
    const int slot = d.slotAt(position);
    const Position start = d.slotStart(slot);
    const std::vector<int>& bounds = wordStartsOf(d, slot);
    // The boundary after the offset ends the word and the one before it starts it: boundaries
    // {0,4,5,9} and offset 6 give 5..9.
    const auto next = std::upper_bound(bounds.begin(), bounds.end(), position - start);
    return {start + *(next - 1), start + *next};
}

} // namespace

int Document::wordCountIn(Span span) const {
    return wordCountIn(span, std::numeric_limits<int>::max());
}

// Paragraphs lying wholly inside the span are counted by wordCount. In a partial one, each
// boundary stepped over counts one word: boundaries {0,4,5,9} and span 2..6 count 0..4, 4..5 and
// 5..9, so 3. Counting stops once limit is reached.
int Document::wordCountIn(Span span, int limit) const {
    span = d_->clamp(span);
    if (span.start == span.end)
        return std::min(span.start < storyLength() ? 1 : 0, limit);
    // Each paragraph's word boundaries are read once, not once per word.
    int count = 0;
    for (Position position = span.start; position < span.end && count < limit;) {
        const int slot = d_->slotAt(position);
        const Position start = d_->slotStart(slot);
        const QString& text = d_->slotText(slot);
        if (position == start && start + text.size() <= span.end) {
            count += wordCount(text);
            position = start + static_cast<Position>(text.size());
            continue;
        }
        const std::vector<int> bounds = wordBoundaries(text);
        for (auto end = std::upper_bound(bounds.begin(), bounds.end(), position - start);
             end != bounds.end() && position < span.end; ++end, ++count)
            position = start + *end;
    }
    return std::min(count, limit);
}

std::optional<Span> Document::wordIn(Span span, int index) const {
    span = d_->clamp(span);
    if (index < 0 || span.start >= storyLength())
        return std::nullopt;
    Span word = wordAt(*d_, span.start);
    // Steps word by word from the one holding span.start, failing as soon as a word reaches
    // span.end or the story end before index steps.
    for (int i = 0; i < index; ++i) {
        if (word.end >= span.end || word.end >= storyLength())
            return std::nullopt;
        word = wordAt(*d_, word.end);
    }
    return word;
}

std::optional<Span> Document::nextWord(Span span) const {
    span = d_.unsettled().clamp(span);
    const Position holder = span.end > span.start ? span.end - 1 : span.end;
    // Only the single character at holder is settled, not the whole span.
    const State& d = settledFor({holder, holder + 1});
    if (holder >= d.storyLength())
        return std::nullopt;
    const int slot = d.slotAt(holder);
    const Position start = d.slotStart(slot);
    const std::vector<int>& bounds = wordStartsOf(d, slot);
    const auto end = std::upper_bound(bounds.begin(), bounds.end(), holder - start);
    const Position next = start + *end;
    if (next >= d.storyLength())
        return std::nullopt;
    // When a boundary follows the one found, the next word lies in the same paragraph; otherwise
    // it starts the next paragraph.
    if (end + 1 != bounds.end())
        return Span{next, start + *(end + 1)};
    // The next paragraph's first word, read as it will stay.
    return wordAt(settledFor({next, next + 1}), next);
}

std::optional<Span> Document::previousWord(Span span) const {
    const Position start = d_->clamp(span).start;
    // At the story end the previous word is the story's last word; a word starting at 0 has none
    // before it.
    if (start >= storyLength())
        return wordAt(*d_, storyLength() - 1);
    const Span word = wordAt(*d_, start);
    if (word.start == 0)
        return std::nullopt;
    return wordAt(*d_, word.start - 1);
}

} // namespace wordproc
