/*
 * Shows a document's page in slices of paragraphs that are rendered only when asked for, with at
 * most keptSlices rendered at once. A slice comes either from held paragraph bytes, parsed inside
 * the shared before and after text, or from the body's XML nodes; a document without a body is one
 * slice rendered whole. A slice's removals and measured height outlive its dropped page. List item
 * counts from earlier slices are passed to each render so numbering carries on. Slice heights feed
 * a cached list of tops that is rebuilt only after a measurement changes.
 */
#include "sliced_page.h"

#include "wordproc/package/xml.h"
#include "wordproc/package/xml_names.h"

#include <QAbstractTextDocumentLayout>
#include <algorithm>

namespace wordproc::window {

namespace {

// A paragraph's height at actual size until some are measured: one line of 11-point text.
constexpr double firstGuessPerParagraph = 20;

} // namespace

// Per-slice state: page is null until rendered and again once dropped; lastUse takes the use
// counter's value at each request and picks the slice to evict.
struct SlicedPage::Slice {
    std::unique_ptr<QTextDocument> page;
    std::optional<std::vector<PageStretch>> removals; // kept when the page is dropped
    std::optional<double> height;                     // measured
    unsigned long long lastUse = 0;
};

// shown_ is bound after tracked_ by declaration order, so it can refer to the copy with removals
// put back for the page's whole life.
SlicedPage::SlicedPage(const wordproc::Document& document, const RenderOptions& options)
    : tracked_(options.showRemovals && document.hasRemovals()
                   ? document.withRemovalsShown(QStringLiteral("Vandrel"), options.restored)
                   : nullptr),
      shown_(tracked_ ? *tracked_ : document), held_(shown_.heldParagraphs()) {
    // Held paragraphs: the geometry comes from parsing the before and after text with no
    // paragraphs between them, and the renderer reads the other parts held alongside.
    if (held_) {
        // The body without its paragraphs: the page's size, margins and colour.
        geometry_ = pageGeometry(*parseHeld({}));
        renderer_ = std::make_unique<DocumentRenderer>(*held_->otherParts, options);
        slices_ = sliceHeldParagraphs(int(held_->paragraphs.size()), paragraphsPerSlice);
    } else if (const auto body = childNamed(shown_.mainXml().document_element(), "body")) {
        geometry_ = pageGeometry(shown_.mainXml());
        renderer_ = std::make_unique<DocumentRenderer>(shown_.package(), options);
        slices_ = sliceBody(body, paragraphsPerSlice);
    } else {
        geometry_ = pageGeometry(shown_.mainXml());
        // No body: a single empty slice, which rendered() later fills by rendering the whole
        // document.
        slices_.emplace_back();
    }
    // Slices never change after construction, so the per-slice state and list counts are sized
    // once here.
    state_.resize(slices_.size());
    listItems_.resize(slices_.size());
}

std::unique_ptr<pugi::xml_document> SlicedPage::parseHeld(QByteArrayView paragraphs) const {
    return parseWrittenXml({held_->before, paragraphs, held_->after}, shown_.name(),
                           QStringLiteral("main part"));
}

// Concatenates the slice's paragraph bytes, parses them between the shared before and after text,
// and renders from the body's first child; first and last say whether the slice holds the page's
// first or last paragraph.
DocumentRenderer::Rendered SlicedPage::renderHeld(int index) {
    const PageSlice& slice = slices_[index];
    QByteArray paragraphs;
    for (int i = slice.firstHeld; i < slice.endHeld; ++i)
        paragraphs += held_->paragraphs[std::size_t(i)];
    const auto xml = parseHeld(paragraphs);
    const auto body = childNamed(xml->document_element(), "body");
    const bool first = slice.firstHeld == 0;
    const bool last = slice.endHeld == int(held_->paragraphs.size());
    return renderer_->renderBlocks(body.first_child(), {}, geometry_, first, last,
                                   listItemsBefore(index));
}

// Counted at most once per slice and cached in listItems_, from held bytes or body nodes, without
// rendering the slice.
const DocumentRenderer::ListItems& SlicedPage::listItemsIn(int index) {
    auto& items = listItems_[index];
    if (!items) {
        if (held_) {
            items = countHeld(slices_[index]);
        } else {
            items.emplace();
            renderer_->countListItems(slices_[index].first, slices_[index].end, *items);
        }
    }
    return *items;
}

// Parses only the paragraphs that may be list items: those naming a numbering or a style.
DocumentRenderer::ListItems SlicedPage::countHeld(const PageSlice& slice) const {
    DocumentRenderer::ListItems items;
    QByteArray candidates;
    for (int i = slice.firstHeld; i < slice.endHeld; ++i) {
        const QByteArrayView paragraph = held_->paragraphs[std::size_t(i)];
        // A plain byte search: a paragraph naming neither is skipped unparsed, and a false match
        // only costs parsing it.
        if (paragraph.contains("numPr") || paragraph.contains("pStyle"))
            candidates += paragraph;
    }
    if (candidates.isEmpty())
        return items;
    const auto xml = parseHeld(candidates);
    const auto body = childNamed(xml->document_element(), "body");
    renderer_->countListItems(body.first_child(), {}, items);
    return items;
}

// Only lists present in this slice are summed over the earlier slices. Example: slice 2 holds list
// 5, and slices 0 and 1 hold 3 and 4 of its items, giving {5: 7}. Slice 0 and a renderer that
// numbers no lists get an empty map.
DocumentRenderer::ListItems SlicedPage::listItemsBefore(int index) {
    DocumentRenderer::ListItems before;
    if (index == 0 || !renderer_->numbersLists())
        return before;
    for (const auto& [list, items] : listItemsIn(index))
        before.emplace(list, 0);
    if (before.empty())
        return before;
    for (int i = 0; i < index; ++i)
        for (const auto& [list, items] : listItemsIn(i))
            if (const auto it = before.find(list); it != before.end())
                it->second += items;
    return before;
}

SlicedPage::~SlicedPage() = default;

// The slice is stamped most recently used before any eviction, so the slice just rendered is never
// the one dropped.
QTextDocument& SlicedPage::rendered(int index) {
    Slice& slice = state_[index];
    slice.lastUse = ++uses_;
    if (slice.page)
        return *slice.page;
    if (renderer_) {
        auto part = held_
                        ? renderHeld(index)
                        : renderer_->renderBlocks(slices_[index].first, slices_[index].end,
                                                  geometry_, index == 0, index + 1 == sliceCount(),
                                                  listItemsBefore(index));
        slice.page = std::move(part.page);
        slice.removals = std::move(part.removals);
        // Each removal is tagged with its slice so removalBeyond, removalNumbered and orderOf can
        // place it among all slices.
        for (PageStretch& removal : *slice.removals)
            removal.slice = index;
        // Sticky: once any slice flattened a table, the flag stays set.
        tablesFlattened_ = tablesFlattened_ || part.tablesFlattened;
    } else {
        // Without a renderer the whole document is one page, and it carries no removals.
        slice.page = DocumentRenderer::render(shown_);
        slice.removals.emplace();
    }
    ++renderedCount_;
    dropLeastRecentlyUsed();
    return *slice.page;
}

void SlicedPage::dropLeastRecentlyUsed() {
    // A linear scan for the smallest lastUse among slices with a page; a count above keptSlices
    // guarantees one exists. Rendering the 49th slice drops one, and its heights and removals
    // stay.
    while (renderedCount_ > keptSlices) {
        auto oldest = state_.end();
        for (auto slice = state_.begin(); slice != state_.end(); ++slice)
            if (slice->page && (oldest == state_.end() || slice->lastUse < oldest->lastUse))
                oldest = slice;
        oldest->page.reset();
        --renderedCount_;
    }
}

// Renders again if the page was dropped. Returns false when the height equals the earlier
// measurement. A first measurement adds the slice's paragraphs to the running average; a
// remeasurement only swaps its height.
bool SlicedPage::layOut(int index) {
    const QTextDocument& page = rendered(index);
    const double height = page.documentLayout()->documentSize().height();
    Slice& slice = state_[index];
    if (slice.height == height)
        return false;
    if (slice.height) {
        measuredHeight_ -= *slice.height;
    } else {
        measuredParagraphs_ += slices_[index].paragraphs;
    }
    slice.height = height;
    measuredHeight_ += height;
    topsValid_ = false;
    return true;
}

const QTextDocument& SlicedPage::laidOut(int slice) {
    layOut(slice);
    return *state_[slice].page;
}

bool SlicedPage::isLaidOut(int slice) const {
    return state_[slice].page && state_[slice].height;
}

// Example: 128 paragraphs measured at 3200 pixels give 25 each, so an unmeasured 64-paragraph
// slice is guessed at 1600. A slice counts as at least one paragraph.
double SlicedPage::guessedHeight(int index) const {
    const double perParagraph =
        measuredParagraphs_ > 0 ? measuredHeight_ / measuredParagraphs_ : firstGuessPerParagraph;
    return std::max(1, slices_[index].paragraphs) * perParagraph;
}

double SlicedPage::height(int index) const {
    const Slice& slice = state_[index];
    return slice.height ? *slice.height : guessedHeight(index);
}

void SlicedPage::updateTops() {
    if (topsValid_)
        return;
    // tops_ holds one entry more than there are slices, the last being the total height; it is
    // rebuilt whole after any height change.
    tops_.resize(state_.size() + 1);
    double y = 0;
    for (int i = 0; i < sliceCount(); ++i) {
        tops_[i] = y;
        y += height(i);
    }
    tops_.back() = y;
    topsValid_ = true;
}

double SlicedPage::top(int slice) {
    updateTops();
    return tops_[slice];
}

double SlicedPage::totalHeight() {
    updateTops();
    return tops_.back();
}

int SlicedPage::sliceAt(double y) {
    updateTops();
    // upper_bound over the tops, leaving out the total, finds the first top above y. Example: tops
    // 0, 100, 250 and y = 120 give index 2, then slice 1. A y below 0 clamps to slice 0, and one
    // past the end clamps to the last slice.
    const auto after = std::upper_bound(tops_.begin(), tops_.end() - 1, y);
    return std::clamp(int(after - tops_.begin()) - 1, 0, sliceCount() - 1);
}

const std::vector<PageStretch>& SlicedPage::removalsIn(int index) {
    Slice& slice = state_[index];
    // A slice marked as unable to hold removals gets an empty list without rendering; otherwise
    // rendering fills the list as a side effect.
    if (!slice.removals) {
        if (!slices_[index].mayHoldRemovals)
            slice.removals.emplace();
        else
            rendered(index);
    }
    return *slice.removals;
}

std::optional<PageStretch> SlicedPage::removalBeyond(const std::optional<PageStretch>& from,
                                                     bool backwards) {
    const int step = backwards ? -1 : 1;
    // Starts at from's slice, or at the first or last slice, and moves one slice at a time,
    // rendering as needed. Within from's own slice only stretches strictly past its start count.
    const int first = from ? from->slice : (backwards ? sliceCount() - 1 : 0);
    for (int slice = first; slice >= 0 && slice < sliceCount(); slice += step) {
        const auto& removals = removalsIn(slice);
        const auto beyond = [&](const PageStretch& removal) {
            if (removal.restored)
                return false;
            if (!from || slice != from->slice)
                return true;
            return backwards ? removal.start < from->start : removal.start > from->start;
        };
        // Backwards scans each slice's list from its end.
        if (backwards) {
            const auto found = std::find_if(removals.rbegin(), removals.rend(), beyond);
            if (found != removals.rend())
                return *found;
        } else {
            const auto found = std::find_if(removals.begin(), removals.end(), beyond);
            if (found != removals.end())
                return *found;
        }
    }
    return std::nullopt;
}

// Both ends are inclusive, so a position at either edge of a stretch matches; the first match in
// list order wins.
std::optional<PageStretch> SlicedPage::removalAt(int slice, int position) {
    for (const PageStretch& removal : removalsIn(slice))
        if (removal.start <= position && position <= removal.end)
            return removal;
    return std::nullopt;
}

std::optional<PageStretch> SlicedPage::removalNumbered(int number, int near) {
    // Restoring changes no paragraph of the page with its removals: the slices stay the same.
    const auto in = [&](int slice) -> std::optional<PageStretch> {
        if (slice >= 0 && slice < sliceCount())
            for (const PageStretch& removal : removalsIn(slice))
                if (removal.number == number)
                    return removal;
        return std::nullopt;
    };
    if (const auto found = in(near))
        return found;
    // Visits near, then near-1, near+1, near-2 and so on; slices out of range are skipped. Each
    // visit may render a slice to learn its removals.
    for (int distance = 1; distance < sliceCount(); ++distance)
        for (const int slice : {near - distance, near + distance})
            if (const auto found = in(slice))
                return found;
    return std::nullopt;
}

// Sums the removal counts of every earlier slice, which may render them, then adds the index
// within its own slice found by start. Example: 3 and 2 removals before it and second in its own
// slice gives 3 + 2 + 1 = 6.
int SlicedPage::orderOf(const PageStretch& removal) {
    int order = 0;
    for (int i = 0; i < removal.slice; ++i)
        order += int(removalsIn(i).size());
    const auto& own = removalsIn(removal.slice);
    const auto at = std::find_if(own.begin(), own.end(),
                                 [&](const PageStretch& r) { return r.start == removal.start; });
    return order + int(at - own.begin());
}

} // namespace wordproc::window
