#include "whole_word_removal.h"

#include "document_state.h"
#include "word_bodies.h"
#include "words.h"

#include <algorithm>

namespace wordproc {

WholeWordRemoval::WholeWordRemoval(Document::State& state) : d_(state) {
    options_.matchWholeWord = true;
}

void WholeWordRemoval::removeFrom(Document& document, Position from, const QString& findText) {
    if (ahead_ && !ahead_->holds()) {
        ahead_.reset();
        aheadLost_ = true;
    }
    if (isOneBody(findText)) {
        // Its pattern holds no caret code, so there is no error to raise.
        if (from < d_.storyLength())
            removeBody(d_.slotAt(from), from, findText);
        return;
    }
    const FindPattern pattern(findText, options_);
    if (pattern.isEmpty() || from >= d_.storyLength())
        return;
    removeEverywhere(document, from, findText, pattern);
}

void WholeWordRemoval::removeBody(int slot, Position from, const QString& findText) {
    settle(slot);
    const bool waits = mayBeAhead(slot, findText);
    fold(findText, key_);
    const int turn = turns_ + 1;
    const Found own = findBodies(slot, from, [&](std::u16string_view body) {
        return body == key_ ? std::optional(turn) : std::nullopt;
    });
    // A search that takes nothing out, here or ahead, leaves no trace.
    if (!waits && own.spans.empty())
        return;
    turns_ = turn;
    eraseFound(slot, own);
    // The rest of its own paragraph is done; the paragraphs after it wait.
    settledTurn(slot) = turn;
    firstSlotFrom_.push_back(slot);
    for (auto at = firstSlotFrom_.rbegin() + 1; at != firstSlotFrom_.rend() && *at > slot; ++at)
        *at = slot;
    if (waits)
        waiting_.add(key_, {turn, slot});
}

bool WholeWordRemoval::mayBeAhead(int slot, QStringView findText) {
    if (aheadLost_)
        return true;
    if (!ahead_)
        ahead_.emplace(d_, slot);
    return !ahead_->noneAfter(slot, findText);
}

template <class TurnFor>
WholeWordRemoval::Found WholeWordRemoval::findBodies(int slot, Position from,
                                                     const TurnFor& turnFor) {
    const QString& text = d_.slotText(slot);
    const Position start = d_.slotStart(slot);
    Found found;
    forEachBody(text, std::max<qsizetype>(0, from - start), [&](qsizetype i, qsizetype end) {
        fold(QStringView(text).mid(i, end - i), folded_);
        const std::optional<int> turn = turnFor(folded_);
        // The characters are the find text's, case aside, and a body holds no caret code:
        // only the edges are left to test.
        if (turn && FindPattern::plainWordBoundsHoldAt(text, i, end - i)) {
            found.spans.push_back(
                {static_cast<Position>(start + i), static_cast<Position>(start + end)});
            found.turns.push_back(*turn);
        }
    });
    return found;
}

void WholeWordRemoval::eraseFound(int slot, const Found& found) {
    if (found.spans.empty())
        return;
    d_.ensureXml();
    d_.eraseInParagraph(slot, found.spans, found.turns);
    if (ahead_)
        ahead_->edited();
}

int& WholeWordRemoval::settledTurn(int slot) {
    if (static_cast<std::size_t>(slot) >= settledTurns_.size())
        settledTurns_.resize(static_cast<std::size_t>(slot) + 1, 0);
    return settledTurns_[static_cast<std::size_t>(slot)];
}

int WholeWordRemoval::lastTurnIn(int slot) const {
    const auto at = static_cast<std::size_t>(slot);
    return std::max(clearedAt_, at < settledTurns_.size() ? settledTurns_[at] : 0);
}

bool WholeWordRemoval::mayWaitIn(int slot) const {
    if (waiting_.empty())
        return false;
    const int settled = lastTurnIn(slot);
    // Only a search begun in an earlier paragraph, after the last it has had, waits here.
    return settled < turns_ && firstSlotFrom_[static_cast<std::size_t>(settled)] < slot;
}

void WholeWordRemoval::settle(int slot) {
    if (!mayWaitIn(slot))
        return;
    const int since = lastTurnIn(slot);
    eraseFound(slot, findBodies(slot, d_.slotStart(slot), [&](std::u16string_view body) {
                   return waiting_.firstTurn(body, [&](const Turn& turn) {
                       return turn.turn > since && turn.fromSlot < slot;
                   });
               }));
    settledTurn(slot) = turns_;
}

void WholeWordRemoval::settleAll() {
    if (waiting_.empty())
        return;
    for (int slot = d_.index.slotOfOrdinal(0); slot >= 0; slot = d_.index.nextAlive(slot))
        settle(slot);
    waiting_.clear();
    clearedAt_ = turns_;
}

void WholeWordRemoval::removeEverywhere(Document& document, Position from, const QString& findText,
                                        const FindPattern& pattern) {
    if (findText.contains(u'^') || pattern.spansParagraphs()) {
        // Caret codes can match anything, paragraph marks too: the plain search over the rest.
        settleAll();
        ahead_.reset();
        aheadLost_ = true;
        document.replaceAll({from, d_.storyLength()}, findText, QString(), options_);
        return;
    }
    // A match starts with the find text's first character, which taking words out never
    // brings into a paragraph: the others need not even have their waiting removals.
    const QChar first = caseFolded(findText[0]);
    for (int slot = d_.slotAt(from); slot >= 0; slot = d_.index.nextAlive(slot)) {
        const QString& text = d_.slotText(slot);
        if (std::none_of(text.begin(), text.end(), [&](QChar c) { return caseFolded(c) == first; }))
            continue;
        settle(slot);
        removeInParagraph(pattern, slot, std::max(from, d_.slotStart(slot)));
    }
}

void WholeWordRemoval::removeInParagraph(const FindPattern& pattern, int slot, Position from) {
    const Position start = d_.slotStart(slot);
    const std::shared_ptr<LiveSpan> range = d_.track({from, d_.slotSpan(slot).end});
    const bool counted = ahead_ && ahead_->counts(slot);
    std::vector<std::uint64_t> bodiesBefore;
    bool erased = false;
    for (Position position = from; position < range->end();) {
        // The whole paragraph as it now stands: the whole-word test reads past the match.
        const QString text = d_.slotText(slot).left(range->end() - start);
        std::optional<Span> match;
        for (qsizetype at = position - start; at < text.size() && !match; ++at) {
            const qsizetype length = pattern.matchAt(text, at);
            if (length > 0 && at + length <= text.size())
                match = Span{static_cast<Position>(start + at),
                             static_cast<Position>(start + at + length)};
        }
        if (!match)
            break;
        if (!erased) {
            erased = true;
            if (counted)
                bodiesBefore = ahead_->bodiesOf(slot);
            d_.ensureXml();
        }
        const std::shared_ptr<LiveSpan> done = d_.track(*match);
        d_.erase(*match);
        position = std::max(done->end(), match->start);
    }
    // Taking out what is no body can join two into a new one, which the paragraphs ahead now
    // hold.
    if (erased && counted)
        ahead_->gained(slot, std::move(bodiesBefore));
    else if (erased && ahead_)
        ahead_->edited();
}

// What waits is made before the state is read: all of it through the holder, only that of the
// paragraphs a span touches through settledFor.

Document::State* Document::StateHolder::operator->() const {
    if (state_->wordRemoval && state_->wordRemoval->hasWaiting())
        state_->wordRemoval->settleAll();
    return state_.get();
}

Document::State& Document::settledFor(Span span) const {
    State& d = d_.unsettled();
    if (!d.wordRemoval || !d.wordRemoval->hasWaiting())
        return d;
    span = d.clamp(span);
    const int first = d.slotAt(span.start);
    const int last = d.slotAt(std::max(span.start, span.end - 1));
    if (first == last) {
        d.wordRemoval->settle(first);
        return d;
    }
    // Positions past a paragraph that changes would move: all of it, then.
    for (int slot = first; slot >= 0 && slot <= last; slot = d.index.nextAlive(slot))
        if (d.wordRemoval->mayWaitIn(slot))
            return *d_;
    return d;
}

void Document::removeWholeWordsFrom(Position from, const QString& findText) {
    State& d = d_.unsettled();
    if (!d.wordRemoval)
        d.wordRemoval = std::make_unique<WholeWordRemoval>(d);
    d.wordRemoval->removeFrom(*this, from, findText);
}

} // namespace wordproc
