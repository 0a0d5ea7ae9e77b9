#include "cut_content.h"

#include "inline_items.h"
#include "wordproc/package/xml_names.h"

#include <algorithm>

namespace wordproc {

const char cutUnitTag[] = "unit";

namespace {

int firstPieceFrom(const ParagraphText& mapped, int from) {
    const auto found = std::partition_point(
        mapped.pieces.begin(), mapped.pieces.end(),
        [from](const Piece& piece) { return piece.start + piece.length <= from; });
    return static_cast<int>(found - mapped.pieces.begin());
}

// What lies before a cut: the items between it and the nearest piece of text that stays.
struct Behind {
    pugi::xml_node nearest; // the nearest item that stays; empty at the paragraph's start
    int leaves = 0;         // items other than text passed on the way to a piece that stays
};

// Walks from a piece to the nearest items that stay: pieces all gone are passed over.
class StayingNeighbour {
public:
    StayingNeighbour(const ParagraphText& mapped, pugi::xml_node paragraph,
                     const GoneCharacters& gone)
        : mapped_(mapped), paragraph_(paragraph), gone_(gone) {}

    Behind before(int piece) const {
        Behind behind;
        pugi::xml_node item = itemOf(mapped_.pieces[piece].node, paragraph_);
        int index = piece - 1;
        while ((item = previousItem(item, paragraph_))) {
            bool heldPieces = false;
            bool stays = false;
            for (; index >= 0 && itemOf(mapped_.pieces[index].node, paragraph_) == item; --index) {
                heldPieces = true;
                stays = stays || !goneWhole(index);
            }
            if (stays || !heldPieces)
                behind.nearest = behind.nearest ? behind.nearest : item;
            if (stays)
                break;
            behind.leaves += heldPieces ? 0 : 1;
        }
        return behind;
    }

    // The nearest item after the piece that stays; empty at the paragraph's end.
    pugi::xml_node after(int piece) const {
        pugi::xml_node item = itemOf(mapped_.pieces[piece].node, paragraph_);
        int index = piece + 1;
        const int count = static_cast<int>(mapped_.pieces.size());
        while ((item = nextItem(item, paragraph_))) {
            bool heldPieces = false;
            bool stays = false;
            for (; index < count && itemOf(mapped_.pieces[index].node, paragraph_) == item;
                 ++index) {
                heldPieces = true;
                stays = stays || !goneWhole(index);
            }
            if (stays || !heldPieces)
                return item;
        }
        return {};
    }

private:
    bool goneWhole(int index) const {
        const Piece& piece = mapped_.pieces[index];
        return gone_(piece.start, piece.start + piece.length);
    }

    const ParagraphText& mapped_;
    pugi::xml_node paragraph_;
    const GoneCharacters& gone_;
};

} // namespace

CutSurroundings surroundingsOf(const ParagraphText& mapped, pugi::xml_node paragraph, int from,
                               int to, const GoneCharacters& gone) {
    CutSurroundings around;
    const int first = firstPieceFrom(mapped, from);
    const int last = static_cast<int>(std::partition_point(
                                          mapped.pieces.begin(), mapped.pieces.end(),
                                          [to](const Piece& piece) { return piece.start < to; }) -
                                      mapped.pieces.begin()) -
                     1;
    if (first >= static_cast<int>(mapped.pieces.size()) || last < first)
        return around;
    const Piece& firstPiece = mapped.pieces[first];
    const Piece& lastPiece = mapped.pieces[last];
    const StayingNeighbour neighbour(mapped, paragraph, gone);
    // Most text lies in no container: then there is none to share, and only the items before
    // the cut are counted.
    const std::vector<pugi::xml_node> firstHeldBy = containersOf(firstPiece.node, paragraph);
    if (firstPiece.start < from && !gone(firstPiece.start, from)) {
        around.sharedBefore = static_cast<int>(firstHeldBy.size());
    } else {
        const Behind behind = neighbour.before(first);
        around.leavesBefore = behind.leaves;
        if (!firstHeldBy.empty() && behind.nearest)
            around.sharedBefore =
                sharedContainers(firstHeldBy, containersOf(behind.nearest, paragraph));
    }
    const std::vector<pugi::xml_node> lastHeldBy =
        last == first ? firstHeldBy : containersOf(lastPiece.node, paragraph);
    const int lastEnd = lastPiece.start + lastPiece.length;
    if (lastHeldBy.empty())
        around.sharedAfter = 0;
    else if (lastEnd > to && !gone(to, lastEnd))
        around.sharedAfter = static_cast<int>(lastHeldBy.size());
    else if (const pugi::xml_node next = neighbour.after(last))
        around.sharedAfter = sharedContainers(lastHeldBy, containersOf(next, paragraph));
    return around;
}

namespace {

struct Unit {
    pugi::xml_node source;  // the run, or the piece outside runs
    pugi::xml_node copy;    // of the run or piece, in the unit
    pugi::xml_node element; // the unit
    std::vector<pugi::xml_node> containers;
    pugi::xml_node firstLeafAfter;
};

// The items between two items of the paragraph, in order.
std::vector<pugi::xml_node> itemsBetween(pugi::xml_node from, pugi::xml_node to,
                                         pugi::xml_node paragraph) {
    std::vector<pugi::xml_node> items;
    for (pugi::xml_node item = nextItem(from, paragraph); item && item != to;
         item = nextItem(item, paragraph))
        items.push_back(item);
    return items;
}

// A unit of the cut, holding a copy of the piece's run (with its properties, none of its
// content yet) inside bare copies of the containers around it.
Unit startUnit(pugi::xml_node container, const Piece& piece, pugi::xml_node paragraph, int leaves,
               int sharedBefore) {
    const pugi::xml_node run = piece.node.parent();
    const bool inRun = hasLocalName(run, "r");
    Unit unit{inRun ? run : piece.node,
              {},
              container.append_child(cutUnitTag),
              containersOf(piece.node, paragraph),
              {}};
    unit.element.append_attribute("leaves") = leaves;
    unit.element.append_attribute("before") = sharedBefore;
    unit.element.append_attribute("depth") = static_cast<int>(unit.containers.size());
    pugi::xml_node parent = unit.element;
    for (const pugi::xml_node held : unit.containers)
        parent = appendBareCopy(parent, held);
    if (!inRun) {
        unit.copy = parent;
        return unit;
    }
    unit.copy = parent.append_child(run.name());
    if (const pugi::xml_node properties = childNamed(run, "rPr"))
        unit.copy.append_copy(properties);
    return unit;
}

// What stays after each unit: a leaf in the gap after it, else what stays after the next.
void markSharedAfter(std::vector<Unit>& units, int sharedAfterCut, pugi::xml_node paragraph) {
    int sharedAfter = sharedAfterCut;
    for (auto unit = units.rbegin(); unit != units.rend(); ++unit) {
        if (unit->firstLeafAfter)
            sharedAfter =
                sharedContainers(unit->containers, containersOf(unit->firstLeafAfter, paragraph));
        else if (unit != units.rbegin())
            sharedAfter =
                std::min(sharedAfter, sharedContainers(unit->containers, (unit - 1)->containers));
        unit->element.append_attribute("after") = sharedAfter;
    }
}

} // namespace

void copyCut(pugi::xml_node container, const ParagraphText& mapped, pugi::xml_node paragraph,
             int from, int to, const CutSurroundings& around) {
    std::vector<Unit> units;
    pugi::xml_node previousItem;
    for (size_t index = firstPieceFrom(mapped, from); index < mapped.pieces.size(); ++index) {
        const Piece& piece = mapped.pieces[index];
        const int start = std::max(from, piece.start);
        const int end = std::min(to, piece.start + piece.length);
        if (start >= end)
            break;
        const pugi::xml_node item = itemOf(piece.node, paragraph);
        std::vector<pugi::xml_node> leaves;
        if (previousItem && item != previousItem)
            leaves = itemsBetween(previousItem, item, paragraph);
        if (units.empty() || !leaves.empty() || units.back().source != piece.node.parent()) {
            if (!units.empty() && !leaves.empty())
                units.back().firstLeafAfter = leaves.front();
            const int sharedBefore =
                units.empty()
                    ? around.sharedBefore
                    : sharedContainers(
                          containersOf(piece.node, paragraph),
                          containersOf(leaves.empty() ? previousItem : leaves.back(), paragraph));
            units.push_back(startUnit(container, piece, paragraph, static_cast<int>(leaves.size()),
                                      sharedBefore));
        }
        if (piece.isText() && end - start < piece.length)
            setNodeText(units.back().copy.append_child(piece.node.name()),
                        QStringView(mapped.text).mid(start, end - start));
        else
            units.back().copy.append_copy(piece.node);
        previousItem = item;
    }
    markSharedAfter(units, around.sharedAfter, paragraph);
}

} // namespace wordproc
