// Where removed content goes back into the copy of the document: between the same items of
// its paragraph and inside the same containers, those left in place or bare copies of them.

#include "put_back.h"

#include "inline_items.h"
#include "wordproc/package/xml_names.h"

#include <cstring>
#include <sstream>

namespace wordproc {

namespace {

pugi::xml_node firstContentChild(pugi::xml_node run) {
    for (pugi::xml_node child : run.children())
        if (child.type() == pugi::node_element && !hasLocalName(child, "rPr"))
            return child;
    return {};
}

// Splits the run after `child`: the run keeps what comes up to it, a copy after it the rest.
// Returns the run holding the rest, or nothing when nothing follows.
pugi::xml_node splitRunAfter(pugi::xml_node run, pugi::xml_node child) {
    if (!child.next_sibling())
        return {};
    pugi::xml_node rest = run.parent().insert_copy_after(run, run);
    bool past = false;
    for (pugi::xml_node a = run.first_child(), b = rest.first_child(); a;) {
        const pugi::xml_node nextA = a.next_sibling();
        const pugi::xml_node nextB = b.next_sibling();
        if (past)
            run.remove_child(a);
        else if (!hasLocalName(a, "rPr"))
            rest.remove_child(b);
        past = past || a == child;
        a = nextA;
        b = nextB;
    }
    return rest;
}

// The bare container, printed: the copy without its content, which is its last child.
std::string bareText(pugi::xml_node copy) {
    pugi::xml_document bare;
    pugi::xml_node container = bare.append_copy(copy);
    container.remove_child(container.last_child());
    std::ostringstream out;
    container.print(out, "", pugi::format_raw);
    return out.str();
}

std::string bareTextOf(pugi::xml_node container) {
    pugi::xml_document bare;
    appendBareCopy(bare, container).append_child("content");
    return bareText(bare.first_child());
}

// The child of `parent` that holds `node` or is it; empty when none does.
pugi::xml_node branchIn(pugi::xml_node parent, pugi::xml_node node) {
    for (; node; node = node.parent())
        if (node.parent() == parent)
            return node;
    return {};
}

// A container left empty between the two items that is the copy's bare container.
pugi::xml_node emptyAlike(pugi::xml_node parent, pugi::xml_node copy, pugi::xml_node item,
                          pugi::xml_node next) {
    const pugi::xml_node after = branchIn(parent, item);
    const pugi::xml_node before = branchIn(parent, next);
    const std::string wanted = bareText(copy);
    for (pugi::xml_node child = after ? after.next_sibling() : parent.first_child();
         child && child != before; child = child.next_sibling())
        if (child.type() == pugi::node_element && !holdsItems(child) &&
            std::strcmp(child.name(), copy.name()) == 0 && bareTextOf(child) == wanted)
            return child;
    return {};
}

// Inserts a copy of `source` into `parent` right after what holds `item`, else right
// before what holds `next`, else at its end; a run holding either is split there.
pugi::xml_node insertBetween(pugi::xml_node parent, pugi::xml_node source, pugi::xml_node item,
                             pugi::xml_node next) {
    if (pugi::xml_node branch = branchIn(parent, item)) {
        if (branch != item && hasLocalName(branch, "r"))
            splitRunAfter(branch, branchIn(branch, item));
        return parent.insert_copy_after(source, branch);
    }
    if (pugi::xml_node branch = branchIn(parent, next)) {
        const pugi::xml_node inRun = branchIn(branch, next);
        if (branch != next && hasLocalName(branch, "r") && firstContentChild(branch) != inRun)
            branch = splitRunAfter(branch, inRun.previous_sibling());
        return parent.insert_copy_before(source, branch);
    }
    return parent.append_copy(source);
}

bool isBlockContainerCopy(pugi::xml_node node) {
    const char* name = localName(node);
    return node.type() == pugi::node_element &&
           (!std::strcmp(name, "sdt") || !std::strcmp(name, "sdtContent") ||
            !std::strcmp(name, "customXml"));
}

} // namespace

pugi::xml_node itemsOn(pugi::xml_node item, pugi::xml_node paragraph, int count) {
    for (; count > 0; --count) {
        const pugi::xml_node next = nextItem(item, paragraph);
        if (!next)
            break;
        item = next;
    }
    return item;
}

// The unit's run (or piece) goes after `item`, inside the containers the unit says.
pugi::xml_node placeCutUnit(pugi::xml_node unit, pugi::xml_node paragraph, pugi::xml_node item) {
    const pugi::xml_node next = nextItem(item, paragraph);
    const std::vector<pugi::xml_node> itemHeldBy =
        item ? containersOf(item, paragraph) : std::vector<pugi::xml_node>();
    const std::vector<pugi::xml_node> nextHeldBy =
        next ? containersOf(next, paragraph) : std::vector<pugi::xml_node>();
    const size_t sharedBefore = unit.attribute("before").as_uint();
    const size_t sharedAfter = unit.attribute("after").as_uint();
    pugi::xml_node parent = paragraph;
    pugi::xml_node copy = unit.last_child();
    for (size_t depth = 1; depth <= unit.attribute("depth").as_uint(); ++depth) {
        pugi::xml_node present;
        if (depth <= sharedBefore && depth <= itemHeldBy.size() &&
            itemHeldBy[depth - 1].parent() == parent)
            present = itemHeldBy[depth - 1];
        else if (depth <= sharedAfter && depth <= nextHeldBy.size() &&
                 nextHeldBy[depth - 1].parent() == parent)
            present = nextHeldBy[depth - 1];
        else
            present = emptyAlike(parent, copy, item, next);
        if (!present) {
            pugi::xml_document bare;
            pugi::xml_node container = bare.append_copy(copy);
            container.remove_child(container.last_child());
            present = insertBetween(parent, container, item, next);
        }
        parent = present;
        copy = copy.last_child();
    }
    return insertBetween(parent, copy, item, next);
}

// The paragraph goes back next to the one it followed (or the one it preceded), inside
// the content controls it was in: those still there, else bare copies of them.
pugi::xml_node placeParagraph(const RemovedContent& entry, pugi::xml_node preceding,
                              pugi::xml_node following, bool afterPreceding) {
    const std::vector<pugi::xml_node> precedingHeldBy =
        preceding ? blockContainersOf(preceding) : std::vector<pugi::xml_node>();
    const std::vector<pugi::xml_node> followingHeldBy =
        following ? blockContainersOf(following) : std::vector<pugi::xml_node>();
    const pugi::xml_node anchor = afterPreceding ? preceding : following;
    const std::vector<pugi::xml_node>& anchorHeldBy =
        afterPreceding ? precedingHeldBy : followingHeldBy;
    pugi::xml_node parent = anchorHeldBy.empty() ? anchor.parent() : anchorHeldBy[0].parent();
    const pugi::xml_node item = afterPreceding ? preceding : pugi::xml_node();
    size_t depth = 1;
    for (pugi::xml_node bare = entry.blockContainers; bare;
         bare = isBlockContainerCopy(bare.last_child()) ? bare.last_child() : pugi::xml_node(),
                        ++depth) {
        pugi::xml_node present;
        if (depth <= size_t(entry.sharedWithPrevious) && depth <= precedingHeldBy.size() &&
            precedingHeldBy[depth - 1].parent() == parent)
            present = precedingHeldBy[depth - 1];
        else if (depth <= size_t(entry.sharedWithNext) && depth <= followingHeldBy.size() &&
                 followingHeldBy[depth - 1].parent() == parent)
            present = followingHeldBy[depth - 1];
        if (!present) {
            pugi::xml_document copy;
            pugi::xml_node container = copy.append_copy(bare);
            if (isBlockContainerCopy(container.last_child()))
                container.remove_child(container.last_child());
            present = insertBetween(parent, container, item, following);
        }
        parent = present;
    }
    return insertBetween(parent, entry.content, item, following);
}

} // namespace wordproc
