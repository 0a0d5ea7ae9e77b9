#pragma once

// The word bodies the paragraphs ahead of a walk over the words may hold, counted once when
// the walk begins: a search for a body none of them holds has nothing to wait for there. On
// a text of many different words nearly every search is of such a body, and then nothing
// waits for it at all.
//
// The counts stay true while the text changes only by the removals that tell them: whole
// bodies taken out (fewer to count), or other text taken out of a paragraph, whose new bodies
// are then counted. Any other change makes them useless.

#include "body_counts.h"
#include "document_state.h"

#include <QStringView>
#include <cstdint>
#include <vector>

namespace wordproc {

class BodiesAhead {
public:
    // Counts the bodies of the paragraphs after `slot`.
    BodiesAhead(const Document::State& d, int slot);

    // Whether the counts still hold: nothing but the edits told of changed the text.
    bool holds() const { return d_.changes == changes_; }
    // Told after an edit that took out whole bodies, or of whose paragraph `gained` was told.
    void edited() { changes_ = d_.changes; }

    // Whether no paragraph after the slot's holds the body, case aside. The walk goes forward:
    // the paragraphs up to the slot are no longer counted, and for a slot before the last one
    // asked about it cannot tell (false).
    bool noneAfter(int slot, QStringView body);

    // Whether the slot's paragraph is counted, and so must tell `gained` of its new bodies.
    bool counts(int slot) const { return slot > passed_; }
    // The hashes of the slot's bodies, to give `gained` after a change.
    std::vector<std::uint64_t> bodiesOf(int slot) const;
    // Counts the bodies the slot's paragraph holds that it did not hold `before`.
    void gained(int slot, std::vector<std::uint64_t> before);

private:
    template <class Each> void forEachBodyOf(int slot, const Each& each) const;

    const Document::State& d_;
    BodyCounts counts_;
    int passed_;                // the paragraphs up to this slot are not counted
    std::uint64_t changes_ = 0; // d_.changes when the counts last held
};

} // namespace wordproc
