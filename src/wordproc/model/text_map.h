#pragma once

// The text of a paragraph as the word processor shows it, and where each character lives in
// the XML. Written once here so reading, deleting and finding agree on every rule.

#include "wordproc/package/xml_names.h"

#include <QString>
#include <cstdint>
#include <pugixml.hpp>
#include <vector>

namespace wordproc {

// Which nested fields are showing their code (hidden) rather than their result. Fields can
// span paragraphs, so each paragraph records the state it starts in.
struct FieldState {
    std::uint8_t depth = 0;
    std::uint32_t codeMask = 0; // bit d: level d is between begin and separate
    bool hidden() const { return codeMask != 0; }
};

// Characters that come from one element: a w:t gives many, every other element one.
struct Piece {
    pugi::xml_node node;
    int start = 0;  // offset in the paragraph's text
    int length = 0; // UTF-16 code units
    bool isText() const;
};

struct ParagraphText {
    QString text; // mark included
    std::vector<Piece> pieces;
    FieldState fieldOut;
};

// Maps a paragraph that starts in `fieldIn`; cellEnd adds the cell mark after CR.
ParagraphText mapParagraph(pugi::xml_node paragraph, FieldState fieldIn, bool cellEnd);

// A paragraph of the main story in document order.
struct StoryParagraph {
    pugi::xml_node node;
    bool cellEnd = false; // last paragraph of a table cell
    bool inTable = false;
};

// Every paragraph of the body, tables and content controls included, text boxes excluded.
std::vector<StoryParagraph> collectParagraphs(pugi::xml_node body);

// Containers whose content reads as if they were not there (hyperlinks, content controls,
// tracked insertions ...).
bool isTransparentInline(pugi::xml_node node);
// The table cell holding the node; empty outside tables.
pugi::xml_node nearestCell(pugi::xml_node node);

// Which characters of a text become elements of their own.
enum class RunElements {
    All,          // every character that stands for one (tab, breaks, hyphens)
    TabsAndPages, // tabs and page breaks only: a text file's other controls are its text
};

// Appends the elements that show the text in a run: w:t for characters, w:tab, w:br and
// hyphen elements for the characters that stand for them.
void appendRunContent(pugi::xml_node run, QStringView text,
                      RunElements elements = RunElements::All);

// UTF-8 text of an XML node as QString, and back.
QString nodeText(pugi::xml_node node);
void setNodeText(pugi::xml_node node, QStringView text);

} // namespace wordproc
