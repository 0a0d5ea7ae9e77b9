#include "story_index.h"

#include <bit>

namespace wordproc {

void StoryIndex::reset(const std::vector<int>& lengths) {
    const int n = static_cast<int>(lengths.size());
    lengths_ = lengths;
    alive_.assign(n, 1);
    lengthTree_.assign(n + 1, 0);
    aliveTree_.assign(n + 1, 0);
    lengthTotal_ = 0;
    for (int i = 1; i <= n; ++i) {
        lengthTree_[i] += lengths[i - 1];
        aliveTree_[i] += 1;
        lengthTotal_ += lengths[i - 1];
        const int parent = i + (i & -i);
        if (parent <= n) {
            lengthTree_[parent] += lengthTree_[i];
            aliveTree_[parent] += aliveTree_[i];
        }
    }
    aliveTotal_ = n;
    ++version_;
}

void StoryIndex::setLength(int slot, int length) {
    const int delta = length - lengths_[slot];
    lengths_[slot] = length;
    lengthTotal_ += delta;
    add(lengthTree_, slot, delta);
    ++version_;
}

void StoryIndex::remove(int slot) {
    if (!alive_[slot])
        return;
    setLength(slot, 0);
    alive_[slot] = 0;
    --aliveTotal_;
    add(aliveTree_, slot, -1);
}

qint64 StoryIndex::startOf(int slot) const {
    if (hint_.version == version_ && hint_.slot == slot)
        return hint_.start;
    return prefix(lengthTree_, slot);
}

int StoryIndex::slotAt(qint64 position) const {
    if (position < 0 || position >= lengthTotal_)
        return -1;
    // Walks read one paragraph after another: the last slot found, or the one after it,
    // mostly holds the position.
    if (hint_.version == version_) {
        const qint64 end = hint_.start + lengths_[hint_.slot];
        if (position >= hint_.start && position < end)
            return hint_.slot;
        const int next = hint_.slot + 1;
        if (position >= end && next < static_cast<int>(lengths_.size()) &&
            position < end + lengths_[next]) {
            hint_ = {next, end, version_};
            return next;
        }
    }
    const int slot = search(lengthTree_, position);
    hint_ = {slot, prefix(lengthTree_, slot), version_};
    return slot;
}

int StoryIndex::slotOfOrdinal(int ordinal) const {
    if (ordinal < 0 || ordinal >= aliveTotal_)
        return -1;
    return search(aliveTree_, ordinal);
}

int StoryIndex::ordinalOf(int slot) const {
    return static_cast<int>(prefix(aliveTree_, slot));
}

int StoryIndex::nextAlive(int slot) const {
    // Walks and scans ask for the neighbour again and again, and it is mostly alive.
    if (slot + 1 < static_cast<int>(alive_.size()) && alive_[slot + 1])
        return slot + 1;
    return slotOfOrdinal(ordinalOf(slot) + (isAlive(slot) ? 1 : 0));
}

int StoryIndex::previousAlive(int slot) const {
    return slotOfOrdinal(ordinalOf(slot) - 1);
}

void StoryIndex::add(std::vector<qint64>& tree, int slot, qint64 delta) {
    for (int i = slot + 1; i < static_cast<int>(tree.size()); i += i & -i)
        tree[i] += delta;
}

qint64 StoryIndex::prefix(const std::vector<qint64>& tree, int count) {
    qint64 sum = 0;
    for (int i = count; i > 0; i -= i & -i)
        sum += tree[i];
    return sum;
}

int StoryIndex::search(const std::vector<qint64>& tree, qint64 value) const {
    const int n = static_cast<int>(tree.size()) - 1;
    int position = 0;
    for (int step = n > 0 ? std::bit_floor(static_cast<unsigned>(n)) : 0; step > 0; step >>= 1) {
        if (position + step <= n && tree[position + step] <= value) {
            position += step;
            value -= tree[position];
        }
    }
    return position; // 0-based slot: the prefix of `position` paragraphSlots does not exceed value
}

} // namespace wordproc
