/*
 * Maps between paragraph slots and story positions with two Fenwick trees, one over slot lengths
 * and one over alive flags. This makes a slot's start, the slot at a position, and the slot of the
 * n-th alive paragraph each take logarithmic time. A removed slot becomes a zero-length tombstone,
 * so slot numbers stay stable. Two remembered (slot, start) hints serve walks that move from one
 * slot to the next without a tree search.
 */
#include "story_index.h"

#include "prefix_sums.h"

namespace wordproc {

void StoryIndex::reset(std::vector<int> lengths) {
    const int n = static_cast<int>(lengths.size());
    lengths_ = std::move(lengths);
    alive_.assign(n, 1);
    lengthTree_.assign(n + 1, 0);
    aliveTree_.assign(n + 1, 0);
    lengthTotal_ = 0;
    // This is a linear build: each 1-based node adds itself into its parent i + (i & -i). For
    // example, lengths 2, 3, 1, 4 give tree values 2, 5, 1, 10.
    for (int i = 1; i <= n; ++i) {
        lengthTree_[i] += lengths_[i - 1];
        aliveTree_[i] += 1;
        lengthTotal_ += lengths_[i - 1];
        const int parent = i + (i & -i);
        if (parent <= n) {
            lengthTree_[parent] += lengthTree_[i];
            aliveTree_[parent] += aliveTree_[i];
        }
    }
    aliveTotal_ = n;
    hints_[0] = hints_[1] = Hint{};
}

void StoryIndex::setLength(int slot, int length) {
    const int delta = length - lengths_[slot];
    lengths_[slot] = length;
    lengthTotal_ += delta;
    prefix_sums::add(lengthTree_, slot, delta);
    // Hints past the slot shift by the change, while a hint on the slot itself keeps its start.
    for (Hint& hint : hints_)
        if (hint.slot > slot)
            hint.start += delta;
}

void StoryIndex::remove(int slot) {
    // A second removal changes nothing, so the alive count never drops twice for one slot.
    if (!alive_[slot])
        return;
    setLength(slot, 0);
    alive_[slot] = 0;
    --aliveTotal_;
    prefix_sums::add(aliveTree_, slot, -1);
}

qint64 StoryIndex::startOf(int slot) const {
    for (const Hint& hint : hints_) {
        if (hint.slot < 0)
            continue;
        if (hint.slot == slot)
            return hint.start;
        if (hint.slot + 1 == slot)
            return hint.start + lengths_[hint.slot];
    }
    return prefix_sums::prefix(lengthTree_, slot);
}

// A remembered slot holding the position, or the one after it (which becomes remembered).
const StoryIndex::Hint* StoryIndex::hintFor(qint64 position) const {
    for (Hint& hint : hints_) {
        if (hint.slot < 0)
            continue;
        const qint64 end = hint.start + lengths_[hint.slot];
        if (position >= hint.start && position < end)
            return &hint;
        const int next = hint.slot + 1;
        if (position >= end && next < static_cast<int>(lengths_.size()) &&
            position < end + lengths_[next]) {
            // Moving the hint on to the next slot keeps a forward walk off the tree search.
            hint = {next, end};
            return &hint;
        }
    }
    return nullptr;
}

void StoryIndex::remember(int slot, qint64 start) const {
    // The two hints alternate, so the older one is the one replaced.
    newest_ = 1 - newest_;
    hints_[newest_] = {slot, start};
}

int StoryIndex::slotAt(qint64 position) const {
    if (position < 0 || position >= lengthTotal_)
        return -1;
    if (const Hint* hint = hintFor(position)) {
        newest_ = static_cast<int>(hint - hints_);
        return hint->slot;
    }
    const int slot = prefix_sums::search(lengthTree_, position);
    remember(slot, prefix_sums::prefix(lengthTree_, slot));
    return slot;
}

int StoryIndex::slotOfOrdinal(int ordinal) const {
    if (ordinal < 0 || ordinal >= aliveTotal_)
        return -1;
    return prefix_sums::search(aliveTree_, ordinal);
}

int StoryIndex::ordinalOf(int slot) const {
    return static_cast<int>(prefix_sums::prefix(aliveTree_, slot));
}

int StoryIndex::nextAlive(int slot) const {
    // Walks and scans ask for the neighbour again and again, and it is mostly alive.
    if (slot + 1 < static_cast<int>(alive_.size()) && alive_[slot + 1])
        return slot + 1;
    // A dead slot's ordinal counts only the alive slots before it, so it already names the next
    // alive one. For example, with slots 0 and 1 alive, 2 dead and 3 alive, ordinalOf(2) is 2,
    // which finds slot 3.
    return slotOfOrdinal(ordinalOf(slot) + (isAlive(slot) ? 1 : 0));
}

int StoryIndex::previousAlive(int slot) const {
    return slotOfOrdinal(ordinalOf(slot) - 1);
}

} // namespace wordproc
