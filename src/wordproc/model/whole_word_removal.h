#pragma once

// Removing every later whole-word match of one find text after another, as a walk over a
// document's words does.
//
// A find text that is one word body (nearly all are) is not searched at once: each of its
// matches ahead is a body of the same letters, and taking one out changes no other match, so
// its matches wait in the paragraphs after the one it was searched from, and go, with those of
// every other waiting find text, in one edit when the paragraph is next read; nothing waits for
// a body the paragraphs ahead do not hold (bodies_ahead.h). Any other find text searches the
// rest of the document at once, letting what waits go first in each paragraph that can hold a
// match of it. A document held without its XML gets it only when something is taken out.

#include "bodies_ahead.h"
#include "document.h"
#include "find_pattern.h"
#include "waiting_searches.h"

#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wordproc {

class WholeWordRemoval {
public:
    explicit WholeWordRemoval(Document::State& state);

    // Does what document.replaceAll({from, end of story}, findText, "", options) does for a
    // search that matches whole words and ignores case, or leaves part of it waiting; raises
    // the same errors.
    void removeFrom(Document& document, Position from, const QString& findText);

    bool hasWaiting() const { return !waiting_.empty(); }
    // Applies what waits in the slot's paragraph, so it reads as it will stay.
    void settle(int slot);
    // Whether the slot's paragraph may still hold removals that wait.
    bool mayWaitIn(int slot) const;
    // Applies everything that waits.
    void settleAll();

private:
    using Turn = WaitingSearches::Turn;

    // The whole-word matches from `from` to the end of the slot's paragraph of the find texts
    // `turnFor` gives a turn for, by case-folded word body.
    struct Found {
        std::vector<Span> spans;
        std::vector<int> turns;
    };
    template <class TurnFor> Found findBodies(int slot, Position from, const TurnFor& turnFor);
    void eraseFound(int slot, const Found& found);
    // Whether the paragraphs after the slot's may hold a body of the find text.
    bool mayBeAhead(int slot, QStringView findText);
    // The search of a find text that is one body.
    void removeBody(int slot, Position from, const QString& findText);
    int& settledTurn(int slot);
    // The last turn whose removals the slot's paragraph has had.
    int lastTurnIn(int slot) const;
    // The search of any find text: the rest of the document at once.
    void removeEverywhere(Document& document, Position from, const QString& findText,
                          const FindPattern& pattern);
    // What replaceAll({from, end of the paragraph}, ...) does for a pattern that cannot match
    // a paragraph mark.
    void removeInParagraph(const FindPattern& pattern, int slot, Position from);

    Document::State& d_;
    FindOptions options_;
    WaitingSearches waiting_;
    int turns_ = 0;
    // By slot: the last turn whose removals the paragraph has had; every turn up to
    // clearedAt_ has been applied everywhere.
    std::vector<int> settledTurns_;
    int clearedAt_ = 0;
    // By turn - 1: the first paragraph any search from that turn on started in.
    std::vector<int> firstSlotFrom_;
    std::u16string folded_, key_; // scratch, kept to spare allocations per word
    // Made at the first search of a body; gone for good once the text changed otherwise.
    std::optional<BodiesAhead> ahead_;
    bool aheadLost_ = false;
};

} // namespace wordproc
