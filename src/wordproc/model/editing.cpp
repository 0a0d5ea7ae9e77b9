// Deletion and insertion in the story, with the word processor's rules for paragraph marks,
// table cells, sections, bookmarks and comments.

#include "automation/error.h"
#include "document_state.h"
#include "prefix_sums.h"
#include "wordproc/package/xml_names.h"
#include "words.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <numeric>
#include <string_view>

namespace wordproc {

namespace {

// ---------------------------------------------------------------- XML helpers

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

// Removes a run left without content, then the wrappers it leaves empty.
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

// Whether the paragraph holds a tracked deletion or move, content that only accepting or
// rejecting the changes may remove.
bool holdsTrackedContent(pugi::xml_node node) {
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (hasLocalName(child, "del") || hasLocalName(child, "moveFrom") ||
            holdsTrackedContent(child))
            return true;
    }
    return false;
}

// Whether the node holds anything a removal must look after beyond its text and formatting:
// tracked deletions or moves, range marks, comment references, field characters or codes, in
// any namespace and at any depth. Most paragraphs hold none, and one walk then spares them the
// walks that look for each.
bool holdsMarkedContent(pugi::xml_node node) {
    static const char* const names[] = {"del",       "moveFrom",      "fldChar",
                                        "instrText", "bookmarkStart", "bookmarkEnd",
                                        "permStart", "permEnd",       "commentReference"};
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        const std::string_view name = localName(child);
        if (name.ends_with("RangeStart") || name.ends_with("RangeEnd") ||
            std::find(std::begin(names), std::end(names), name) != std::end(names) ||
            holdsMarkedContent(child))
            return true;
    }
    return false;
}

// Puts a section break into paragraph properties where their sequence has it: before the
// record of a tracked property change, else last.
void placeSectionProperties(pugi::xml_node pPr, pugi::xml_node sectPr) {
    if (pugi::xml_node change = childNamed(pPr, "pPrChange"))
        pPr.insert_move_before(sectPr, change);
    else
        pPr.append_move(sectPr);
}

// Removes block-level content controls and custom XML left empty by a removed paragraph.
void removeEmptyBlockContainers(pugi::xml_node parent) {
    while (parent && (hasLocalName(parent, "sdtContent") || hasLocalName(parent, "customXml")) &&
           isEmptyOf(parent, "customXmlPr")) {
        pugi::xml_node container = emptiedContainer(parent);
        parent = container.parent();
        parent.remove_child(container);
    }
}

pugi::xml_node ensurePPr(pugi::xml_node p) {
    if (pugi::xml_node pPr = childNamed(p, "pPr"))
        return pPr;
    return p.prepend_child((prefixOf(p) + "pPr").c_str());
}

// ---------------------------------------------------------------- range markers

struct Marker {
    pugi::xml_node node;
    std::string key; // family and id: a start and its end share it
    bool isStart;
};

// Bookmark, comment, permission and move ranges, and comment reference runs, in the
// paragraph; objects and text boxes are left alone, their ranges stay inside them.
void collectMarkers(pugi::xml_node node, std::vector<Marker>& out) {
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
            out.push_back({child, std::string(name, length - 5) + id, true});
        } else if (endsWith("RangeEnd") || !std::strcmp(name, "bookmarkEnd") ||
                   !std::strcmp(name, "permEnd")) {
            out.push_back({child, std::string(name, length - 3) + id, false});
        } else if (hasLocalName(child, "r") && childNamed(child, "commentReference")) {
            out.push_back({child,
                           "commentRange" + std::string(attributeValue(
                                                childNamed(child, "commentReference"), "id")),
                           false});
        } else if (!hasLocalName(child, "drawing") && !hasLocalName(child, "pict") &&
                   !hasLocalName(child, "AlternateContent", Namespace::MarkupCompatibility)) {
            collectMarkers(child, out);
        }
    }
}

} // namespace

// ---------------------------------------------------------------- live spans

namespace {

Position mapPosition(Position p, const Edit& edit, bool isEnd) {
    if (p <= edit.start)
        return p;
    if (p >= edit.end)
        return p - (edit.end - edit.start) + edit.inserted;
    return edit.start + (isEnd ? edit.inserted : 0);
}

} // namespace

void Document::State::pruneLiveSpans() {
    std::erase_if(liveSpans, [](const std::weak_ptr<LiveSpan>& weak) { return weak.expired(); });
}

void Document::State::applyToLiveSpans(const std::vector<Edit>& edits) {
    pruneLiveSpans();
    for (const std::weak_ptr<LiveSpan>& weak : liveSpans) {
        const std::shared_ptr<LiveSpan> live = weak.lock();
        Span span = live->span();
        for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit)
            span = {mapPosition(span.start, *edit, false), mapPosition(span.end, *edit, true)};
        live->set(span);
    }
}

// ---------------------------------------------------------------- deletion

namespace {

class Eraser {
public:
    explicit Eraser(Document::State& d) : d_(d) { d_.ownXml(); }

    void erase(Span span) {
        if (span.start >= span.end)
            return;
        const RemovalTally tally(d_, span);
        if (span.end >= d_.storyLength())
            eraseToEnd(span.start);
        else
            eraseInside(span);
        tally.settle(d_);
        finish({span});
    }

    // Spans of one paragraph's text, in order and apart, erased in one pass over it.
    void eraseInParagraph(int slot, const std::vector<Span>& spans, const std::vector<int>& turns) {
        if (spans.empty())
            return;
        rememberStarts(slot, slot);
        const Position start = starts_.at(slot);
        std::vector<std::pair<int, int>> ranges;
        for (const Span& span : spans) {
            ranges.emplace_back(span.start - start, span.end - start);
            // What RemovalTally counts for characters of one paragraph, without finding it.
            d_.removals.counts.words +=
                visibleWordCount(QStringView(d_.paragraphSlots[slot].text)
                                     .mid(span.start - start, span.end - span.start));
        }
        eraseCharacters(slot, ranges, turns);
        finish(spans);
    }

private:
    void finish(const std::vector<Span>& erased) {
        std::sort(edits_.begin(), edits_.end(),
                  [](const Edit& a, const Edit& b) { return a.start < b.start; });
        // Marks a deletion must keep are not content: a span inside the erased one collapses
        // even when such a mark survives in it.
        std::vector<std::shared_ptr<LiveSpan>> inside;
        for (const std::weak_ptr<LiveSpan>& weak : d_.liveSpans) {
            const auto live = weak.lock();
            if (live && std::any_of(erased.begin(), erased.end(), [&](const Span& span) {
                    return live->start() >= span.start && live->end() <= span.end;
                }))
                inside.push_back(live);
        }
        d_.applyToLiveSpans(edits_);
        for (const std::shared_ptr<LiveSpan>& live : inside)
            live->set({live->start(), live->start()});
        d_.markChanged();
    }

    int markLength(int slot) const { return d_.paragraphSlots[slot].cellEnd ? 2 : 1; }
    int textLength(int slot) const { return d_.index.length(slot) - markLength(slot); }

    // A span that reaches the final paragraph mark, which the word processor never deletes:
    // the paragraphs it covers go whole and the one before them becomes the last.
    void eraseToEnd(Position start) {
        const int first = d_.slotAt(start);
        const int offset = start - d_.slotStart(first);
        const int last = d_.slotAt(d_.storyLength() - 1);
        const int survivor = offset > 0 ? first : d_.index.previousAlive(first);
        const bool lastGoes =
            survivor >= 0 && !d_.paragraphSlots[survivor].inTable && !keepsParagraph(last);
        rememberStarts(first, last);
        const int firstTextLength = textLength(first);
        if (offset > 0)
            eraseCharacters(first, offset, firstTextLength);
        const int from = offset > 0 ? d_.index.nextAlive(first) : first;
        for (int slot = from; slot >= 0 && slot != last; slot = d_.index.nextAlive(slot))
            removeParagraph(slot);
        if (last == first && offset > 0)
            return;
        if (!lastGoes) {
            eraseCharacters(last, 0, textLength(last));
        } else if (offset > 0) {
            // The text now ends with the first paragraph's mark where the final mark stood:
            // positions map as if the first's mark went and the final one stayed.
            addEdit(first, firstTextLength, firstTextLength + 1);
            removeParagraph(last, d_.index.length(last) - 1);
        } else {
            removeParagraph(last);
        }
    }

    void eraseInside(Span span) {
        const int first = d_.slotAt(span.start);
        const int offset = span.start - d_.slotStart(first);
        int last = d_.slotAt(span.end);
        int lastOffset = span.end - d_.slotStart(last);
        if (d_.paragraphSlots[last].cellEnd && lastOffset == d_.index.length(last) - 1) {
            // The paragraph mark and the cell mark go together or not at all.
            last = d_.index.nextAlive(last);
            lastOffset = 0;
        }
        rememberStarts(first, last);
        if (first == last) {
            eraseCharacters(first, offset, lastOffset);
            return;
        }
        bool merge =
            offset > 0 && !d_.paragraphSlots[first].cellEnd &&
            nearestCell(d_.paragraphSlots[first].node) == nearestCell(d_.paragraphSlots[last].node);
        for (int slot = d_.index.nextAlive(first); merge && slot >= 0 && slot != last;
             slot = d_.index.nextAlive(slot))
            merge = !keepsParagraph(slot);
        if (offset > 0) {
            if (merge)
                addEdit(first, textLength(first), d_.index.length(first));
            eraseCharacters(first, offset, textLength(first));
        } else {
            removeParagraph(first);
        }
        for (int slot = d_.index.nextAlive(first); slot >= 0 && slot != last;
             slot = d_.index.nextAlive(slot))
            removeParagraph(slot);
        eraseCharacters(last, 0, lastOffset);
        if (merge)
            mergeInto(first, last);
    }

    // Edits are recorded in positions from before the erase, so every slot's start is read
    // once, before anything changes.
    void rememberStarts(int from, int to) {
        for (int slot = from; slot >= 0; slot = d_.index.nextAlive(slot)) {
            starts_[slot] = d_.slotStart(slot);
            if (slot == to)
                break;
        }
    }

    void addEdit(int slot, int from, int to) {
        if (to > from)
            edits_.push_back({starts_.at(slot) + from, starts_.at(slot) + to});
    }

    void eraseCharacters(int slot, int from, int to) {
        if (from < to)
            eraseCharacters(slot, {{from, to}}, {0});
    }

    // Erases the ranges of the slot's text (sorted, apart, none empty) as erasing them one
    // after the other in the order of their turns (ties by position) would: each is recorded
    // where it then stood, and put back in the reverse order.
    void eraseCharacters(int slot, const std::vector<std::pair<int, int>>& ranges,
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
        const pugi::xml_node copy = ranges.size() > 1 && d_.rootNamespaces.isOnlyDeclarer()
                                        ? d_.removals.copyOfParagraph(d_.paragraphSlots[slot].node,
                                                                      d_.rootNamespaces.element())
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
            const CutSurroundings around =
                surroundingsOf(mapped, paragraph, from, to,
                               [&](int a, int b) { return allGone(ranges, gone, a, b); });
            if (copy)
                recordCharactersOf(d_.removals, slot, d_.paragraphSlots[slot], copy, from, to,
                                   around);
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

    // Whether the ranges marked gone cover every character from a to b.
    static bool allGone(const std::vector<std::pair<int, int>>& ranges,
                        const std::vector<bool>& gone, int a, int b) {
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
    static QString withoutRanges(const QString& paragraphText, const Piece& piece,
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

    // Whether the paragraph can only be emptied: a cell's last paragraph, and one that holds
    // tracked content.
    bool keepsParagraph(int slot) const {
        return d_.paragraphSlots[slot].cellEnd || holdsTrackedContent(d_.paragraphSlots[slot].node);
    }

    // Removes a whole paragraph; one that keepsParagraph, and one whose section break no
    // paragraph before it can take, is emptied instead.
    void removeParagraph(int slot, int recordedLength = -1) {
        pugi::xml_node p = d_.paragraphSlots[slot].node;
        const bool marked = holdsMarkedContent(p);
        if ((marked ? keepsParagraph(slot) : d_.paragraphSlots[slot].cellEnd) ||
            (recordedLength < 0 && !sectionBreakCanMove(p))) {
            eraseCharacters(slot, 0, textLength(slot));
            return;
        }
        addEdit(slot, 0, recordedLength < 0 ? d_.index.length(slot) : recordedLength);
        if (marked) {
            rescueMarkers(slot);
            rescueFieldCharacters(slot);
        }
        const int previous = d_.index.previousAlive(slot);
        const int next = d_.index.nextAlive(slot);
        recordParagraph(d_.removals, slot, p,
                        previous >= 0 ? d_.paragraphSlots[previous].node : pugi::xml_node(),
                        next >= 0 ? d_.paragraphSlots[next].node : pugi::xml_node());
        moveSectionProperties(p);
        pugi::xml_node parent = p.parent();
        parent.remove_child(p);
        removeEmptyBlockContainers(parent);
        forget(slot);
    }

    void forget(int slot) {
        d_.paragraphSlots[slot].node = {};
        d_.paragraphSlots[slot].text.clear();
        d_.index.remove(slot);
        d_.frameSlots.erase(slot);
    }

    // A range whose other end lies outside the paragraph keeps both ends: its start moves to
    // the next paragraph, its end to the previous one.
    void rescueMarkers(int slot) {
        std::vector<Marker> markers;
        collectMarkers(d_.paragraphSlots[slot].node, markers);
        std::map<std::string, int> ends; // key -> 1 start seen, 2 end seen
        for (const Marker& marker : markers)
            ends[marker.key] |= marker.isStart ? 1 : 2;
        const int next = d_.index.nextAlive(slot);
        const int previous = d_.index.previousAlive(slot);
        for (const Marker& marker : markers) {
            if (ends[marker.key] == 3)
                continue;
            const int target =
                marker.isStart ? (next >= 0 ? next : previous) : (previous >= 0 ? previous : next);
            if (target < 0)
                continue;
            pugi::xml_node p = d_.paragraphSlots[target].node;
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

    // A field that spans paragraphs stays whole: what opens a field that ends after the
    // paragraph (its begin, code and separator) moves to the start of the next paragraph, what
    // closes one begun before it to the end of the previous one.
    void rescueFieldCharacters(int slot) {
        FieldCharacters fields(d_.paragraphSlots[slot].fieldIn);
        fields.collect(d_.paragraphSlots[slot].node);
        std::vector<pugi::xml_node> opening = fields.opening();
        if (fields.closing.empty() && opening.empty())
            return;
        const int next = d_.index.nextAlive(slot);
        const int previous = d_.index.previousAlive(slot);
        if (previous < 0 && next < 0)
            return;
        if (previous >= 0) {
            for (pugi::xml_node node : fields.closing)
                appendInRun(d_.paragraphSlots[previous].node, node);
        }
        if (next >= 0) {
            std::vector<pugi::xml_node> atStart =
                previous >= 0 ? std::vector<pugi::xml_node>{} : fields.closing;
            atStart.insert(atStart.end(), opening.begin(), opening.end());
            prependInRuns(d_.paragraphSlots[next].node, atStart);
        } else {
            for (pugi::xml_node node : opening)
                appendInRun(d_.paragraphSlots[previous].node, node);
        }
        if (previous >= 0)
            d_.remap(previous);
        if (next >= 0) {
            d_.paragraphSlots[next].fieldIn =
                previous >= 0 ? d_.mapSlot(previous).fieldOut : d_.paragraphSlots[slot].fieldIn;
            d_.remap(next);
        }
    }

    // The field characters and codes of a paragraph that belong to fields reaching beyond it.
    class FieldCharacters {
    public:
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
                else if (!hasLocalName(child, "drawing") && !hasLocalName(child, "pict") &&
                         !hasLocalName(child, "AlternateContent", Namespace::MarkupCompatibility))
                    collect(child);
            }
        }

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

        void keep(Level& level, pugi::xml_node node) {
            (level.begunHere ? level.nodes : closing).push_back(node);
        }

        void fieldCharacter(pugi::xml_node node) {
            const char* type = attributeValue(node, "fldCharType");
            if (!std::strcmp(type, "begin")) {
                levels_.push_back({true, true, {node}});
            } else if (levels_.empty()) {
                return;
            } else if (!std::strcmp(type, "separate")) {
                levels_.back().inCode = false;
                keep(levels_.back(), node);
            } else if (!std::strcmp(type, "end")) {
                if (!levels_.back().begunHere)
                    closing.push_back(node);
                levels_.pop_back();
            }
        }

        void code(pugi::xml_node node) {
            if (!levels_.empty() && levels_.back().inCode)
                keep(levels_.back(), node);
        }

        std::vector<Level> levels_;
    };

    // Moves a field character or code into a run of its own, formatted as the run it left.
    static pugi::xml_node ownRun(pugi::xml_node node, pugi::xml_node run) {
        pugi::xml_node from = node.parent();
        if (pugi::xml_node rPr = childNamed(from, "rPr"))
            run.append_copy(rPr);
        run.append_move(node);
        removeIfEmptyRun(from);
        return run;
    }

    static void appendInRun(pugi::xml_node p, pugi::xml_node node) {
        ownRun(node, p.append_child((prefixOf(p) + "r").c_str()));
    }

    static void prependInRuns(pugi::xml_node p, const std::vector<pugi::xml_node>& nodes) {
        pugi::xml_node after = childNamed(p, "pPr");
        const std::string name = prefixOf(p) + "r";
        for (pugi::xml_node node : nodes) {
            pugi::xml_node run =
                after ? p.insert_child_after(name.c_str(), after) : p.prepend_child(name.c_str());
            after = ownRun(node, run);
        }
    }

    static pugi::xml_node previousElement(pugi::xml_node node) {
        pugi::xml_node previous = node.previous_sibling();
        while (previous && previous.type() != pugi::node_element)
            previous = previous.previous_sibling();
        return previous;
    }

    // Only a sibling paragraph can take the break: a table cell may not hold one, and a
    // paragraph inside a content control is beyond what a removal should restructure.
    static bool sectionBreakCanMove(pugi::xml_node p) {
        return !childNamed(childNamed(p, "pPr"), "sectPr") || hasLocalName(previousElement(p), "p");
    }

    // The paragraph before takes over the section break of a removed paragraph that ended a
    // section, unless it ends a section itself.
    static void moveSectionProperties(pugi::xml_node p) {
        pugi::xml_node sectPr = childNamed(childNamed(p, "pPr"), "sectPr");
        pugi::xml_node previous = previousElement(p);
        if (!sectPr || !hasLocalName(previous, "p") ||
            childNamed(childNamed(previous, "pPr"), "sectPr"))
            return;
        placeSectionProperties(ensurePPr(previous), sectPr);
    }

    // Joins the last paragraph's content to the first, which keeps its properties and takes
    // the section break of the last.
    void mergeInto(int first, int last) {
        pugi::xml_node target = d_.paragraphSlots[first].node;
        pugi::xml_node source = d_.paragraphSlots[last].node;
        recordParagraphMark(d_.removals, first, textLength(first), last, source);
        moveContent(target, source);
        pugi::xml_node sourceSectPr = childNamed(childNamed(source, "pPr"), "sectPr");
        if (pugi::xml_node pPr = childNamed(target, "pPr")) {
            if (pugi::xml_node own = childNamed(pPr, "sectPr"))
                pPr.remove_child(own);
        }
        if (sourceSectPr)
            placeSectionProperties(ensurePPr(target), sourceSectPr);
        pugi::xml_node parent = source.parent();
        parent.remove_child(source);
        removeEmptyBlockContainers(parent);
        forget(last);
        d_.remap(first);
    }

    static void moveContent(pugi::xml_node target, pugi::xml_node source) {
        for (pugi::xml_node child = source.first_child(); child;) {
            pugi::xml_node next = child.next_sibling();
            if (!hasLocalName(child, "pPr"))
                target.append_move(child);
            child = next;
        }
    }

    Document::State& d_;
    std::map<int, Position> starts_;
    std::vector<Edit> edits_;
};

} // namespace

void Document::State::erase(Span span) {
    const UseBoundNamespaces use(rootNamespaces);
    Eraser(*this).erase(span);
}

void Document::State::eraseInParagraph(int slot, const std::vector<Span>& spans,
                                       const std::vector<int>& turns) {
    const UseBoundNamespaces use(rootNamespaces);
    Eraser(*this).eraseInParagraph(slot, spans, turns);
}

// ---------------------------------------------------------------- insertion

void Document::State::insertText(Position position, const QString& text) {
    if (text.isEmpty())
        return;
    removals.textInserted = removals.textInserted || !removals.entries.empty();
    ownXml();
    const UseBoundNamespaces use(rootNamespaces);
    if (text.contains(u'\r') || text.contains(u'\a'))
        throw automation::Error(automation::errors::InvalidProcedureCall,
                                QStringLiteral("Inserting paragraph marks is not supported."));
    const int slot = slotAt(position);
    const int offset = position - slotStart(slot);
    const ParagraphText mapped = mapSlot(slot);
    pugi::xml_document scratch;
    pugi::xml_node content =
        scratch.append_child((prefixOf(paragraphSlots[slot].node) + "r").c_str());
    appendRunContent(content, text);

    const Piece* before = nullptr;
    const Piece* after = nullptr;
    for (const Piece& piece : mapped.pieces) {
        if (piece.start < offset)
            before = &piece;
        else if (!after)
            after = &piece;
    }
    pugi::xml_node anchor;
    if (before && hasLocalName(before->node.parent(), "r")) {
        anchor = before->node;
        const int inside = offset - before->start;
        if (before->isText() && inside < before->length) {
            // Split the text element so the new content sits between its halves.
            const QString whole = nodeText(anchor);
            setNodeText(anchor, whole.left(inside));
            pugi::xml_node rest = anchor.parent().insert_copy_after(anchor, anchor);
            setNodeText(rest, whole.mid(inside));
        }
        for (pugi::xml_node child : content.children())
            anchor = anchor.parent().insert_copy_after(child, anchor);
    } else if (after && hasLocalName(after->node.parent(), "r")) {
        for (pugi::xml_node child : content.children())
            after->node.parent().insert_copy_before(child, after->node);
    } else {
        pugi::xml_node p = paragraphSlots[slot].node;
        pugi::xml_node run = p.append_child((prefixOf(p) + "r").c_str());
        for (pugi::xml_node child : content.children())
            run.append_copy(child);
    }
    remap(slot);
    applyToLiveSpans({{position, position, static_cast<Position>(text.size())}});
    markChanged();
}

} // namespace wordproc
