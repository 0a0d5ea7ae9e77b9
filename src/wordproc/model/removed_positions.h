#pragma once

#include "span.h"

#include <cstdint>
#include <vector>

namespace wordproc {

// Which positions of the put-back document the removals made again have taken out, so that
// each next removal's place there is found in the text as it now stands: a bit per position
// and a running count per 64 of them (live spans would each be moved at every erase).
class RemovedPositions {
public:
    explicit RemovedPositions(Position length)
        : length_(length), bits_((length + 64) / 64), counts_(bits_.size() + 1) {}

    // Where the put-back position now stands.
    Position current(Position position) const { return position - removedBefore(position); }
    // How many positions of the span are gone.
    Position removedIn(Span span) const {
        return removedBefore(span.end) - removedBefore(span.start);
    }
    // `count` positions of the span went: the first ones still there. At the story's end its
    // last mark stays whatever the span held, and the rest of the count is positions just
    // before the span (the mark that went in its place).
    void remove(Span span, Position count, bool atStoryEnd);

private:
    // The last position still there: the story's last mark; -1 when none is.
    Position lastThere() const;
    bool isRemoved(Position p) const { return bits_[p / 64] & (std::uint64_t(1) << (p % 64)); }
    void take(Position p);
    Position removedBefore(Position position) const;

    Position length_;
    std::vector<std::uint64_t> bits_;
    std::vector<Position> counts_;
};

} // namespace wordproc
