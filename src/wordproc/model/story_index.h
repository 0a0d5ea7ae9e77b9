#pragma once

// Where each paragraph of the story starts, kept in O(log n) per query and per edit.
//
// Paragraphs live in paragraphSlots in document order. A removed paragraph keeps its slot as a
// tombstone of length 0, so slot numbers never move and removal costs one update.

#include <QtGlobal>
#include <vector>

namespace wordproc {

class StoryIndex {
public:
    // Slots of the given lengths, all alive.
    void reset(std::vector<int> lengths);

    // Number of alive paragraphSlots.
    int aliveCount() const { return aliveTotal_; }
    // Sum of the lengths of the alive paragraphSlots.
    qint64 totalLength() const { return lengthTotal_; }
    bool isAlive(int slot) const { return alive_[slot] != 0; }
    int length(int slot) const { return lengths_[slot]; }

    void setLength(int slot, int length);
    // Turns the slot into a tombstone.
    void remove(int slot);

    // Position of the slot's first character.
    qint64 startOf(int slot) const;
    // The alive slot holding the position; -1 when position >= totalLength().
    int slotAt(qint64 position) const;
    // The slot of the i-th alive paragraph (0-based); -1 when out of range.
    int slotOfOrdinal(int ordinal) const;
    // How many alive paragraphSlots come before the slot.
    int ordinalOf(int slot) const;
    // The next or previous alive slot; -1 when none.
    int nextAlive(int slot) const;
    int previousAlive(int slot) const;

private:
    std::vector<int> lengths_;
    std::vector<char> alive_;
    std::vector<qint64> lengthTree_; // Fenwick trees, 1-based
    std::vector<int> aliveTree_;     // counts fit an int, and a long document has many slots
    qint64 lengthTotal_ = 0;
    int aliveTotal_ = 0;
    // The last two slots slotAt found and where they start, kept exact through length
    // changes: a scan reads two paragraphs in turn, and removes between them.
    struct Hint {
        int slot = -1;
        qint64 start = 0;
    };
    const Hint* hintFor(qint64 position) const;
    void remember(int slot, qint64 start) const;
    mutable Hint hints_[2];
    mutable int newest_ = 0;
};

} // namespace wordproc
