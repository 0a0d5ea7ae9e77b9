#pragma once

// A paragraph's inline content as a sequence of items in document order, read through the
// containers that hold runs (hyperlinks, content controls, simple fields, tracked insertions
// ...) and through the runs themselves: text, tabs, field characters, range marks, objects.
// Removed characters are put back between the same items and inside the same containers.

#include <pugixml.hpp>
#include <vector>

namespace wordproc {

bool isInlineContainer(pugi::xml_node node);

// The item a node of the paragraph belongs to: the outermost element above it, or itself,
// that is neither a container nor a run.
pugi::xml_node itemOf(pugi::xml_node node, pugi::xml_node paragraph);

// The item after `item` in the paragraph, or its first one when `item` is empty; empty at the
// end. previousItem goes the other way.
pugi::xml_node nextItem(pugi::xml_node item, pugi::xml_node paragraph);
pugi::xml_node previousItem(pugi::xml_node item, pugi::xml_node paragraph);

// The last item inside the node (itself when it is an item); empty when it holds none.
pugi::xml_node lastItemIn(pugi::xml_node node);
bool holdsItems(pugi::xml_node node);

// The containers holding the node, outermost first.
std::vector<pugi::xml_node> containersOf(pugi::xml_node node, pugi::xml_node paragraph);

// How many containers, from the outermost, hold both nodes.
int sharedContainers(const std::vector<pugi::xml_node>& a, const std::vector<pugi::xml_node>& b);

// The container as it stands with none of its content: its name, attributes and properties.
pugi::xml_node appendBareCopy(pugi::xml_node parent, pugi::xml_node container);

// Content controls and custom XML around a paragraph, up to its table cell or the body,
// outermost first.
std::vector<pugi::xml_node> blockContainersOf(pugi::xml_node paragraph);

} // namespace wordproc
