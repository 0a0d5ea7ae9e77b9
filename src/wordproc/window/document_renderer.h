#pragma once

#include "numbering.h"
#include "style_sheet.h"
#include "wordproc/model/document.h"

#include <QTextCursor>
#include <QTextDocument>
#include <map>
#include <memory>
#include <vector>

namespace wordproc::window {

// Builds a read-only page of a document: paragraph styles, bold, italic, underline, size,
// colour, lists and tables, from the main part's XML and the package's styles and numbering.
// Field codes, deleted text, text boxes and pictures are left out, as in the text.
class DocumentRenderer {
public:
    // Tables nested deeper than this, or beyond this many cells in all, are shown as plain
    // paragraphs: laying out nested tables costs twice as much at every level, and a few
    // bytes of XML can ask for millions of cells. Real documents stay far below both.
    static constexpr int maxTableDepth = 8;
    static constexpr qint64 maxTableCells = 100000;

    // The page of the document; a document without a body renders its plain text. When
    // `tablesFlattened` is given, it tells whether a table was shown as plain paragraphs.
    static std::unique_ptr<QTextDocument> render(const wordproc::Document& document,
                                                 bool* tablesFlattened = nullptr);

    DocumentRenderer(const Package& package, QTextDocument& page);
    void renderBody(const pugi::xml_node& body);

private:
    // Where the next paragraph goes: a fresh place reuses its empty block.
    struct Place {
        QTextCursor cursor;
        bool fresh = true;
    };

    void renderBlocks(const pugi::xml_node& container, Place& place);
    void renderParagraph(const pugi::xml_node& paragraph, Place& place);
    void renderInline(const pugi::xml_node& container, QTextCursor& cursor,
                      const QTextCharFormat& paragraphFormat);
    void renderRun(const pugi::xml_node& run, QTextCursor& cursor,
                   const QTextCharFormat& paragraphFormat);
    void renderTable(const pugi::xml_node& table, Place& place);
    void renderTableAsParagraphs(const std::vector<pugi::xml_node>& rows, Place& place);
    void joinList(const pugi::xml_node& numberingProperties, QTextCursor& cursor);
    bool insideFieldCode() const;

    StyleSheet styles_;
    Numbering numbering_;
    QTextDocument& page_;
    // Lists by numbering instance and level, so numbering goes on across the document.
    std::map<std::pair<int, int>, QTextList*> lists_;
    // One entry per open field: whether its code part is still running.
    std::vector<bool> fieldCodes_;
    int tableDepth_ = 0;
    qint64 cellsLeft_ = maxTableCells;
    bool tablesFlattened_ = false;
};

} // namespace wordproc::window
