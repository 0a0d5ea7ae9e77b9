/*
 * A multimap from a text body to the Turns waiting for it. Each distinct body is stored once in
 * the shared characters_ buffer with an Entry; further turns for the same body are chained through
 * more_ by index, with lastMore making each append constant time. An open-addressing table with
 * linear probing finds entries: each slot holds the hash's upper 32 bits OR'ed with the entry
 * index plus one, and 0 marks an empty slot.
 */
#include "waiting_searches.h"

#include <algorithm>

namespace wordproc {

namespace {

constexpr std::uint64_t LowerHalf = 0xffffffffU;

std::uint64_t upperHalf(std::uint64_t hash) {
    return hash & ~LowerHalf;
}

} // namespace

void WaitingSearches::clear() {
    characters_.clear();
    entries_.clear();
    more_.clear();
    table_.clear();
}

// FNV-1a over UTF-16 code units, then two xor-shift-multiply mixing rounds so the low bits used to
// choose a place depend on every bit.
std::uint64_t WaitingSearches::hashOf(std::u16string_view body) {
    std::uint64_t hash = 0xcbf29ce484222325;
    for (const char16_t c : body)
        hash = (hash ^ c) * 0x100000001b3;
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccd;
    hash ^= hash >> 33;
    return hash;
}

// Returns the place holding an equal body, or the first empty one. Comparing upper halves first
// skips most entries without reading characters. The loop ends only because add keeps the table at
// most half full.
std::size_t WaitingSearches::placeOf(std::u16string_view body, std::uint64_t hash) const {
    const std::size_t mask = table_.size() - 1;
    for (std::size_t place = hash & mask;; place = (place + 1) & mask) {
        const std::uint64_t held = table_[place];
        if (held == 0)
            return place;
        if (upperHalf(held) != upperHalf(hash))
            continue;
        const Entry& entry = entries_[(held & LowerHalf) - 1];
        if (entry.hash == hash &&
            body == std::u16string_view(characters_.data() + entry.offset, entry.length))
            return place;
    }
}

const WaitingSearches::Entry* WaitingSearches::entryOf(std::u16string_view body,
                                                       std::uint64_t hash) const {
    if (table_.empty())
        return nullptr;
    const std::uint64_t held = table_[placeOf(body, hash)];
    return held == 0 ? nullptr : &entries_[(held & LowerHalf) - 1];
}

// Growth happens before inserting: a 64-place table takes 32 entries, and the 33rd doubles it to
// 128. The first add, on an empty table, creates 64 places. A repeated body appends its turn to
// the chain and adds no entry.
void WaitingSearches::add(std::u16string_view body, Turn turn) {
    // At most half full: a body nothing waits for mostly meets an empty place at once.
    if (2 * (entries_.size() + 1) > table_.size())
        grow();
    const std::uint64_t hash = hashOf(body);
    const std::size_t place = placeOf(body, hash);
    if (table_[place] != 0) {
        Entry& entry = entries_[(table_[place] & LowerHalf) - 1];
        const auto added = static_cast<std::int32_t>(more_.size());
        more_.push_back({turn});
        (entry.lastMore >= 0 ? more_[entry.lastMore].next : entry.more) = added;
        entry.lastMore = added;
        return;
    }
    entries_.push_back({hash, static_cast<std::uint32_t>(characters_.size()),
                        static_cast<std::uint32_t>(body.size()), turn});
    characters_.insert(characters_.end(), body.begin(), body.end());
    table_[place] = upperHalf(hash) | entries_.size();
}

// Stored hashes are reused, and bodies are not compared, since every entry is already distinct.
void WaitingSearches::grow() {
    table_.assign(std::max<std::size_t>(64, 2 * table_.size()), 0);
    const std::size_t mask = table_.size() - 1;
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        const std::uint64_t hash = entries_[index].hash;
        std::size_t place = hash & mask;
        while (table_[place] != 0)
            place = (place + 1) & mask;
        table_[place] = upperHalf(hash) | (index + 1);
    }
}

} // namespace wordproc
