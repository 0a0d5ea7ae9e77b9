#include "empty_containers.h"

#include "wordproc/package/xml_names.h"

namespace wordproc {

namespace {

bool isEmptyOf(pugi::xml_node node, const char* ignoredChild) {
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element && !hasLocalName(child, ignoredChild))
            return false;
    return true;
}

// What goes when a block container is left empty: a content control goes with its content,
// but a content element outside a control has no control to take along (and its parent may
// be a table cell, which must keep it).
pugi::xml_node emptiedContainer(pugi::xml_node node) {
    return hasLocalName(node, "sdtContent") && hasLocalName(node.parent(), "sdt") ? node.parent()
                                                                                  : node;
}

// Inline containers that are only a wrapper for their text and go when it does; the others
// (content controls, simple fields, custom XML, smart tags) carry properties of their own and
// stay, empty.
bool isWrapperOnly(pugi::xml_node node) {
    return hasLocalNameIn(node, {"hyperlink", "ins", "moveTo", "dir", "bdo"});
}

} // namespace

void removeIfEmptyRun(pugi::xml_node run) {
    if (!hasLocalName(run, "r") || !isEmptyOf(run, "rPr"))
        return;
    pugi::xml_node parent = run.parent();
    parent.remove_child(run);
    while (isWrapperOnly(parent) &&
           !parent.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; })) {
        pugi::xml_node container = parent;
        parent = container.parent();
        parent.remove_child(container);
    }
}

void removeEmptyBlockContainers(pugi::xml_node parent) {
    while (parent && (hasLocalName(parent, "sdtContent") || hasLocalName(parent, "customXml")) &&
           isEmptyOf(parent, "customXmlPr")) {
        pugi::xml_node container = emptiedContainer(parent);
        parent = container.parent();
        parent.remove_child(container);
    }
}

} // namespace wordproc
