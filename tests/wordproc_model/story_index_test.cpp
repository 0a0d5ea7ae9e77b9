// The paragraph index against a plain list, through removals and length changes.

#include "story_index.h"

#include <gtest/gtest.h>
#include <random>

using namespace wordproc;

namespace {

TEST(StoryIndex, AgreesWithALinearListThroughRandomEdits) {
    std::mt19937 random(7);
    std::vector<int> lengths(300);
    for (int& length : lengths)
        length = 1 + static_cast<int>(random() % 9);
    StoryIndex index;
    index.reset(lengths);
    std::vector<bool> alive(lengths.size(), true);
    for (int round = 0; round < 400; ++round) {
        const int slot = static_cast<int>(random() % lengths.size());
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
        for (size_t s = 0; s < lengths.size(); ++s) {
            if (!alive[s])
                continue;
            ASSERT_EQ(index.startOf(static_cast<int>(s)), position);
            ASSERT_EQ(index.slotAt(position + lengths[s] - 1), static_cast<int>(s));
            ASSERT_EQ(index.ordinalOf(static_cast<int>(s)), static_cast<int>(aliveSlots.size()));
            aliveSlots.push_back(static_cast<int>(s));
            position += lengths[s];
        }
        ASSERT_EQ(index.totalLength(), position);
        ASSERT_EQ(index.slotAt(position), -1);
        ASSERT_EQ(index.aliveCount(), static_cast<int>(aliveSlots.size()));
        for (size_t k = 0; k < aliveSlots.size(); ++k) {
            ASSERT_EQ(index.slotOfOrdinal(static_cast<int>(k)), aliveSlots[k]);
            ASSERT_EQ(index.nextAlive(aliveSlots[k]),
                      k + 1 < aliveSlots.size() ? aliveSlots[k + 1] : -1);
        }
    }
}

} // namespace
