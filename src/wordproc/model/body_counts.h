#pragma once

// Counts of word bodies by their hashes, at most: two counters of two bits per hash in a table
// sized by the text, so that it costs a fraction of the text itself however many different
// words it holds. A counter shared by other bodies, or one that reached three, only makes the
// answer "maybe" more often; "none" is always true.

#include <QtGlobal>
#include <cstdint>
#include <vector>

namespace wordproc {

class BodyCounts {
public:
    // A table for the bodies of a text of that many characters.
    explicit BodyCounts(qint64 characters);

    void add(std::uint64_t hash);
    // Takes back one add of the hash.
    void remove(std::uint64_t hash);
    // Whether every body of the hash added was taken back.
    bool noneOf(std::uint64_t hash) const;

private:
    static constexpr unsigned Saturated = 3; // three or more: never counted down again

    std::size_t first(std::uint64_t hash) const { return hash & mask_; }
    std::size_t second(std::uint64_t hash) const { return (hash >> 32) & mask_; }
    unsigned counter(std::size_t at) const;
    void step(std::size_t at, int by);

    std::vector<std::uint64_t> words_; // 32 counters each
    std::size_t mask_;
};

} // namespace wordproc
