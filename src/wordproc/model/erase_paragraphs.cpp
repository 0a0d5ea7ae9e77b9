// Erasing whole paragraphs: a paragraph goes with its element, handing its section break to
// the paragraph before and its ranges and fields to its neighbours, or, when it must stay, is
// emptied; and two paragraphs merge when the mark between them goes.

#include "empty_containers.h"
#include "eraser.h"
#include "sibling_elements.h"
#include "wordproc/package/xml_names.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace wordproc {

namespace {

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

pugi::xml_node ensurePPr(pugi::xml_node p) {
    if (pugi::xml_node pPr = childNamed(p, "pPr"))
        return pPr;
    return p.prepend_child((prefixOf(p) + "pPr").c_str());
}

// Only a sibling paragraph can take the break: a table cell may not hold one, and a
// paragraph inside a content control is beyond what a removal should restructure.
bool sectionBreakCanMove(pugi::xml_node p) {
    return !childNamed(childNamed(p, "pPr"), "sectPr") || hasLocalName(previousElement(p), "p");
}

// The paragraph before takes over the section break of a removed paragraph that ended a
// section, unless it ends a section itself.
void moveSectionProperties(pugi::xml_node p) {
    pugi::xml_node sectPr = childNamed(childNamed(p, "pPr"), "sectPr");
    pugi::xml_node previous = previousElement(p);
    if (!sectPr || !hasLocalName(previous, "p") ||
        childNamed(childNamed(previous, "pPr"), "sectPr"))
        return;
    placeSectionProperties(ensurePPr(previous), sectPr);
}

void moveContent(pugi::xml_node target, pugi::xml_node source) {
    for (pugi::xml_node child = source.first_child(); child;) {
        pugi::xml_node next = child.next_sibling();
        if (!hasLocalName(child, "pPr"))
            target.append_move(child);
        child = next;
    }
}

} // namespace

bool Eraser::keepsParagraph(int slot) const {
    return d_.paragraphSlots[slot].cellEnd || holdsTrackedContent(d_.paragraphSlots[slot].node);
}

void Eraser::removeParagraph(int slot, int recordedLength) {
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

void Eraser::forget(int slot) {
    d_.paragraphSlots[slot].node = {};
    d_.paragraphSlots[slot].text.clear();
    d_.index.remove(slot);
    d_.frameSlots.erase(slot);
}

void Eraser::mergeInto(int first, int last) {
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

} // namespace wordproc
