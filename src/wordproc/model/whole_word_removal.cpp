#include "whole_word_removal.h"

#include "document_state.h"
#include "words.h"

#include <algorithm>

namespace wordproc {

namespace {

qsizetype bodyEnd(QStringView text, qsizetype start) {
    qsizetype end = start + 1;
    while (end < text.size() && continuesWord(text, end))
        ++end;
    return end;
}

// Whether the find text is one word body: its matches are bodies of the same letters, and
// taking one out leaves its neighbours as they were (a joiner needs word characters on both
// sides), so it changes no other match.
bool isOneBody(QStringView findText) {
    return isWordCharacterAt(findText, 0) && bodyEnd(findText, 0) == findText.size() &&
           isWordCharacterAt(findText, findText.size() - 1);
}

void fold(QStringView text, std::u16string& out) {
    out.resize(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i)
        out[static_cast<std::size_t>(i)] = caseFolded(text[i]).unicode();
}

} // namespace

WholeWordRemoval::WholeWordRemoval(Document::State& state) : d_(state) {
    options_.matchWholeWord = true;
}

void WholeWordRemoval::removeFrom(Document& document, Position from, const QString& findText) {
    const FindPattern pattern(findText, options_);
    if (pattern.isEmpty() || from >= d_.storyLength())
        return;
    if (!isOneBody(findText)) {
        settleAll();
        removeEverywhere(document, from, findText, pattern);
        return;
    }
    const int slot = d_.slotAt(from);
    settleThrough(slot);
    std::u16string key;
    fold(findText, key);
    const Search search{pattern, ++turns_};
    const auto thisOne = [&](std::u16string_view body) { return body == key ? &search : nullptr; };
    eraseBodies(slot, from, thisOne);
    for (int s = d_.index.nextAlive(slot); s >= 0 && s <= settled_; s = d_.index.nextAlive(s))
        eraseBodies(s, d_.slotStart(s), thisOne);
    settled_ = std::max(settled_, slot);
    waiting_.try_emplace(std::move(key), search);
}

template <class SearchFor>
void WholeWordRemoval::eraseBodies(int slot, Position from, const SearchFor& searchFor) {
    // Held, not shared with the slot: erasing changes the slot's text.
    const QString text = d_.paragraphSlots[slot].text;
    const Position start = d_.slotStart(slot);
    std::vector<Span> matches;
    std::vector<int> turns;
    for (qsizetype i = std::max<qsizetype>(0, from - start); i < text.size();) {
        if (!isWordCharacterAt(text, i)) {
            ++i;
            continue;
        }
        const qsizetype end = bodyEnd(text, i);
        fold(QStringView(text).mid(i, end - i), folded_);
        if (const Search* search = searchFor(folded_);
            search && search->pattern.matchAt(text, i) == end - i) {
            matches.push_back(
                {static_cast<Position>(start + i), static_cast<Position>(start + end)});
            turns.push_back(search->turn);
        }
        i = end;
    }
    d_.eraseInParagraph(slot, matches, turns);
}

int WholeWordRemoval::nextSlot(int slot) const {
    return slot < 0 ? d_.index.slotOfOrdinal(0) : d_.index.nextAlive(slot);
}

void WholeWordRemoval::settleSlot(int slot) {
    eraseBodies(slot, d_.slotStart(slot), [&](std::u16string_view body) -> const Search* {
        const auto found = waiting_.find(body);
        return found == waiting_.end() ? nullptr : &found->second;
    });
}

void WholeWordRemoval::settleThrough(int slot) {
    if (waiting_.empty()) {
        settled_ = std::max(settled_, slot);
        return;
    }
    for (int s = nextSlot(settled_); s >= 0 && s <= slot; s = d_.index.nextAlive(s)) {
        settleSlot(s);
        settled_ = s;
    }
}

void WholeWordRemoval::settleAll() {
    if (waiting_.empty())
        return;
    for (int s = nextSlot(settled_); s >= 0; s = d_.index.nextAlive(s)) {
        settleSlot(s);
        settled_ = s;
    }
    waiting_.clear();
}

void WholeWordRemoval::removeEverywhere(Document& document, Position from, const QString& findText,
                                        const FindPattern& pattern) {
    if (findText.contains(u'^')) {
        // Caret codes can match anything, paragraph marks too: the plain search over the rest.
        document.replaceAll({from, document.storyLength()}, findText, QString(), options_);
        return;
    }
    for (int slot = d_.slotAt(from); slot >= 0; slot = d_.index.nextAlive(slot)) {
        const Span span = d_.slotSpan(slot);
        const Position start = std::max(from, span.start);
        if (pattern.spansParagraphs())
            document.replaceAll({start, span.end}, findText, QString(), options_);
        else
            removeInParagraph(document, pattern, span, start);
    }
}

int WholeWordRemoval::removeInParagraph(Document& document, const FindPattern& pattern,
                                        Span paragraph, Position from) {
    const std::shared_ptr<LiveSpan> range = document.track({from, paragraph.end});
    int count = 0;
    for (Position position = from; position < range->end();) {
        // The whole paragraph as it now stands: the whole-word test reads past the match.
        const QString text = document.text({paragraph.start, range->end()});
        std::optional<Span> match;
        for (qsizetype at = position - paragraph.start; at < text.size() && !match; ++at) {
            const qsizetype length = pattern.matchAt(text, at);
            if (length > 0 && at + length <= text.size())
                match = Span{static_cast<Position>(paragraph.start + at),
                             static_cast<Position>(paragraph.start + at + length)};
        }
        if (!match)
            break;
        const std::shared_ptr<LiveSpan> done = document.track(*match);
        document.erase(*match);
        ++count;
        position = std::max(done->end(), match->start);
    }
    return count;
}

} // namespace wordproc
