#pragma once

// What a cut of characters takes out of a paragraph, kept so that it can be put back in the
// same place: its runs, each inside copies of the containers that held it, and where each
// stood among the items the paragraph kept (see inline_items.h).

#include "text_map.h"

#include <functional>
#include <pugixml.hpp>

namespace wordproc {

// Where a cut stood among what its paragraph held right after it: how many items (not text)
// lie between the last piece of text left before it and the cut, and how many containers the
// cut shares with what stays just before and just after it.
struct CutSurroundings {
    int leavesBefore = 0;
    int sharedBefore = 0;
    int sharedAfter = 0;
};

// Whether the characters from..to were all gone right after the cut (by it or before it).
using GoneCharacters = std::function<bool(int from, int to)>;

CutSurroundings surroundingsOf(const ParagraphText& mapped, pugi::xml_node paragraph, int from,
                               int to, const GoneCharacters& gone);

// One element per run of the cut (or piece outside runs), in order, each holding its run
// inside bare copies of its containers, with where it goes: "leaves" items after what went
// before it, sharing "before" containers with the item before and "after" containers with
// the first item left after it.
extern const char cutUnitTag[];
void copyCut(pugi::xml_node container, const ParagraphText& mapped, pugi::xml_node paragraph,
             int from, int to, const CutSurroundings& around);

} // namespace wordproc
