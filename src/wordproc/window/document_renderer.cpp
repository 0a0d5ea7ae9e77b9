/*
 * Turns a document's main XML into a read-only QTextDocument page. render picks the document to
 * show, with its removals tracked when they are to be shown, reads its page geometry and passes
 * the body to a DocumentRenderer. renderBlocks resets all per-stretch state, then walks sibling
 * blocks and dispatches paragraphs, tables and transparent containers. Paragraphs flow through
 * renderInline and renderRun, which share a stack of open fields and a flag for being inside a
 * deletion; list items either join a QTextList or are numbered by hand from earlier counts, and
 * removal stretches are merged in noteRemoval. countListItems walks the same structure without
 * rendering, so that a later stretch can go on numbering.
 */
#include "document_renderer.h"

#include "ooxml_reading.h"
#include "wordproc/model/removal_item.h"
#include "wordproc/package/xml_names.h"

#include <QFontMetricsF>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <algorithm>
#include <cstring>

namespace wordproc::window {

namespace {

// Containers whose content belongs to the text around them.
bool isTransparent(const pugi::xml_node& node) {
    // Used at block level (renderBlock, countBlock) and inside paragraphs (renderInline), so this
    // one list decides what is descended into in both places.
    for (const char* name : {"hyperlink", "ins", "moveTo", "smartTag", "customXml", "sdtContent",
                             "fldSimple", "sdt", "dir", "bdo"})
        if (hasLocalName(node, name))
            return true;
    return false;
}

// The word processor's own column limit; it also keeps a hostile span from building a huge table.
constexpr int maxColumns = 63;
// As in the text: deeper begins are ignored, so unmatched ones cannot make each run's check
// cost their number.
constexpr std::size_t maxFieldDepth = 32;

int spanOf(const pugi::xml_node& cell) {
    // A missing or unparsable gridSpan reads as 0 and is clamped to 1; a gridSpan of 1000 becomes
    // 63.
    const qlonglong span = childValue(childNamed(cell, "tcPr"), "gridSpan").toLongLong();
    return int(std::clamp<qlonglong>(span, 1, maxColumns));
}

int columnCount(const pugi::xml_node& table) {
    // Starts at 1, so a table whose rows hold no cells still gets one column.
    int columns = 1;
    for (const auto& row : table.children()) {
        if (!hasLocalName(row, "tr"))
            continue;
        int width = 0;
        for (const auto& cell : row.children())
            if (hasLocalName(cell, "tc"))
                width = std::min(width + spanOf(cell), maxColumns);
        columns = std::max(columns, width);
    }
    return columns;
}

QTextCharFormat deletionFormat(QTextCharFormat format) {
    format.setFontStrikeOut(true);
    format.setForeground(QColor(Qt::red));
    return format;
}

QTextCharFormat restoredFormat(QTextCharFormat format) {
    format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    format.setUnderlineColor(QColor(0, 128, 0));
    format.setBackground(QColor(220, 245, 220));
    return format;
}

// pugixml's as_int gives 0 for a missing attribute, so 0 means "not restored" and callers test the
// result as a boolean.
int restoredNumber(const pugi::xml_node& node) {
    return node.attribute(restoredRemovalAttribute).as_int();
}

// An empty page of the geometry's width and colour, with its side margins, and its top and
// bottom ones when asked for.
std::unique_ptr<QTextDocument> blankPage(const PageGeometry& geometry, bool top, bool bottom) {
    auto page = std::make_unique<QTextDocument>();
    QTextFrameFormat frame = page->rootFrame()->frameFormat();
    frame.setLeftMargin(geometry.margins.left());
    frame.setTopMargin(top ? geometry.margins.top() : 0);
    frame.setRightMargin(geometry.margins.right());
    frame.setBottomMargin(bottom ? geometry.margins.bottom() : 0);
    frame.setBackground(geometry.colour);
    page->rootFrame()->setFrameFormat(frame);
    page->setTextWidth(geometry.width);
    return page;
}

void renderPlainText(const wordproc::Document& document, QTextDocument& page) {
    QString text = document.text(document.content());
    // Drops the final paragraph mark so the page does not end in an empty paragraph. The remaining
    // '\r' marks become newlines, which setPlainText splits into blocks.
    if (text.endsWith(u'\r'))
        text.chop(1);
    page.setPlainText(text.replace(u'\r', u'\n'));
}

} // namespace

std::unique_ptr<QTextDocument> DocumentRenderer::render(const wordproc::Document& document,
                                                        const RenderOptions& options,
                                                        std::vector<PageStretch>* removals,
                                                        bool* tablesFlattened) {
    std::shared_ptr<wordproc::Document> tracked;
    // A tracked copy is made only when removals are to be shown and there are any. The shared_ptr
    // keeps that copy alive until the page is built from it.
    if (options.showRemovals && document.hasRemovals())
        tracked = document.withRemovalsTracked(QStringLiteral("Vandrel"));
    const wordproc::Document& shown = tracked ? *tracked : document;
    const PageGeometry geometry = pageGeometry(shown.mainXml());
    const auto body = childNamed(shown.mainXml().document_element(), "body");
    Rendered rendered;
    // Without a body there are no blocks to walk, so the page gets the document's plain text on a
    // page with all four margins.
    if (body) {
        rendered = DocumentRenderer(shown.package(), options)
                       .renderBlocks(body.first_child(), {}, geometry, true, true);
    } else {
        rendered.page = blankPage(geometry, true, true);
        renderPlainText(shown, *rendered.page);
    }
    // Both outputs are optional; the moved-from rendered result is discarded afterwards.
    if (removals)
        *removals = std::move(rendered.removals);
    if (tablesFlattened)
        *tablesFlattened = rendered.tablesFlattened;
    return std::move(rendered.page);
}

DocumentRenderer::DocumentRenderer(const Package& package, const RenderOptions& options)
    : styles_(StyleSheet::fromPackage(package)), numbering_(Numbering::fromPackage(package)),
      pictures_(package), showDeletions_(options.showRemovals) {}

DocumentRenderer::Rendered DocumentRenderer::renderBlocks(const pugi::xml_node& first,
                                                          const pugi::xml_node& end,
                                                          const PageGeometry& geometry, bool top,
                                                          bool bottom,
                                                          const ListItems& itemsBefore) {
    Rendered rendered;
    rendered.page = blankPage(geometry, top, bottom);
    // page_ is valid only during this call: noteRemoval and insertPicture rely on it, and it is
    // cleared before returning.
    page_ = rendered.page.get();
    lists_.clear();
    itemsBefore_.clear();
    // Zero counts are dropped, so a list with no earlier items is built as a real QTextList rather
    // than numbered by hand.
    for (const auto& [list, items] : itemsBefore)
        if (items > 0)
            itemsBefore_.emplace(list, items);
    fieldCodes_.clear();
    removals_.clear();
    tableDepth_ = 0;
    // The cell budget, depth and flattening flag restart for every stretch, so each stretch is
    // bounded on its own.
    cellsLeft_ = maxTableCells;
    tablesFlattened_ = false;
    // The first paragraph reuses the empty block that every new QTextDocument starts with.
    Place place{QTextCursor(page_), true};
    for (auto node = first; node && node != end; node = node.next_sibling())
        renderBlock(node, place);
    rendered.removals = std::move(removals_);
    rendered.tablesFlattened = tablesFlattened_;
    page_ = nullptr;
    return rendered;
}

void DocumentRenderer::countListItems(const pugi::xml_node& first, const pugi::xml_node& end,
                                      ListItems& items) const {
    for (auto node = first; node && node != end; node = node.next_sibling())
        countBlock(node, items);
}

// Goes where renderBlock goes: into tables' cells up to the column limit, and through
// transparent containers.
void DocumentRenderer::countBlock(const pugi::xml_node& node, ListItems& items) const {
    if (hasLocalName(node, "p")) {
        // Only numbered formats advance the count, so bullet items add nothing to `items`.
        if (const auto item = listItemOf(node); item && Numbering::isNumbered(item->format))
            ++items[item->key];
    } else if (hasLocalName(node, "tbl")) {
        for (const auto& row : node.children()) {
            if (!hasLocalName(row, "tr"))
                continue;
            int column = 0;
            for (const auto& cell : row.children()) {
                // Cells past the column limit are skipped, as renderTable skips cells beyond its
                // grid, so their lists are not counted either.
                if (!hasLocalName(cell, "tc") || column >= maxColumns)
                    continue;
                for (const auto& inside : cell.children())
                    countBlock(inside, items);
                column += spanOf(cell);
            }
        }
    } else if (isTransparent(node)) {
        for (const auto& inside : node.children())
            countBlock(inside, items);
    }
}

void DocumentRenderer::renderBlock(const pugi::xml_node& node, Place& place) {
    if (hasLocalName(node, "p"))
        renderParagraph(node, place);
    else if (hasLocalName(node, "tbl"))
        renderTable(node, place);
    else if (isTransparent(node))
        renderContainer(node, place);
}

void DocumentRenderer::renderContainer(const pugi::xml_node& container, Place& place) {
    for (const auto& node : container.children())
        renderBlock(node, place);
}

void DocumentRenderer::renderParagraph(const pugi::xml_node& paragraph, Place& place) {
    const auto properties = childNamed(paragraph, "pPr");
    const QString styleId = childValue(properties, "pStyle");
    QTextBlockFormat blockFormat = styles_.blockFormat(styleId);
    applyParagraphProperties(properties, blockFormat);
    const QTextCharFormat charFormat = styles_.paragraphCharFormat(styleId);
    // A fresh place already holds an empty block: at the page's start, a cell's start, or after a
    // table. Inserting another block there would leave a stray empty paragraph.
    if (place.fresh) {
        place.cursor.setBlockFormat(blockFormat);
        place.cursor.setBlockCharFormat(charFormat);
    } else {
        place.cursor.insertBlock(blockFormat, charFormat);
    }
    place.fresh = false;
    // Cleared for each paragraph, so noteRemoval only bridges across a number written at the start
    // of this paragraph.
    numberStart_ = numberEnd_ = -1;
    // Called after the block format is set, so the list's indent or the hand-written number
    // applies to this paragraph's block.
    joinList(listItemOf(paragraph), place.cursor);
    renderInline(paragraph, place.cursor, charFormat);
    if (!showDeletions_)
        return;
    // A removed paragraph mark shows as a struck pilcrow, a restored one as an underlined
    // pilcrow, so that even an empty paragraph can be seen and reached.
    const int start = place.cursor.position();
    if (const auto deleted = childNamed(childNamed(properties, "rPr"), "del")) {
        place.cursor.insertText(QStringLiteral("\u00B6"), deletionFormat(charFormat));
        noteRemoval(start, place.cursor.position(),
                    deleted.attribute(removalNumberAttribute).as_int(), false);
    } else if (const int number = restoredNumber(paragraph)) {
        place.cursor.insertText(QStringLiteral("\u00B6"), restoredFormat(charFormat));
        noteRemoval(start, place.cursor.position(), number, true);
    }
}

std::optional<DocumentRenderer::ListItem>
DocumentRenderer::listItemOf(const pugi::xml_node& paragraph) const {
    const auto properties = childNamed(paragraph, "pPr");
    const auto direct = childNamed(properties, "numPr");
    const auto numbering =
        direct ? direct : styles_.numberingProperties(childValue(properties, "pStyle"));
    if (!numbering)
        return std::nullopt;
    const int id = childValue(numbering, "numId").toInt();
    // Levels are clamped to 0..8; an ilvl of 12 reads as level 8.
    const int level = std::clamp(childValue(numbering, "ilvl").toInt(), 0, 8);
    const auto format = numbering_.listFormat(id, level);
    if (!format)
        return std::nullopt;
    return ListItem{{id, level}, *format};
}

void DocumentRenderer::joinList(const std::optional<ListItem>& item, QTextCursor& cursor) {
    if (!item)
        return;
    // A list already begun before the stretch is continued by hand. For example, with 4 items
    // counted before, the first item here is numbered 5, and the count is kept for the next item.
    if (const auto before = itemsBefore_.find(item->key); before != itemsBefore_.end()) {
        numberByHand(item->format, ++before->second, cursor);
        return;
    }
    // The map entry is taken by reference: the first item of a key stores the list it creates, and
    // later items join that list.
    QTextList*& list = lists_[item->key];
    if (list)
        list->add(cursor.block());
    else
        list = cursor.createList(item->format);
}

// A list of this stretch would count from 1 (Qt's lists have no start value): the number is
// written at the paragraph's start instead, where the list would draw it, a space before
// the text, which starts where a list's item would; in the paragraph mark's format, as a
// list draws it.
void DocumentRenderer::numberByHand(const QTextListFormat& list, int number, QTextCursor& cursor) {
    const QString marker = Numbering::itemText(list, number) + QChar::Nbsp;
    const QTextCharFormat format = cursor.blockCharFormat();
    QTextBlockFormat block = cursor.blockFormat();
    // Hangs the marker left of the text by its own width. With a marker 20 px wide, the text
    // indent drops by 20, so the text starts at the added list indent, where a list item's text
    // would start.
    block.setIndent(block.indent() + list.indent());
    block.setTextIndent(block.textIndent() -
                        QFontMetricsF(format.font()).horizontalAdvance(marker));
    cursor.setBlockFormat(block);
    // Records where the marker lies, so noteRemoval can treat a removal starting right after it as
    // starting at the paragraph's start.
    numberStart_ = cursor.position();
    cursor.insertText(marker, format);
    numberEnd_ = cursor.position();
}

void DocumentRenderer::renderInline(const pugi::xml_node& container, QTextCursor& cursor,
                                    const QTextCharFormat& paragraphFormat) {
    for (const auto& node : container.children()) {
        if (hasLocalName(node, "r"))
            renderRun(node, cursor, paragraphFormat);
        else if (isTransparent(node))
            renderInline(node, cursor, paragraphFormat);
        else if (showDeletions_ && (hasLocalName(node, "del") || hasLocalName(node, "moveFrom")))
            renderDeleted(node, cursor, paragraphFormat);
    }
}

void DocumentRenderer::renderDeleted(const pugi::xml_node& container, QTextCursor& cursor,
                                     const QTextCharFormat& paragraphFormat) {
    // Only the outermost del/moveFrom records a stretch; nested ones are struck through but fall
    // inside it.
    const bool outermost = !insideDeletion_;
    const int start = cursor.position();
    insideDeletion_ = true;
    renderInline(container, cursor, paragraphFormat);
    // Restores the flag as it was on entry: false after the outermost deletion, true inside a
    // nested one.
    insideDeletion_ = !outermost;
    if (outermost)
        noteRemoval(start, cursor.position(), container.attribute(removalNumberAttribute).as_int(),
                    false);
}

void DocumentRenderer::noteRemoval(int start, int end, int number, bool restored) {
    // Stretches that produced no characters are not recorded.
    if (end <= start)
        return;
    // Stretches that meet, or meet across a paragraph's end (and the number written at the
    // next one's start), are one removal to visit.
    const int after = start == numberEnd_ ? numberStart_ : start;
    const auto meets = [&](int end) {
        return end == start ||
               (end + 1 == after && page_->characterAt(end) == QChar::ParagraphSeparator);
    };
    // Only a stretch of the same removal number and kind extends the last one; anything else
    // starts a new stretch.
    if (!removals_.empty() && removals_.back().number == number &&
        removals_.back().restored == restored && meets(removals_.back().end))
        removals_.back().end = end;
    else
        removals_.push_back({start, end, 0, number, restored});
}

void DocumentRenderer::insertPicture(const InlinePicture& picture, QTextCursor& cursor,
                                     const QTextCharFormat& format) {
    // pictureCount_ is not reset between stretches, so resource names stay unique for the whole
    // life of the renderer.
    const QString name = QStringLiteral("vandrel-picture:%1").arg(++pictureCount_);
    page_->addResource(QTextDocument::ImageResource, QUrl(name), pictures_.image(picture));
    QTextImageFormat image;
    image.merge(format);
    image.setName(name);
    image.setWidth(picture.size.width());
    image.setHeight(picture.size.height());
    cursor.insertImage(image);
}

bool DocumentRenderer::insideFieldCode() const {
    // Text is hidden while any open field is still in its code part, including the result part of
    // a field nested inside another field's code.
    return std::find(fieldCodes_.begin(), fieldCodes_.end(), true) != fieldCodes_.end();
}

void DocumentRenderer::renderRun(const pugi::xml_node& run, QTextCursor& cursor,
                                 const QTextCharFormat& paragraphFormat) {
    const auto properties = childNamed(run, "rPr");
    QTextCharFormat format = paragraphFormat;
    styles_.applyCharacterStyle(childValue(properties, "rStyle"), format);
    applyRunProperties(properties, format);
    if (insideDeletion_)
        format = deletionFormat(format);
    // Restoration marks are read only when deletions are shown; otherwise `restored` stays 0 and
    // the run renders plainly.
    const int restored = showDeletions_ ? restoredNumber(run) : 0;
    if (restored)
        format = restoredFormat(format);
    const int start = cursor.position();
    QString text;
    for (const auto& node : run.children()) {
        if (hasLocalName(node, "fldChar")) {
            const QString type = attributeNamed(node, "fldCharType");
            // A begin past maxFieldDepth pushes nothing, so the stack never grows beyond that
            // depth.
            if (type == u"begin" && fieldCodes_.size() < maxFieldDepth)
                fieldCodes_.push_back(true);
            else if (type == u"separate" && !fieldCodes_.empty())
                fieldCodes_.back() = false;
            else if (type == u"end" && !fieldCodes_.empty())
                fieldCodes_.pop_back();
        } else if (insideFieldCode()) {
            // fldChar elements are tested before this check, so field boundaries are still tracked
            // while code text is skipped.
            continue;
        } else if (hasLocalName(node, "t") || (insideDeletion_ && hasLocalName(node, "delText"))) {
            text += QString::fromUtf8(node.text().get());
        } else if (hasLocalName(node, "tab")) {
            text += u'\t';
        } else if (hasLocalName(node, "br") || hasLocalName(node, "cr")) {
            text += QChar::LineSeparator;
        } else if (hasLocalName(node, "noBreakHyphen")) {
            text += u'-';
        } else if (const auto picture = inlinePictureOf(node)) {
            // The text gathered so far is written before the picture, so run content keeps its
            // order.
            cursor.insertText(text, format);
            text.clear();
            insertPicture(*picture, cursor, format);
        }
    }
    cursor.insertText(text, format);
    if (restored)
        noteRemoval(start, cursor.position(), restored, true);
}

void DocumentRenderer::renderTable(const pugi::xml_node& table, Place& place) {
    std::vector<pugi::xml_node> rows;
    for (const auto& row : table.children())
        if (hasLocalName(row, "tr"))
            rows.push_back(row);
    // A table without rows adds nothing and leaves the place as it was.
    if (rows.empty())
        return;
    const int columns = columnCount(table);
    // For example, 1000 rows by 63 columns is 63000 cells. A second table of that size exceeds the
    // 37000 cells left and is flattened.
    const qint64 cells = qint64(rows.size()) * columns;
    if (tableDepth_ >= maxTableDepth || cells > cellsLeft_) {
        renderTableAsParagraphs(rows, place);
        return;
    }
    // The budget is spent before the cells are rendered, so nested tables draw only on what
    // remains.
    cellsLeft_ -= cells;
    ++tableDepth_;
    QTextTableFormat format;
    format.setBorder(1);
    format.setCellPadding(3);
    format.setCellSpacing(0);
    QTextTable* grid = place.cursor.insertTable(int(rows.size()), columns, format);
    for (int r = 0; r < int(rows.size()); ++r) {
        int column = 0;
        for (const auto& cell : rows[r].children()) {
            if (!hasLocalName(cell, "tc") || column >= grid->columns())
                continue;
            // Each cell gets a fresh place, so its first paragraph fills the cell's own empty
            // block.
            Place inside{grid->cellAt(r, column).firstCursorPosition(), true};
            renderContainer(cell, inside);
            // The span is clamped to the grid. For example, a span of 10 at column 60 of 63 merges
            // 3 cells.
            const int span = std::min(spanOf(cell), grid->columns() - column);
            if (span > 1)
                grid->mergeCells(r, column, 1, span);
            column += span;
        }
    }
    // The position after the table's last position is the block that follows it. Marking the place
    // fresh makes the next paragraph reuse that block.
    place.cursor.setPosition(grid->lastPosition() + 1);
    place.fresh = true;
    --tableDepth_;
}

void DocumentRenderer::renderTableAsParagraphs(const std::vector<pugi::xml_node>& rows,
                                               Place& place) {
    // The flag is reported through Rendered, so the window can show its notice.
    tablesFlattened_ = true;
    for (const auto& row : rows)
        for (const auto& cell : row.children())
            if (hasLocalName(cell, "tc"))
                renderContainer(cell, place);
}

} // namespace wordproc::window
