// What outlives a removed paragraph: the ends of ranges (bookmarks, comments, permissions,
// moves) and the field characters of fields that reach beyond it move to its neighbours.

#include "empty_containers.h"
#include "eraser.h"
#include "wordproc/package/xml_names.h"

#include <cstring>
#include <map>
#include <string>

namespace wordproc {

namespace {

// Objects, and the text boxes inside them, keep their ranges and fields to themselves.
bool keepsItsOwnMarks(pugi::xml_node node) {
    return hasLocalName(node, "drawing") || hasLocalName(node, "pict") ||
           hasLocalName(node, "AlternateContent", Namespace::MarkupCompatibility);
}

struct Marker {
    pugi::xml_node node;
    std::string key; // family and id: a start and its end share it
    bool isStart;
};

// Bookmark, comment, permission and move ranges, and comment reference runs, in the
// paragraph.
void collectMarkers(pugi::xml_node node, std::vector<Marker>& out) {
    // This descends through every other element except objects, so ranges nested inside
    // hyperlinks, content controls or insertions are found too, in document order.
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        const char* name = localName(child);
        const size_t length = std::strlen(name);
        const auto endsWith = [&](const char* suffix) {
            const size_t n = std::strlen(suffix);
            return length > n && std::strcmp(name + length - n, suffix) == 0;
        };
        const std::string id = attributeValue(child, "id");
        if (endsWith("RangeStart") || !std::strcmp(name, "bookmarkStart") ||
            !std::strcmp(name, "permStart")) {
            // Dropping "Start" (5 letters) leaves the family name as the key: bookmarkStart with
            // id 4 gives bookmark4, and commentRangeStart with id 4 gives commentRange4.
            out.push_back({child, std::string(name, length - 5) + id, true});
        } else if (endsWith("RangeEnd") || !std::strcmp(name, "bookmarkEnd") ||
                   !std::strcmp(name, "permEnd")) {
            // Dropping "End" (3 letters) gives the same key as the matching start, so bookmarkEnd
            // with id 4 is also bookmark4.
            out.push_back({child, std::string(name, length - 3) + id, false});
        } else if (hasLocalName(child, "r") && childNamed(child, "commentReference")) {
            // The comment's reference run counts as an end of its comment range. Unless the
            // range's start is in this paragraph too, it moves with that end to the previous
            // paragraph.
            out.push_back({child,
                           "commentRange" + std::string(attributeValue(
                                                childNamed(child, "commentReference"), "id")),
                           false});
        } else if (!keepsItsOwnMarks(child)) {
            collectMarkers(child, out);
        }
    }
}

// The field characters and codes of a paragraph that belong to fields reaching beyond it.
class FieldCharacters {
public:
    // Fields already open when the paragraph begins come from its incoming state, outermost first.
    // Bit `level` of codeMask tells whether that field is still in its code: depth 2 with mask
    // 0b10 puts the outer field in its result and the inner one in its code.
    explicit FieldCharacters(FieldState in) {
        for (int level = 0; level < in.depth; ++level)
            levels_.push_back({false, (in.codeMask >> level & 1u) != 0, {}});
    }

    void collect(pugi::xml_node node) {
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element)
                continue;
            if (hasLocalName(child, "fldChar"))
                fieldCharacter(child);
            else if (hasLocalName(child, "instrText"))
                code(child);
            else if (!keepsItsOwnMarks(child))
                collect(child);
        }
    }

    // Separators, codes and ends of fields begun before this paragraph, in the order they are met.
    std::vector<pugi::xml_node> closing;

    // Begins, codes and separators of the fields begun here that end later, in order.
    std::vector<pugi::xml_node> opening() const {
        std::vector<pugi::xml_node> nodes;
        for (const Level& level : levels_)
            if (level.begunHere)
                nodes.insert(nodes.end(), level.nodes.begin(), level.nodes.end());
        return nodes;
    }

private:
    struct Level {
        bool begunHere;
        bool inCode;
        std::vector<pugi::xml_node> nodes;
    };

    // A field begun here keeps its own nodes, which are dropped with it if it also ends here. A
    // field from before sends its nodes to closing.
    void keep(Level& level, pugi::xml_node node) {
        (level.begunHere ? level.nodes : closing).push_back(node);
    }

    void fieldCharacter(pugi::xml_node node) {
        const char* type = attributeValue(node, "fldCharType");
        // A begin opens a new level in its code. A separator or end with no open level is passed
        // over.
        if (!std::strcmp(type, "begin")) {
            levels_.push_back({true, true, {node}});
        } else if (levels_.empty()) {
            return;
        } else if (!std::strcmp(type, "separate")) {
            levels_.back().inCode = false;
            keep(levels_.back(), node);
        } else if (!std::strcmp(type, "end")) {
            // A field both begun and ended here stays whole in the removed paragraph, so only the
            // end of an incoming field is rescued.
            if (!levels_.back().begunHere)
                closing.push_back(node);
            levels_.pop_back();
        }
    }

    void code(pugi::xml_node node) {
        // Only code text is moved. Text after the separator is the field's result and goes away
        // with the paragraph.
        if (!levels_.empty() && levels_.back().inCode)
            keep(levels_.back(), node);
    }

    std::vector<Level> levels_;
};

// Moves a field character or code into a run of its own, formatted as the run it left.
pugi::xml_node ownRun(pugi::xml_node node, pugi::xml_node run) {
    pugi::xml_node from = node.parent();
    // The properties are copied before the node goes in, so rPr stays the run's first child.
    if (pugi::xml_node rPr = childNamed(from, "rPr"))
        run.append_copy(rPr);
    run.append_move(node);
    removeIfEmptyRun(from);
    return run;
}

void appendInRun(pugi::xml_node p, pugi::xml_node node) {
    ownRun(node, p.append_child((prefixOf(p) + "r").c_str()));
}

void prependInRuns(pugi::xml_node p, const std::vector<pugi::xml_node>& nodes) {
    pugi::xml_node after = childNamed(p, "pPr");
    const std::string name = prefixOf(p) + "r";
    for (pugi::xml_node node : nodes) {
        // Each run goes after the last one made, or after pPr, which must stay first, so the nodes
        // keep their order.
        pugi::xml_node run =
            after ? p.insert_child_after(name.c_str(), after) : p.prepend_child(name.c_str());
        after = ownRun(node, run);
    }
}

} // namespace

void Eraser::rescueMarkers(int slot) {
    std::vector<Marker> markers;
    collectMarkers(d_.paragraphSlots[slot].node, markers);
    std::map<std::string, int> ends; // key -> 1 start seen, 2 end seen
    for (const Marker& marker : markers)
        ends[marker.key] |= marker.isStart ? 1 : 2;
    const int next = d_.index.nextAlive(slot);
    const int previous = d_.index.previousAlive(slot);
    for (const Marker& marker : markers) {
        // A value of 3 means the start and the end both lie here, so the range goes away with the
        // paragraph.
        if (ends[marker.key] == 3)
            continue;
        // A start goes to the next alive paragraph and an end to the previous one. At the
        // document's edge, the other neighbour takes it.
        const int target =
            marker.isStart ? (next >= 0 ? next : previous) : (previous >= 0 ? previous : next);
        if (target < 0)
            continue;
        pugi::xml_node p = d_.paragraphSlots[target].node;
        // Only a start moved into the next paragraph goes at its beginning, just after pPr. Every
        // other marker is appended at the end of its target.
        const bool atStart = target == next && marker.isStart;
        pugi::xml_node pPr = childNamed(p, "pPr");
        if (atStart && pPr)
            p.insert_move_after(marker.node, pPr);
        else if (atStart)
            p.prepend_move(marker.node);
        else
            p.append_move(marker.node);
    }
}

void Eraser::rescueFieldCharacters(int slot) {
    FieldCharacters fields(d_.paragraphSlots[slot].fieldIn);
    fields.collect(d_.paragraphSlots[slot].node);
    std::vector<pugi::xml_node> opening = fields.opening();
    if (fields.closing.empty() && opening.empty())
        return;
    const int next = d_.index.nextAlive(slot);
    const int previous = d_.index.previousAlive(slot);
    // With no alive neighbour, the characters stay in the paragraph.
    if (previous < 0 && next < 0)
        return;
    if (previous >= 0) {
        for (pugi::xml_node node : fields.closing)
            appendInRun(d_.paragraphSlots[previous].node, node);
    }
    if (next >= 0) {
        // Without a previous paragraph, the closing characters go at the start of the next one,
        // ahead of the opening ones.
        std::vector<pugi::xml_node> atStart =
            previous >= 0 ? std::vector<pugi::xml_node>{} : fields.closing;
        atStart.insert(atStart.end(), opening.begin(), opening.end());
        prependInRuns(d_.paragraphSlots[next].node, atStart);
    } else {
        for (pugi::xml_node node : opening)
            appendInRun(d_.paragraphSlots[previous].node, node);
    }
    // The previous paragraph is remapped first, because the next one's incoming field state is
    // read from its new map.
    if (previous >= 0)
        d_.remap(previous);
    if (next >= 0) {
        // Without a previous paragraph, the next one begins with the closing characters, so it
        // takes over the removed paragraph's incoming state.
        d_.paragraphSlots[next].fieldIn =
            previous >= 0 ? d_.mapSlot(previous).fieldOut : d_.paragraphSlots[slot].fieldIn;
        d_.remap(next);
    }
}

} // namespace wordproc
