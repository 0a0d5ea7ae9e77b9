#pragma once

// The searches for word bodies that wait in the paragraphs ahead, by case-folded body: small
// entries in one open-addressed table over one store of their characters, so that hundreds of
// thousands of different words cost a few large allocations rather than a few small ones each,
// and a body that nothing waits for is told apart without leaving the table.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace wordproc {

class WaitingSearches {
public:
    // One search: its turn among all searches, and the paragraph it started in; it waits in
    // the paragraphs after that one.
    struct Turn {
        int turn;
        int fromSlot;
    };

    bool empty() const { return entries_.empty(); }
    void clear();
    // Adds a search for the case-folded body, after those already waiting for it.
    void add(std::u16string_view body, Turn turn);
    // The turn of the oldest search for the body that `accept` takes; nullopt when none does.
    template <class Accept>
    std::optional<int> firstTurn(std::u16string_view body, const Accept& accept) const {
        const Entry* entry = entryOf(body, hashOf(body));
        if (!entry)
            return std::nullopt;
        if (accept(entry->first))
            return entry->first.turn;
        for (std::int32_t at = entry->more; at >= 0; at = more_[at].next)
            if (accept(more_[at].turn))
                return more_[at].turn.turn;
        return std::nullopt;
    }

private:
    struct Entry {
        std::uint64_t hash;
        std::uint32_t offset; // of the body in characters_
        std::uint32_t length;
        Turn first;
        std::int32_t more = -1; // the later searches, in more_
        std::int32_t lastMore = -1;
    };
    struct MoreTurn {
        Turn turn;
        std::int32_t next = -1;
    };

    static std::uint64_t hashOf(std::u16string_view body);
    const Entry* entryOf(std::u16string_view body, std::uint64_t hash) const;
    // The table place of the body: its entry's, or the empty one it would take.
    std::size_t placeOf(std::u16string_view body, std::uint64_t hash) const;
    void grow();

    std::vector<char16_t> characters_;
    std::vector<Entry> entries_;
    std::vector<MoreTurn> more_;
    // By place: the upper half of the hash and the entry's index + 1; 0 for an empty place.
    std::vector<std::uint64_t> table_;
};

} // namespace wordproc
