#pragma once

// Removing every later whole-word match of one find text after another, as a walk over a
// document's words does.
//
// A find text that is one word body (nearly all are) is not searched at once: each of its
// matches ahead is a body of the same letters, and taking one out changes no other match, so
// its matches wait in the paragraphs the walk has not reached and go, with those of every
// other waiting find text, in one edit when the paragraph is next read. Any other find text
// first lets everything waiting go, then searches the rest of the document at once.

#include "document.h"
#include "find_pattern.h"

#include <QString>
#include <string>
#include <string_view>
#include <unordered_map>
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
    // Applies what waits in every paragraph up to the slot, so they read as they will stay.
    void settleThrough(int slot);
    // Applies everything that waits.
    void settleAll();

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view key) const {
            return std::hash<std::u16string_view>()(key);
        }
    };
    // A find text that waits, and its turn among them: the paragraph's record of removals
    // must read as if each had searched at once.
    struct Search {
        FindPattern pattern;
        int turn;
    };
    using Waiting = std::unordered_map<std::u16string, Search, KeyHash, std::equal_to<>>;

    // Erases the whole-word matches from `from` to the end of the slot's paragraph of the
    // searches `searchFor` gives for a case-folded word body (nullptr for none).
    template <class SearchFor>
    void eraseBodies(int slot, Position from, const SearchFor& searchFor);
    void settleSlot(int slot);
    // The slot after `slot` (the first for -1); -1 past the last.
    int nextSlot(int slot) const;
    // The search of any find text: the rest of the document at once.
    void removeEverywhere(Document& document, Position from, const QString& findText,
                          const FindPattern& pattern);
    int removeInParagraph(Document& document, const FindPattern& pattern, Span paragraph,
                          Position from);

    Document::State& d_;
    FindOptions options_;
    // Find texts that are one word body, by their case-folded text: every paragraph after
    // `settled_` still holds their matches.
    Waiting waiting_;
    int settled_ = -1;
    int turns_ = 0;
    std::u16string folded_; // scratch, kept to spare an allocation per word
};

} // namespace wordproc
