#pragma once

// Where removed content goes back into the copy of the document that the tracked save
// builds: between the same items of its paragraph (see inline_items.h) and inside the same
// containers, those left in place or bare copies of them.

#include "document_state.h"

#include <pugixml.hpp>

namespace wordproc {

// The item `count` items after `item` in the paragraph (from its start when `item` is
// empty), stopping at the last.
pugi::xml_node itemsOn(pugi::xml_node item, pugi::xml_node paragraph, int count);

// Puts a copy of the run (or piece) of a unit of a cut (see copyCut) after `item`; returns it.
pugi::xml_node placeCutUnit(pugi::xml_node unit, pugi::xml_node paragraph, pugi::xml_node item);

// Puts a copy of a removed paragraph after `preceding` (or before `following`), in the block
// controls it was in; returns it.
pugi::xml_node placeParagraph(const RemovedContent& entry, pugi::xml_node preceding,
                              pugi::xml_node following, bool afterPreceding);

} // namespace wordproc
