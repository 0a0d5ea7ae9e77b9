#pragma once

// Every removal put back into a copy of the document's XML, newest first, so that each goes
// back into the text exactly as it was right after it was made.

#include "document_state.h"

#include <pugixml.hpp>
#include <set>
#include <vector>

namespace wordproc {

// How what went back is marked; the marks are attributes that are never saved.
enum class PutBackMarks {
    // removedRunTag on every run that went back, removedMarkTag on every paragraph whose mark
    // went back, for turning into revision elements.
    Revisions,
    // Each thing that went back names its entry in the record: removalCutTag on the runs of
    // a cut, removalParagraphTag on a whole paragraph, removalMarkTag on the paragraph whose
    // mark went back.
    Entries,
};

inline constexpr char removedRunTag[] = "vandrel-removed-run";
inline constexpr char removedMarkTag[] = "vandrel-removed-mark";
inline constexpr char removalCutTag[] = "vandrel-cut";
inline constexpr char removalParagraphTag[] = "vandrel-paragraph";
inline constexpr char removalMarkTag[] = "vandrel-mark";
inline constexpr const char* restoredTag = restoredRemovalAttribute;

// For a view of the removals: each removal's number (removalList's) by entry, and those
// numbered in `restored` put back as ordinary content, their runs and paragraph carrying
// restoredTag with the number; the others' tags carry their number, as does each revision
// element made of them (removalNumberAttribute).
struct ShownRemovals {
    std::vector<int> numbers;
    std::set<int> restored;
};

// Gives the node the tag, with the value, unless it has it.
void tagPutBack(pugi::xml_node node, const char* tag, int value = 1);

// A copy of the document (`d` its state, with its XML built) with every removal put back and
// marked; its paragraphs are still to be read (rebuild). Raises automation::Error when the
// removals cannot be put back.
std::unique_ptr<Document::State> withRemovalsPutBack(const Document& document,
                                                     const Document::State& d, PutBackMarks marks,
                                                     const ShownRemovals* shown = nullptr);

// Each entry's number in the order the removals stand in the document (removalList's).
std::vector<int> removalNumbers(const Document& document, const Document::State& d);

} // namespace wordproc
