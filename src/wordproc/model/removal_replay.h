#pragma once

// Every removal put back into a copy of the document's XML, newest first, so that each goes
// back into the text exactly as it was right after it was made.

#include "document_state.h"

#include <pugixml.hpp>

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

// Gives the node the tag unless it has it.
void tagPutBack(pugi::xml_node node, const char* tag);

// A copy of the document (`d` its state, with its XML built) with every removal put back and
// marked; its paragraphs are still to be read (rebuild). Raises automation::Error when the
// removals cannot be put back.
std::unique_ptr<Document::State> withRemovalsPutBack(const Document& document,
                                                     const Document::State& d, PutBackMarks marks);

} // namespace wordproc
