#pragma once

// What goes from the XML when an erase leaves a run or a block container with nothing in it.

#include <pugixml.hpp>

namespace wordproc {

// Removes a run left without content, then the wrappers it leaves empty (hyperlinks, tracked
// insertions and the like; containers with properties of their own stay, empty).
void removeIfEmptyRun(pugi::xml_node run);
// Removes block-level content controls and custom XML left empty by a removed paragraph,
// from `parent` outwards.
void removeEmptyBlockContainers(pugi::xml_node parent);

} // namespace wordproc
