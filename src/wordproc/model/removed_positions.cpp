/*
 * Removal replay marks positions as taken, one at a time, and asks how many fall before a
 * position. A bit per position and a running count per 64-position block turn each question into
 * one prefix sum and one popcount.
 */
#include "removed_positions.h"

#include "prefix_sums.h"

#include <bit>

namespace wordproc {

void RemovedPositions::remove(Span span, Position count, bool atStoryEnd) {
    // The value -1 never matches a position, so when the span is not at the story's end, no
    // position is spared.
    const Position lastMark = atStoryEnd ? lastThere() : -1;
    for (Position p = span.start; p < span.end && count > 0; ++p)
        if (!isRemoved(p) && p != lastMark) {
            take(p);
            --count;
        }
    for (Position p = span.start - 1; p >= 0 && count > 0; --p)
        if (!isRemoved(p)) {
            take(p);
            --count;
        }
}

Position RemovedPositions::lastThere() const {
    Position p = length_ - 1;
    while (p >= 0 && isRemoved(p))
        --p;
    return p;
}

void RemovedPositions::take(Position p) {
    bits_[p / 64] |= std::uint64_t(1) << (p % 64);
    prefix_sums::add(counts_, p / 64, 1);
}

Position RemovedPositions::removedBefore(Position position) const {
    const int block = position / 64;
    const std::uint64_t below = (std::uint64_t(1) << (position % 64)) - 1;
    return prefix_sums::prefix(counts_, block) + std::popcount(bits_[block] & below);
}

} // namespace wordproc
