/*
 * Splits a document body into slices of about paragraphsPerSlice paragraphs so the page can render
 * piece by piece. sliceBody walks the top-level blocks and cuts before a block only when three
 * things hold: the current slice is full, no field begun earlier is still open, and the block
 * before cannot run a shown removal into this one. Each slice notes whether it may hold removals.
 * sliceHeldParagraphs splits a plain paragraph count into index ranges of the same size.
 */
#include "page_slices.h"

#include "ooxml_reading.h"
#include "wordproc/model/removal_item.h"

#include <algorithm>

namespace wordproc::window {

namespace {

// What a block holds that matters for cutting after it.
struct BlockFacts {
    int paragraphs = 0;
    int openFields = 0; // field begins less ends, within and before it
    bool removals = false;
};

void addFacts(const pugi::xml_node& block, BlockFacts& facts) {
    // An iterative depth-first walk over the block's descendants, without the block itself.
    for (pugi::xml_node node = block.first_child(); node;) {
        if (node.type() == pugi::node_element) {
            // Elements carrying restoredRemovalAttribute are removals that have been put back, and
            // still count.
            facts.removals = facts.removals || bool(node.attribute(restoredRemovalAttribute));
            if (hasLocalName(node, "p")) {
                // Nested paragraphs, for example inside table cells, are counted too.
                ++facts.paragraphs;
            } else if (hasLocalName(node, "del") || hasLocalName(node, "moveFrom")) {
                facts.removals = true;
            } else if (hasLocalName(node, "fldChar")) {
                const QString type = attributeNamed(node, "fldCharType");
                if (type == u"begin")
                    ++facts.openFields;
                else if (type == u"end" && facts.openFields > 0)
                    --facts.openFields;
            }
        }
        // Depth first through the block, never above it.
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        // Climbs until an ancestor has a next sibling, stopping at the block so the walk never
        // leaves it.
        while (node && node != block && !node.next_sibling())
            node = node.parent();
        if (!node || node == block)
            break;
        node = node.next_sibling();
    }
}

// Whether a removal shown at the end of this block could meet one at the start of the next.
bool mayRunOn(const pugi::xml_node& block) {
    if (hasLocalName(block, "tbl"))
        return false;
    if (hasLocalName(block, "p"))
        return bool(childNamed(childNamed(childNamed(block, "pPr"), "rPr"), "del"));
    // Any other kind of block is assumed to run on, which prevents a cut after it.
    return true;
}

} // namespace

std::vector<PageSlice> sliceBody(const pugi::xml_node& body, int paragraphsPerSlice) {
    // The first slice starts at the body's first child, even when that child is not an element.
    std::vector<PageSlice> slices(1);
    slices.back().first = body.first_child();
    BlockFacts facts;
    bool runsOn = false;
    for (auto block = body.first_child(); block; block = block.next_sibling()) {
        if (block.type() != pugi::node_element)
            continue;
        PageSlice& slice = slices.back();
        // openFields carries across blocks, so a field left open stops every later cut until it
        // closes.
        if (slice.paragraphs >= paragraphsPerSlice && facts.openFields == 0 && !runsOn) {
            slice.end = block;
            slices.emplace_back().first = block;
        }
        // The top-level paragraph is counted here, and addFacts counts only its descendants, so it
        // is counted once.
        const int before = facts.paragraphs;
        if (hasLocalName(block, "p"))
            ++facts.paragraphs;
        addFacts(block, facts);
        slices.back().paragraphs += facts.paragraphs - before;
        slices.back().mayHoldRemovals = slices.back().mayHoldRemovals || facts.removals;
        // The removal flag is reset for each block, while the paragraph and open-field counts keep
        // accumulating.
        facts.removals = false;
        runsOn = mayRunOn(block);
    }
    return slices;
}

std::vector<PageSlice> sliceHeldParagraphs(int paragraphs, int paragraphsPerSlice) {
    std::vector<PageSlice> slices;
    // Zero paragraphs still give one empty slice. For example, 250 paragraphs at 100 per slice
    // give 0 to 100, 100 to 200 and 200 to 250.
    for (int first = 0; first < paragraphs || slices.empty(); first += paragraphsPerSlice) {
        PageSlice& slice = slices.emplace_back();
        slice.firstHeld = first;
        slice.endHeld = std::min(first + paragraphsPerSlice, paragraphs);
        slice.paragraphs = slice.endHeld - slice.firstHeld;
    }
    return slices;
}

} // namespace wordproc::window
