#pragma once

#include <pugixml.hpp>
#include <vector>

namespace wordproc::window {

// A run of the body's blocks rendered as one piece of the page.
struct PageSlice {
    pugi::xml_node first;
    pugi::xml_node end; // the block after the last; null at the body's end
    // Of a body held without XML: its paragraphs' indexes, first and past the last.
    int firstHeld = 0;
    int endHeld = 0;
    int paragraphs = 0; // paragraphs within, table cells' included: what its height is guessed by
    bool mayHoldRemovals = false;
};

// Cuts a body into slices of about `paragraphsPerSlice` paragraphs, so that the window renders
// and lays out only the slices it shows. A cut falls only where nothing the renderer carries
// from block to block crosses it: inside a field (whose code is hidden until its end), or
// between a removed paragraph mark and what follows it (shown removals that meet are one
// removal to visit). An empty body gives one empty slice.
std::vector<PageSlice> sliceBody(const pugi::xml_node& body, int paragraphsPerSlice);
// The same for a body of simple paragraphs held without XML, which nothing crosses.
std::vector<PageSlice> sliceHeldParagraphs(int paragraphs, int paragraphsPerSlice);

} // namespace wordproc::window
