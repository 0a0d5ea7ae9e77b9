#pragma once

// Small helpers for package XML whose elements may carry any prefix.

#include <cstring>
#include <pugixml.hpp>
#include <string>

namespace wordproc {

// The element name without its prefix.
inline const char* localName(const pugi::xml_node& node) {
    const char* name = node.name();
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

inline bool hasLocalName(const pugi::xml_node& node, const char* name) {
    return node.type() == pugi::node_element && std::strcmp(localName(node), name) == 0;
}

// The first child element with the local name; an empty node when there is none.
inline pugi::xml_node childNamed(const pugi::xml_node& parent, const char* local) {
    for (pugi::xml_node child : parent.children())
        if (hasLocalName(child, local))
            return child;
    return {};
}

// The prefix with its colon ("w:"), or empty, so new children match their parent's form.
inline std::string prefixOf(const pugi::xml_node& node) {
    const std::string name = node.name();
    const auto colon = name.rfind(':');
    return colon == std::string::npos ? std::string() : name.substr(0, colon + 1);
}

} // namespace wordproc
