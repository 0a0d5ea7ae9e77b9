// The paragraph slots over the main story's XML: read from the body, kept in step with its
// edits, and the positions where each slot stands.

#include "document_state.h"
#include "wordproc/package/open_error.h"
#include "wordproc/package/xml_names.h"

#include <algorithm>
#include <unordered_map>

namespace wordproc {

pugi::xml_node Document::State::body() const {
    return childNamed(xml->document_element(), "body");
}

// Copies the XML only when another holder shares it, so edits that follow touch this state alone;
// a sole owner keeps its tree and its slots stay as they are.
void Document::State::ownXml() {
    if (xml.use_count() <= 1)
        return;
    auto own = std::make_shared<pugi::xml_document>();
    own->reset(*xml);
    // The clone has the shape of the original: walking both in step meets each paragraph's
    // twin where the original meets the paragraph.
    std::unordered_map<pugi::xml_node_struct*, Slot*> slotsByNode;
    // Slots without a node are left out, so none of them is pointed into the clone.
    for (Slot& slot : paragraphSlots)
        if (slot.node)
            slotsByNode.emplace(slot.node.internal_object(), &slot);
    // A pre-order walk of both trees in step: go down to the first child, else climb until a
    // sibling exists and move to it; the walk ends when the climb passes the document node.
    for (pugi::xml_node from = xml->first_child(), to = own->first_child(); from;) {
        if (const auto found = slotsByNode.find(from.internal_object()); found != slotsByNode.end())
            found->second->node = to;
        if (from.first_child()) {
            from = from.first_child();
            to = to.first_child();
            continue;
        }
        while (from && !from.next_sibling()) {
            from = from.parent();
            to = to.parent();
        }
        if (from) {
            from = from.next_sibling();
            to = to.next_sibling();
        }
    }
    // Bound to the clone's root element, taking over the bindings already known, so names resolve
    // as they did on the original.
    rootNamespaces = BoundNamespaces(own->document_element(), rootNamespaces);
    xml = std::move(own);
}

namespace {

// Body children that hold story content; range marks, imported chunks and the section
// properties after the last of them do not.
bool holdsStoryContent(pugi::xml_node node) {
    return hasLocalName(node, "p") || hasLocalName(node, "tbl") || hasLocalName(node, "sdt") ||
           hasLocalName(node, "customXml");
}

// Skips trailing children such as sectPr; empty when the body holds no story block at all.
pugi::xml_node lastStoryBlock(pugi::xml_node body) {
    pugi::xml_node block = body.last_child();
    while (block && !holdsStoryContent(block))
        block = block.previous_sibling();
    return block;
}

} // namespace

void Document::State::rebuild(bool opening) {
    rebuild(KnownParagraphs{}, opening);
}

// With `known` whose count matches the collected paragraphs, slot texts and field states come from
// `known.at` rather than from mapping the XML again.
void Document::State::rebuild(const KnownParagraphs& known, bool opening) {
    // Slots are numbered anew, and the content is now what later removals are measured from.
    removals.clear();
    rootNamespaces = known.namespaces ? BoundNamespaces(xml->document_element(), *known.namespaces)
                                      : BoundNamespaces(xml->document_element());
    const UseBoundNamespaces use(rootNamespaces);
    pugi::xml_node bodyNode = body();
    pugi::xml_node lastBlock = lastStoryBlock(bodyNode);
    // Adding the paragraph changes the tree, so the XML is first made this state's own; the body
    // and last block are then looked up again in it.
    if (!lastBlock || !hasLocalName(lastBlock, "p")) {
        // A story always ends with a body paragraph, as the word processor's does.
        paragraphSlots.clear(); // read anew below, and not to be carried into a clone
        ownXml();
        bodyNode = body();
        lastBlock = lastStoryBlock(bodyNode);
        // The new paragraph takes the body's prefix, so it lands in the body's namespace.
        const std::string name = prefixOf(bodyNode) + "p";
        // Without any story block it is put first, ahead of the section properties.
        if (lastBlock)
            bodyNode.insert_child_after(name.c_str(), lastBlock);
        else
            bodyNode.prepend_child(name.c_str());
        mainPartChanged = true;
    }
    const std::vector<StoryParagraph> paragraphs = collectParagraphs(bodyNode);
    // The paragraph limit is checked only while opening; later rebuilds accept any count.
    if (opening && paragraphs.size() > static_cast<std::size_t>(maxParagraphs))
        throw openError(name, QStringLiteral("it has more than %1 paragraphs, more than any real "
                                             "document")
                                  .arg(maxParagraphs));
    const bool isKnown = known.at && known.count == paragraphs.size();
    paragraphSlots.clear();
    paragraphSlots.reserve(paragraphs.size());
    frameSlots.clear();
    frameGroups.reset();
    std::vector<int> lengths;
    lengths.reserve(paragraphs.size());
    FieldState field;
    for (const StoryParagraph& paragraph : paragraphs) {
        // Each slot keeps the field state at its start; the state at its end starts the next
        // paragraph, so a field running over several paragraphs is tracked across them.
        if (isKnown) {
            auto [text, fieldIn] = known.at(paragraphSlots.size());
            paragraphSlots.push_back(
                {paragraph.node, std::move(text), fieldIn, paragraph.cellEnd, paragraph.inTable});
        } else {
            ParagraphText mapped = mapParagraph(paragraph.node, field, paragraph.cellEnd);
            paragraphSlots.push_back({paragraph.node, std::move(mapped.text), field,
                                      paragraph.cellEnd, paragraph.inTable});
            field = mapped.fieldOut;
        }
        lengths.push_back(static_cast<int>(paragraphSlots.back().text.size()));
        // The slot just pushed, at index size minus one, is recorded when its paragraph properties
        // hold a frame.
        if (childNamed(childNamed(paragraph.node, "pPr"), "framePr"))
            frameSlots.insert(static_cast<int>(paragraphSlots.size()) - 1);
    }
    index.reset(std::move(lengths));
}

// Slots, index and frame set are copied as they stand, so the slots keep the nodes they had in the
// source.
void Document::State::takeParagraphsOf(const State& source) {
    removals.clear();
    rootNamespaces = BoundNamespaces(xml->document_element(), source.rootNamespaces);
    paragraphSlots = source.paragraphSlots;
    index = source.index;
    frameSlots = source.frameSlots;
    frameGroups.reset();
}

// Maps from the slot's stored starting field state, so one paragraph can be mapped again without
// walking those before it.
ParagraphText Document::State::mapSlot(int slot) const {
    const UseBoundNamespaces use(rootNamespaces);
    return mapParagraph(paragraphSlots[slot].node, paragraphSlots[slot].fieldIn,
                        paragraphSlots[slot].cellEnd);
}

// Keeps the index length equal to the slot's new text length, so positions after the slot shift
// with it.
void Document::State::remap(int slot) {
    paragraphSlots[slot].text = mapSlot(slot).text;
    index.setLength(slot, static_cast<int>(paragraphSlots[slot].text.size()));
}

Position Document::State::clamp(Position position) const {
    return std::clamp(position, Position(0), storyLength());
}

// The end is never before the start: a span from 10 to 4 becomes an empty span at 10.
Span Document::State::clamp(Span span) const {
    const Position start = clamp(span.start);
    return {start, std::max(start, clamp(span.end))};
}

int Document::State::slotAt(Position position) const {
    // A position at or past the end maps to the last character, so the story's end belongs to the
    // last slot.
    return index.slotAt(std::min(clamp(position), storyLength() - 1));
}

Span Document::State::slotSpan(int slot) const {
    const Position start = slotStart(slot);
    return {start, start + index.length(slot)};
}

// Frame groups are dropped, since the edit may have changed which frames sit together.
void Document::State::markChanged() {
    saved = false;
    mainPartChanged = true;
    ++changes;
    frameGroups.reset();
}

} // namespace wordproc
