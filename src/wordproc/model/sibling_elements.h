#pragma once

// The element siblings of an XML node, passing over text, comments and processing
// instructions between them.

#include <pugixml.hpp>

namespace wordproc {

// The nearest element before the node among its siblings; empty when there is none.
inline pugi::xml_node previousElement(pugi::xml_node node) {
    do
        node = node.previous_sibling();
    while (node && node.type() != pugi::node_element);
    return node;
}

// The nearest element after the node among its siblings; empty when there is none.
inline pugi::xml_node nextElement(pugi::xml_node node) {
    do
        node = node.next_sibling();
    while (node && node.type() != pugi::node_element);
    return node;
}

} // namespace wordproc
