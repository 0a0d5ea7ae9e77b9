#pragma once

#include "numbering.h"
#include "ooxml_reading.h"
#include "pictures.h"
#include "style_sheet.h"
#include "wordproc/model/document.h"

#include <QTextCursor>
#include <QTextDocument>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace wordproc::window {

// A stretch of the rendered page, in the cursor positions of one of its slices (see
// PageSlices): the first slice unless told.
struct PageStretch {
    int start = 0;
    int end = 0;
    int slice = 0;
    int number = 0;        // of a removal of ours (removalList's); 0 for another's deletion
    bool restored = false; // a removal put back, shown as text
};

struct RenderOptions {
    // Draws what was removed from the document in place, struck through in red, and what was
    // restored of it underlined in green.
    bool showRemovals = false;
    // The removals put back (by number) of the document shown with its removals.
    std::set<int> restored = {};
};

// Builds a read-only page of a document: paragraph styles, bold, italic, underline, size,
// colour, spacing, indentation, lists, tables and inline pictures, from the main part's XML
// and the package's styles, numbering and images, laid out at the section's page width and
// margins on the page's colour. Field codes, text boxes and floating drawings are left out,
// as in the text; tracked deletions are left out unless they are to be shown.
class DocumentRenderer {
public:
    // Tables nested deeper than this, or beyond this many cells in all, are shown as plain
    // paragraphs: laying out nested tables costs twice as much at every level, and a few
    // bytes of XML can ask for millions of cells. Real documents stay far below both.
    static constexpr int maxTableDepth = 8;
    static constexpr qint64 maxTableCells = 100000;

    // The page of the document at once; a document without a body renders its plain text.
    // With showRemovals, `removals` (when given) receives the stretch of every removal shown.
    // `tablesFlattened` (when given) tells whether a table was shown as plain paragraphs.
    static std::unique_ptr<QTextDocument> render(const wordproc::Document& document,
                                                 const RenderOptions& options = {},
                                                 std::vector<PageStretch>* removals = nullptr,
                                                 bool* tablesFlattened = nullptr);

    // What one rendering of a stretch of the body gave.
    struct Rendered {
        std::unique_ptr<QTextDocument> page;
        std::vector<PageStretch> removals; // while deletions are shown
        bool tablesFlattened = false;
    };

    // Items of numbered lists by numbering instance and level.
    using ListItems = std::map<std::pair<int, int>, int>;

    // Reads the package's styles, numbering and pictures once for every stretch rendered.
    DocumentRenderer(const Package& package, const RenderOptions& options);
    // The body's blocks from `first` up to `end` (exclusive; a null node: to the body's end)
    // on a page of their own, `geometry`'s width and side margins, its top margin when
    // `top`, its bottom margin when `bottom`. Each stretch is rendered alone: tables are
    // bounded within it, and lists numbered from the items of each that went before it
    // (`itemsBefore`, as countListItems counts them).
    Rendered renderBlocks(const pugi::xml_node& first, const pugi::xml_node& end,
                          const PageGeometry& geometry, bool top, bool bottom,
                          const ListItems& itemsBefore = {});
    // Adds the items of numbered lists among the blocks from `first` up to `end` to `items`,
    // without rendering them.
    void countListItems(const pugi::xml_node& first, const pugi::xml_node& end,
                        ListItems& items) const;
    // Whether the package has numbered lists at all: else there is nothing to count.
    bool numbersLists() const { return numbering_.hasNumberedLevels(); }

private:
    // Where the next paragraph goes: a fresh place reuses its empty block.
    struct Place {
        QTextCursor cursor;
        bool fresh = true;
    };

    void renderBlock(const pugi::xml_node& node, Place& place);
    void renderContainer(const pugi::xml_node& container, Place& place);
    void renderParagraph(const pugi::xml_node& paragraph, Place& place);
    void renderInline(const pugi::xml_node& container, QTextCursor& cursor,
                      const QTextCharFormat& paragraphFormat);
    void renderRun(const pugi::xml_node& run, QTextCursor& cursor,
                   const QTextCharFormat& paragraphFormat);
    void renderDeleted(const pugi::xml_node& container, QTextCursor& cursor,
                       const QTextCharFormat& paragraphFormat);
    void insertPicture(const InlinePicture& picture, QTextCursor& cursor,
                       const QTextCharFormat& format);
    void renderTable(const pugi::xml_node& table, Place& place);
    void renderTableAsParagraphs(const std::vector<pugi::xml_node>& rows, Place& place);
    // The list a paragraph belongs to, and its format; nullopt when none.
    struct ListItem {
        std::pair<int, int> key; // numbering instance and level
        QTextListFormat format;
    };
    std::optional<ListItem> listItemOf(const pugi::xml_node& paragraph) const;
    void countBlock(const pugi::xml_node& node, ListItems& items) const;
    void joinList(const std::optional<ListItem>& item, QTextCursor& cursor);
    void numberByHand(const QTextListFormat& list, int number, QTextCursor& cursor);
    bool insideFieldCode() const;
    void noteRemoval(int start, int end, int number, bool restored);

    StyleSheet styles_;
    Numbering numbering_;
    PictureImages pictures_;
    bool showDeletions_ = false;
    // The stretch being rendered.
    QTextDocument* page_ = nullptr;
    // Lists by numbering instance and level, so numbering goes on across the document.
    std::map<std::pair<int, int>, QTextList*> lists_;
    // Numbered lists that began before the stretch, by the items they have had so far: their
    // items here are numbered by hand, as a list of the stretch would count from 1.
    ListItems itemsBefore_;
    // The hand-written number of the paragraph being rendered: where it starts and ends.
    int numberStart_ = -1;
    int numberEnd_ = -1;
    // One entry per open field: whether its code part is still running.
    std::vector<bool> fieldCodes_;
    int pictureCount_ = 0;
    bool insideDeletion_ = false;
    std::vector<PageStretch> removals_;
    int tableDepth_ = 0;
    qint64 cellsLeft_ = maxTableCells;
    bool tablesFlattened_ = false;
};

} // namespace wordproc::window
