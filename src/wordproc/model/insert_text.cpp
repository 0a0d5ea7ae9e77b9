// Inserting plain text into a paragraph, formatted as the character before it.

#include "automation/error.h"
#include "document_state.h"
#include "wordproc/package/xml_names.h"

namespace wordproc {

// Builds the new text as the children of a scratch run, then copies those children next to the
// nearest piece that sits in a run, so they take that run's formatting.
void Document::State::insertText(Position position, const QString& text) {
    if (text.isEmpty())
        return;
    // Once removals are pending, any insertion sets this flag, and it stays set.
    removals.textInserted = removals.textInserted || !removals.entries.empty();
    ownXml();
    const UseBoundNamespaces use(rootNamespaces);
    // Such text would need new paragraphs, so it is refused before any node of the paragraph is
    // touched.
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
    // before ends as the last piece starting before the offset, and after as the first piece at or
    // past it. Pieces starting at 0, 3 and 5 with offset 4 give before = 3 and after = 5.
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
        // A split happens only when the offset falls strictly inside the text. "Hello" at 0 with
        // offset 2 leaves "He" and a copy holding "llo".
        if (before->isText() && inside < before->length) {
            // Split the text element so the new content sits between its halves.
            const QString whole = nodeText(anchor);
            setNodeText(anchor, whole.left(inside));
            pugi::xml_node rest = anchor.parent().insert_copy_after(anchor, anchor);
            setNodeText(rest, whole.mid(inside));
        }
        // Advancing the anchor keeps the inserted children in their order after the split point.
        for (pugi::xml_node child : content.children())
            anchor = anchor.parent().insert_copy_after(child, anchor);
    } else if (after && hasLocalName(after->node.parent(), "r")) {
        for (pugi::xml_node child : content.children())
            after->node.parent().insert_copy_before(child, after->node);
    } else {
        // When neither neighbour lies in a run, a new run without properties is appended at the
        // paragraph's end.
        pugi::xml_node p = paragraphSlots[slot].node;
        pugi::xml_node run = p.append_child((prefixOf(p) + "r").c_str());
        for (pugi::xml_node child : content.children())
            run.append_copy(child);
    }
    remap(slot);
    // The edit removes nothing and inserts text.size() characters. Inserting 3 at 5 leaves a span
    // starting at 5 in place and moves an end of 8 to 11, while a span ending at 5 keeps that end.
    applyToLiveSpans({{position, position, static_cast<Position>(text.size())}});
    markChanged();
}

} // namespace wordproc
