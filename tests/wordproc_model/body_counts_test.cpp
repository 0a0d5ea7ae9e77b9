// The counts of word bodies by hash that let a search skip the paragraphs ahead: "none" must
// never be said of a hash that may still have a body, however the counters are shared.

#include "body_counts.h"

#include <gtest/gtest.h>
#include <vector>

using namespace wordproc;

namespace {

// A table of 64 counters: a hash's places are its low six bits and the six above bit 32.
constexpr qint64 Characters = 32;

constexpr std::uint64_t hashAt(std::uint64_t first, std::uint64_t second) {
    return (second << 32) | first;
}

constexpr std::uint64_t A = hashAt(1, 2);
constexpr std::uint64_t SameCounters = hashAt(65, 66); // another hash, in A's two places
constexpr std::uint64_t OneShared = hashAt(1, 3);      // A's first place only

struct CountsCase {
    const char* name;
    std::vector<std::uint64_t> added;
    std::vector<std::uint64_t> removed;
    bool noneOfA;
};

void PrintTo(const CountsCase& c, std::ostream* out) {
    *out << c.name;
}

class BodyCountsOf : public testing::TestWithParam<CountsCase> {};

TEST_P(BodyCountsOf, SayNoneOnlyWhenNoBodyMayBeLeft) {
    BodyCounts counts(Characters);
    for (const std::uint64_t hash : GetParam().added)
        counts.add(hash);
    for (const std::uint64_t hash : GetParam().removed)
        counts.remove(hash);
    EXPECT_EQ(counts.noneOf(A), GetParam().noneOfA);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BodyCountsOf,
    testing::Values(CountsCase{"NothingAdded", {}, {}, true},
                    CountsCase{"AddedThenTakenBack", {A}, {A}, true},
                    CountsCase{"OneOfTwoTakenBack", {A, A}, {A}, false},
                    CountsCase{"TwoOfTwoTakenBack", {A, A}, {A, A}, true},
                    // Past three the counters no longer know how many: they never go down.
                    CountsCase{"ThreeOfFourTakenBack", {A, A, A, A}, {A, A, A}, false},
                    CountsCase{"AnotherHashInBothPlaces", {SameCounters}, {}, false},
                    CountsCase{"AnotherHashInBothPlacesLeft", {A, SameCounters}, {A}, false},
                    CountsCase{"AnotherHashInOnePlace", {OneShared}, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
