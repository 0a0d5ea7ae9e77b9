#include "body_counts.h"

#include <algorithm>
#include <bit>

namespace wordproc {

namespace {

constexpr std::size_t CountersPerWord = 32;

} // namespace

BodyCounts::BodyCounts(qint64 characters) {
    // A body and the character after it take two characters at least: four counters a body at
    // the least, and about a dozen for common words, leave a body without copies a shared
    // counter in each place seldom. The places come from the hash's two halves: 2^32 at most.
    const auto wanted = static_cast<std::size_t>(std::clamp<qint64>(2 * characters, 64, 1LL << 32));
    const std::size_t counters = std::bit_ceil(wanted);
    words_.assign(counters / CountersPerWord, 0);
    mask_ = counters - 1;
}

unsigned BodyCounts::counter(std::size_t at) const {
    return (words_[at / CountersPerWord] >> (2 * (at % CountersPerWord))) & 3U;
}

void BodyCounts::step(std::size_t at, int by) {
    const unsigned now = counter(at);
    if (now == Saturated || (by < 0 && now == 0))
        return;
    const unsigned next = static_cast<unsigned>(static_cast<int>(now) + by);
    const unsigned shift = 2 * (at % CountersPerWord);
    std::uint64_t& word = words_[at / CountersPerWord];
    word = (word & ~(std::uint64_t{3} << shift)) | (std::uint64_t{next} << shift);
}

void BodyCounts::add(std::uint64_t hash) {
    step(first(hash), 1);
    step(second(hash), 1);
}

void BodyCounts::remove(std::uint64_t hash) {
    step(first(hash), -1);
    step(second(hash), -1);
}

bool BodyCounts::noneOf(std::uint64_t hash) const {
    return counter(first(hash)) == 0 || counter(second(hash)) == 0;
}

} // namespace wordproc
