/*
 * Reads a paragraph's inline content as a flat sequence of items. An item is any element that is
 * neither an inline container nor a run; runs and containers are only walked through. Property
 * children (local names ending in "Pr") and text nodes are skipped. nextItem and previousItem
 * climb from an item toward the paragraph, trying each ancestor's siblings in turn, and use
 * firstItemIn or lastItemIn to descend into them. The helpers for container chains compare and
 * rebuild the containers around items, so content can be put back inside the same containers.
 */
#include "inline_items.h"

#include "text_map.h"
#include "wordproc/package/xml_names.h"

#include <cstring>

namespace wordproc {

namespace {

// Properties are recognised by a local name ending in "Pr" with something before it: "rPr" (length
// 3) counts, while a bare "Pr" (length 2) does not.
bool isProperties(pugi::xml_node node) {
    const char* name = localName(node);
    const size_t length = std::strlen(name);
    return length > 2 && std::strcmp(name + length - 2, "Pr") == 0;
}

// Children read as items or gone through: content, never properties or text nodes.
bool isContent(pugi::xml_node node) {
    return node.type() == pugi::node_element && !isProperties(node);
}

// Runs and containers are descended into and are never returned as items.
bool isGoneThrough(pugi::xml_node node) {
    return isInlineContainer(node) || hasLocalName(node, "r");
}

// Depth-first search that returns the node itself when it is an item, else the first item found
// among its content children. It is empty when every branch holds only properties, text or empty
// runs and containers.
pugi::xml_node firstItemIn(pugi::xml_node node) {
    if (!isGoneThrough(node))
        return node;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (isContent(child))
            if (const pugi::xml_node found = firstItemIn(child))
                return found;
    return {};
}

} // namespace

bool isInlineContainer(pugi::xml_node node) {
    // Most nodes asked about are runs and text, whose names start as no container's does.
    if (node.type() != pugi::node_element)
        return false;
    const char first = *localName(node);
    // The empty name is rejected first because strchr also finds the terminating null, so "" would
    // otherwise pass the letter test.
    if (first == '\0' || !std::strchr("hscimfdb", first))
        return false;
    return isTransparentInline(node) || hasLocalName(node, "sdt");
}

pugi::xml_node itemOf(pugi::xml_node node, pugi::xml_node paragraph) {
    // Keeps the highest ancestor below the paragraph that is not gone through. For a text node
    // inside w:t inside a run inside a container, this gives the w:t.
    pugi::xml_node item = node;
    for (pugi::xml_node n = node; n && n != paragraph; n = n.parent())
        if (!isGoneThrough(n))
            item = n;
    return item;
}

pugi::xml_node nextItem(pugi::xml_node item, pugi::xml_node paragraph) {
    // An empty item means starting from the paragraph's own children.
    if (!item) {
        for (pugi::xml_node child = paragraph.first_child(); child; child = child.next_sibling())
            if (isContent(child))
                if (const pugi::xml_node found = firstItemIn(child))
                    return found;
        return {};
    }
    // Trying each ancestor's later siblings lets the walk leave a run or container once it is used
    // up, stopping at the paragraph.
    for (pugi::xml_node node = item; node && node != paragraph; node = node.parent())
        for (pugi::xml_node sibling = node.next_sibling(); sibling;
             sibling = sibling.next_sibling())
            if (isContent(sibling))
                if (const pugi::xml_node found = firstItemIn(sibling))
                    return found;
    return {};
}

pugi::xml_node previousItem(pugi::xml_node item, pugi::xml_node paragraph) {
    for (pugi::xml_node node = item; node && node != paragraph; node = node.parent())
        for (pugi::xml_node sibling = node.previous_sibling(); sibling;
             sibling = sibling.previous_sibling())
            if (isContent(sibling))
                if (const pugi::xml_node found = lastItemIn(sibling))
                    return found;
    return {};
}

// Mirror of firstItemIn, scanning children from the last.
pugi::xml_node lastItemIn(pugi::xml_node node) {
    if (!isGoneThrough(node))
        return node;
    for (pugi::xml_node child = node.last_child(); child; child = child.previous_sibling())
        if (isContent(child))
            if (const pugi::xml_node found = lastItemIn(child))
                return found;
    return {};
}

bool holdsItems(pugi::xml_node node) {
    return bool(firstItemIn(node));
}

std::vector<pugi::xml_node> containersOf(pugi::xml_node node, pugi::xml_node paragraph) {
    std::vector<pugi::xml_node> containers;
    // Inserting at the front while climbing gives the outermost first. The paragraph and anything
    // above it are left out.
    for (pugi::xml_node n = node.parent(); n && n != paragraph; n = n.parent())
        if (isInlineContainer(n))
            containers.insert(containers.begin(), n);
    return containers;
}

int sharedContainers(const std::vector<pugi::xml_node>& a, const std::vector<pugi::xml_node>& b) {
    size_t shared = 0;
    // Counts the common prefix of the two outermost-first chains, which is the number of outer
    // containers both share.
    while (shared < a.size() && shared < b.size() && a[shared] == b[shared])
        ++shared;
    return static_cast<int>(shared);
}

std::vector<pugi::xml_node> blockContainersOf(pugi::xml_node paragraph) {
    std::vector<pugi::xml_node> containers;
    // Climbs only while ancestors are sdt, sdtContent or customXml, so it stops at the first other
    // element, such as a table cell or the body.
    for (pugi::xml_node n = paragraph.parent();
         n &&
         (hasLocalName(n, "sdt") || hasLocalName(n, "sdtContent") || hasLocalName(n, "customXml"));
         n = n.parent())
        containers.insert(containers.begin(), n);
    return containers;
}

pugi::xml_node appendBareCopy(pugi::xml_node parent, pugi::xml_node container) {
    // The copy keeps the qualified name, every attribute and only the property children, so new
    // content can be placed in it.
    pugi::xml_node copy = parent.append_child(container.name());
    for (pugi::xml_attribute attribute : container.attributes())
        copy.append_copy(attribute);
    for (pugi::xml_node child : container.children())
        if (child.type() == pugi::node_element && isProperties(child))
            copy.append_copy(child);
    return copy;
}

} // namespace wordproc
