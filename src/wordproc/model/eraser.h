#pragma once

// Deletion from the story with the word processor's rules for paragraph marks, table cells,
// sections, bookmarks, comments and fields. One Eraser makes one erase: it records positions
// from before the edit, changes the XML and the index, records what it removed, and then moves
// the live spans. Its work is spread over files by what it removes: erase.cpp (the spans and
// their edits), erase_characters.cpp (text inside a paragraph), erase_paragraphs.cpp (whole
// paragraphs and merging) and rescue_marks.cpp (ranges and fields that outlive a paragraph).

#include "document_state.h"

#include <map>
#include <utility>
#include <vector>

namespace wordproc {

class Eraser {
public:
    explicit Eraser(Document::State& d) : d_(d) { d_.ownXml(); }

    void erase(Span span);
    // Spans of one paragraph's text, in order and apart, erased in one pass over it.
    void eraseInParagraph(int slot, const std::vector<Span>& spans, const std::vector<int>& turns);

private:
    // --- the spans and their edits (erase.cpp)

    void finish(const std::vector<Span>& erased);
    // A span that reaches the final paragraph mark, which the word processor never deletes:
    // the paragraphs it covers go whole and the one before them becomes the last.
    void eraseToEnd(Position start);
    void eraseInside(Span span);
    // Edits are recorded in positions from before the erase, so every slot's start is read
    // once, before anything changes.
    void rememberStarts(int from, int to);
    void addEdit(int slot, int from, int to);
    int markLength(int slot) const { return d_.paragraphSlots[slot].cellEnd ? 2 : 1; }
    int textLength(int slot) const { return d_.index.length(slot) - markLength(slot); }

    // --- text inside a paragraph (erase_characters.cpp)

    void eraseCharacters(int slot, int from, int to);
    // Erases the ranges of the slot's text (sorted, apart, none empty) as erasing them one
    // after the other in the order of their turns (ties by position) would: each is recorded
    // where it then stood, and put back in the reverse order.
    void eraseCharacters(int slot, const std::vector<std::pair<int, int>>& ranges,
                         const std::vector<int>& turns);

    // --- whole paragraphs (erase_paragraphs.cpp)

    // Whether the paragraph can only be emptied: a cell's last paragraph, and one that holds
    // tracked content.
    bool keepsParagraph(int slot) const;
    // Removes a whole paragraph; one that keepsParagraph, and one whose section break no
    // paragraph before it can take, is emptied instead.
    void removeParagraph(int slot, int recordedLength = -1);
    void forget(int slot);
    // Joins the last paragraph's content to the first, which keeps its properties and takes
    // the section break of the last.
    void mergeInto(int first, int last);

    // --- what outlives a removed paragraph (rescue_marks.cpp)

    // A range whose other end lies outside the paragraph keeps both ends: its start moves to
    // the next paragraph, its end to the previous one.
    void rescueMarkers(int slot);
    // A field that spans paragraphs stays whole: what opens a field that ends after the
    // paragraph (its begin, code and separator) moves to the start of the next paragraph, what
    // closes one begun before it to the end of the previous one.
    void rescueFieldCharacters(int slot);

    Document::State& d_;
    std::map<int, Position> starts_;
    std::vector<Edit> edits_;
};

} // namespace wordproc
