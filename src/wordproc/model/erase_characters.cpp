// Erasing characters inside one paragraph: each cut recorded where it stood, the text taken
// out of its pieces, and the runs and wrappers it leaves empty removed.

#include "empty_containers.h"
#include "eraser.h"
#include "prefix_sums.h"

#include <algorithm>
#include <numeric>

namespace wordproc {

namespace {

// Whether the ranges marked gone cover every character from a to b.
bool allGone(const std::vector<std::pair<int, int>>& ranges, const std::vector<bool>& gone, int a,
             int b) {
    auto range = std::partition_point(ranges.begin(), ranges.end(),
                                      [a](const auto& r) { return r.second <= a; });
    for (int at = a; at < b; ++range) {
        if (range == ranges.end() || range->first > at || !gone[range - ranges.begin()])
            return false;
        at = range->second;
    }
    return true;
}

// What stays of a text piece (read from the paragraph's text, which holds it) once the
// ranges are out.
QString withoutRanges(const QString& paragraphText, const Piece& piece,
                      const std::vector<std::pair<int, int>>& ranges) {
    QString kept;
    int at = piece.start;
    const int end = piece.start + piece.length;
    for (const auto& [from, to] : ranges) {
        if (to <= at || from >= end)
            continue;
        if (from > at)
            kept += QStringView(paragraphText).mid(at, from - at);
        at = to;
    }
    if (at < end)
        kept += QStringView(paragraphText).mid(at, end - at);
    return kept;
}

} // namespace

void Eraser::eraseCharacters(int slot, int from, int to) {
    if (from < to)
        eraseCharacters(slot, {{from, to}}, {0});
}

void Eraser::eraseCharacters(int slot, const std::vector<std::pair<int, int>>& ranges,
                             const std::vector<int>& turns) {
    const ParagraphText mapped = d_.mapSlot(slot);
    const Position start = starts_.at(slot);
    edits_.reserve(edits_.size() + ranges.size());
    for (const auto& [from, to] : ranges)
        edits_.push_back({start + from, start + to});
    std::vector<std::size_t> order(ranges.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return turns[a] < turns[b]; });
    // Many cuts share one copy of the paragraph, their runs copied only when asked for.
    const pugi::xml_node copy =
        ranges.size() > 1 && d_.rootNamespaces.isOnlyDeclarer()
            ? d_.removals.copyOfParagraph(d_.paragraphSlots[slot].node, d_.rootNamespaces.element())
            : pugi::xml_node();
    // By range: the characters already taken out of it, so that each is recorded where it
    // stood once the earlier ones had gone.
    std::vector<int> erased(ranges.size() + 1, 0);
    std::vector<bool> gone(ranges.size(), false);
    const pugi::xml_node paragraph = d_.paragraphSlots[slot].node;
    for (const std::size_t i : order) {
        const auto [from, to] = ranges[i];
        const int index = static_cast<int>(i);
        gone[i] = true;
        const CutSurroundings around = surroundingsOf(
            mapped, paragraph, from, to, [&](int a, int b) { return allGone(ranges, gone, a, b); });
        if (copy)
            recordCharactersOf(d_.removals, slot, d_.paragraphSlots[slot], copy, from, to, around);
        else
            recordCharacters(d_.removals, slot, mapped, paragraph, from, to, around);
        d_.removals.entries.back().offset -= prefix_sums::prefix(erased, index);
        prefix_sums::add(erased, index, to - from);
    }
    // Each run once: a run removed for its first emptied piece must not be read again
    // for its second.
    std::vector<pugi::xml_node> touchedRuns;
    bool onlyText = true;
    auto range = ranges.rbegin();
    for (auto piece = mapped.pieces.rbegin(); piece != mapped.pieces.rend(); ++piece) {
        const int pieceEnd = piece->start + piece->length;
        while (range != ranges.rend() && range->first >= pieceEnd)
            ++range;
        if (range == ranges.rend())
            break;
        if (range->second <= piece->start)
            continue;
        pugi::xml_node run = piece->node.parent();
        const bool isText = piece->isText();
        onlyText = onlyText && isText;
        if (isText && !(range->first <= piece->start && range->second >= pieceEnd)) {
            setNodeText(piece->node, withoutRanges(mapped.text, *piece, ranges));
        } else {
            run.remove_child(piece->node);
            // A run's pieces are neighbours in the mapping: the last run taken is the only
            // one this piece can share.
            if (touchedRuns.empty() || touchedRuns.back() != run)
                touchedRuns.push_back(run);
        }
    }
    for (pugi::xml_node run : touchedRuns)
        if (run.parent())
            removeIfEmptyRun(run);
    if (!onlyText) {
        d_.remap(slot);
        return;
    }
    // Text alone went (the runs and wrappers it leaves empty hold none): the paragraph
    // reads as before without it, with no need to map it again.
    QString& text = d_.paragraphSlots[slot].text;
    for (auto r = ranges.rbegin(); r != ranges.rend(); ++r)
        text.remove(r->first, r->second - r->first);
    d_.index.setLength(slot, static_cast<int>(text.size()));
}

} // namespace wordproc
