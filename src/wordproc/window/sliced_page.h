#pragma once

#include "document_renderer.h"
#include "page_slices.h"

#include <QColor>
#include <QTextDocument>
#include <memory>
#include <optional>
#include <vector>

namespace wordproc::window {

// The page of a document in slices of paragraphs stacked one under the other, each rendered
// and laid out only when asked for, so that a long document shows as fast as a short one and
// holds only the slices in use. A slice not yet laid out has a height guessed from those that
// were; asking for it puts the real one in its place. Removals are found slice by slice, and
// are numbered in document order across them, and so are the items of numbered lists.
class SlicedPage {
public:
    static constexpr int paragraphsPerSlice = 64;
    // Rendered slices kept at once: a few screenfuls, the least recently used go first.
    static constexpr std::size_t keptSlices = 48;

    // Reads what every slice shares and cuts the body; renders nothing yet. With
    // showRemovals, raises automation::Error when the removals cannot be put back.
    SlicedPage(const wordproc::Document& document, const RenderOptions& options);
    ~SlicedPage();

    int sliceCount() const { return int(slices_.size()); }
    double width() const { return geometry_.width; }
    QColor colour() const { return geometry_.colour; }

    // Where a slice begins, its height and the page's, in pixels at actual size: measured
    // for the slices laid out so far, guessed for the others.
    double top(int slice);
    double height(int slice) const;
    double totalHeight();
    // The slice at the height (the first or the last beyond the page's ends).
    int sliceAt(double y);

    // The slice rendered and laid out; whether any height changed by it.
    bool layOut(int slice);
    // The slice's page, laid out.
    const QTextDocument& laidOut(int slice);
    // Whether the slice is laid out now (a slice dropped to save memory no longer is).
    bool isLaidOut(int slice) const;

    // The removals shown on the slice, in its positions; none while removals are hidden.
    const std::vector<PageStretch>& removalsIn(int slice);
    // The first removal still made after (before, when `backwards`) `from`, or from the
    // page's start (end) without one; restored ones are passed over. nullopt when none.
    std::optional<PageStretch> removalBeyond(const std::optional<PageStretch>& from,
                                             bool backwards);
    // The removal shown at the position of the slice; nullopt when none is.
    std::optional<PageStretch> removalAt(int slice, int position);
    // The first stretch of the removal numbered `number`, looked for from the slice `near`
    // outwards; nullopt when none is shown.
    std::optional<PageStretch> removalNumbered(int number, int near);
    // The position of a removal in the order of them all, counting from 0.
    int orderOf(const PageStretch& removal);

    // Whether a slice rendered so far showed a table as plain paragraphs.
    bool tablesFlattened() const { return tablesFlattened_; }

private:
    struct Slice;
    QTextDocument& rendered(int slice);
    DocumentRenderer::Rendered renderHeld(int slice);
    // The main part of a held body with only the given paragraphs' bytes in it.
    std::unique_ptr<pugi::xml_document> parseHeld(QByteArrayView paragraphs) const;
    // The items of numbered lists in the slice, counted without rendering it.
    const DocumentRenderer::ListItems& listItemsIn(int slice);
    DocumentRenderer::ListItems countHeld(const PageSlice& slice) const;
    // For each numbered list in the slice, its items in the slices before it.
    DocumentRenderer::ListItems listItemsBefore(int slice);
    void dropLeastRecentlyUsed();
    double guessedHeight(int slice) const;
    void updateTops();

    std::shared_ptr<wordproc::Document> tracked_; // the document with its removals put back
    const wordproc::Document& shown_;
    // Its body when held without XML: each slice then parses only its own paragraphs.
    std::optional<wordproc::Document::HeldParagraphs> held_;
    PageGeometry geometry_;
    std::unique_ptr<DocumentRenderer> renderer_; // none for a document without a body
    std::vector<PageSlice> slices_;
    std::vector<Slice> state_;
    std::vector<std::optional<DocumentRenderer::ListItems>> listItems_; // counted so far
    std::vector<double> tops_; // slices' tops, and the page's height last
    bool topsValid_ = false;
    double measuredHeight_ = 0;
    int measuredParagraphs_ = 0;
    std::size_t renderedCount_ = 0;
    unsigned long long uses_ = 0;
    bool tablesFlattened_ = false;
};

} // namespace wordproc::window
