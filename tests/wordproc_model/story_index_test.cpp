// The paragraph index against a plain list, through removals and length changes.

#include "story_index.h"

#include <gtest/gtest.h>
#include <random>

using namespace wordproc;

namespace {

// Lengths from 1 to `longest`.
std::vector<int> randomLengths(std::mt19937& random, std::size_t count, int longest) {
    // `random() % longest` gives 0 to longest - 1, and the added 1 keeps every length at least
    // one, so a live slot always covers a character; `longest` must be positive or the modulo
    // divides by zero.
    std::vector<int> lengths(count);
    for (int& length : lengths)
        length = 1 + static_cast<int>(random() % longest);
    return lengths;
}

// The test mirrors the index with `lengths` and `alive`, edits both the same way each round, and
// then checks every query against a linear walk over the mirror.
TEST(StoryIndex, AgreesWithALinearListThroughRandomEdits) {
    std::mt19937 random(7);
    std::vector<int> lengths = randomLengths(random, 300, 9);
    StoryIndex index;
    index.reset(lengths);
    std::vector<bool> alive(lengths.size(), true);
    for (int round = 0; round < 400; ++round) {
        const int slot = static_cast<int>(random() % lengths.size());
        // Rounds 0, 3, 6 and so on remove, and a slot already removed can be picked again; the
        // mirror keeps a removed slot at length 0 so it adds nothing to any later position.
        if (round % 3 == 0) {
            index.remove(slot);
            alive[slot] = false;
            lengths[slot] = 0;
        } else if (alive[slot]) {
            lengths[slot] = 1 + static_cast<int>(random() % 9);
            index.setLength(slot, lengths[slot]);
        }
        std::vector<int> aliveSlots;
        qint64 position = 0;
        // The walk counts positions over live slots in order: with lengths 2 and 3 both live, slot
        // 0 starts at 0 and its last character 1 maps back to it, and slot 1 starts at 2 and ends
        // at 4.
        for (size_t s = 0; s < lengths.size(); ++s) {
            if (!alive[s])
                continue;
            ASSERT_EQ(index.startOf(static_cast<int>(s)), position);
            // Checking the last character pins the slot's end, just as `startOf` pins its start.
            ASSERT_EQ(index.slotAt(position + lengths[s] - 1), static_cast<int>(s));
            ASSERT_EQ(index.ordinalOf(static_cast<int>(s)), static_cast<int>(aliveSlots.size()));
            aliveSlots.push_back(static_cast<int>(s));
            position += lengths[s];
        }
        ASSERT_EQ(index.totalLength(), position);
        // One past the last character belongs to no slot.
        ASSERT_EQ(index.slotAt(position), -1);
        ASSERT_EQ(index.aliveCount(), static_cast<int>(aliveSlots.size()));
        for (size_t k = 0; k < aliveSlots.size(); ++k) {
            ASSERT_EQ(index.slotOfOrdinal(static_cast<int>(k)), aliveSlots[k]);
            // `nextAlive` must skip removed slots, and gives -1 after the last live one.
            ASSERT_EQ(index.nextAlive(aliveSlots[k]),
                      k + 1 < aliveSlots.size() ? aliveSlots[k + 1] : -1);
        }
    }
}

// Lookups remember where slots start and must stay exact when lengths change before, at or
// after what they remember: queries land anywhere between edits.
TEST(StoryIndex, AnswersExactlyWhenLookupsAndEditsInterleave) {
    std::mt19937 random(11);
    std::vector<int> lengths = randomLengths(random, 60, 5);
    StoryIndex index;
    index.reset(lengths);
    // The reference start sums every length before `slot`; removed slots hold 0, so they count
    // nothing.
    const auto startOf = [&](int slot) {
        qint64 start = 0;
        for (int s = 0; s < slot; ++s)
            start += lengths[s];
        return start;
    };
    for (int round = 0; round < 3000; ++round) {
        const int slot = static_cast<int>(random() % lengths.size());
        // Values 2 and 3 fall to the default, so about half the rounds are lookups, a quarter
        // removals and a quarter length changes.
        switch (random() % 4) {
        case 0:
            index.remove(slot);
            lengths[slot] = 0;
            break;
        case 1:
            if (index.isAlive(slot)) {
                lengths[slot] = 1 + static_cast<int>(random() % 5);
                index.setLength(slot, lengths[slot]);
            }
            break;
        default: { // a lookup, and its neighbours as a scan reads them
            const qint64 total = startOf(static_cast<int>(lengths.size()));
            ASSERT_EQ(index.totalLength(), total);
            // With every slot removed the total is 0, and `random() % total` would divide by zero.
            if (total == 0)
                break;
            const qint64 position = static_cast<qint64>(random() % total);
            const int found = index.slotAt(position);
            ASSERT_GE(found, 0);
            // `found` must cover `position`, with start <= position < start + length; a removed
            // slot has length 0 and can never pass this.
            ASSERT_LE(startOf(found), position);
            ASSERT_LT(position, startOf(found) + lengths[found]);
            ASSERT_EQ(index.startOf(found), startOf(found));
            if (found + 1 < static_cast<int>(lengths.size())) {
                ASSERT_EQ(index.startOf(found + 1), startOf(found + 1));
            }
            // `slot` was picked at random, so this start may lie before, at or after the one the
            // lookup just found, and it may be a removed slot.
            ASSERT_EQ(index.startOf(slot), startOf(slot));
        }
        }
    }
}

} // namespace
