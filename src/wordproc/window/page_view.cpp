/*
 * Draws a sliced page at a zoom inside a scroll area, and keeps a chosen point of it in place
 * while slices are laid out and their guessed heights become measured ones. Every move goes
 * through settle: setting a page, scrolling, zooming, resizing, highlighting and Ctrl+Home/End. It
 * lays out the slices in and around the view, sizes the surface to the page's height times the
 * zoom and sets the scroll bar. It then records the new top both as a y (topY_) and as an anchor
 * (top_). The Surface child paints only the slices that cross the exposed rectangle, and turns
 * clicks into slice and position pairs through placeAt. settling_ keeps settle's own scroll bar
 * change, and any resize during it, from starting a nested settle.
 */
#include "page_view.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <limits>

namespace wordproc::window {

namespace {

// zoomIn multiplies by this and zoomOut divides by it: from 1.0, two steps in give 1.5625.
constexpr double zoomStep = 1.25;

// Where the position is drawn on its slice's page: the middle of its line.
QPointF placeOf(const QTextDocument& page, int position) {
    // A position past the slice gives an invalid block, and the origin is returned.
    const QTextBlock block = page.findBlock(position);
    if (!block.isValid())
        return {};
    const QRectF area = page.documentLayout()->blockBoundingRect(block);
    if (const QTextLayout* layout = block.layout()) {
        // The line's x and y are relative to the block, so the block's bounding rectangle adds the
        // offset within the slice; without a valid line the block's centre is used.
        const QTextLine line = layout->lineForTextPosition(position - block.position());
        if (line.isValid())
            return {area.left() + line.cursorToX(position - block.position()),
                    area.top() + line.y() + line.height() / 2};
    }
    return area.center();
}

} // namespace

// The scroll area's widget, sized by settle. It paints in surface pixels while the page works in
// unzoomed units, so coordinates are divided or multiplied by zoom_ at every crossing.
class PageView::Surface : public QWidget {
public:
    // paintEvent fills the whole exposed rectangle itself, so Qt need not erase it first.
    explicit Surface(PageView& view) : view_(view) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        SlicedPage* page = view_.page_.get();
        // An invalid page colour falls back to white, the same as no page at all.
        const QColor colour = page ? page->colour() : QColor(Qt::white);
        painter.fillRect(event->rect(), colour.isValid() ? colour : QColor(Qt::white));
        if (!page)
            return;
        painter.scale(view_.zoom_, view_.zoom_);
        const QRectF exposed = QRectF(event->rect());
        // The exposed rectangle in unzoomed page units: at zoom 2, surface rows 200 to 600 become
        // page rows 100 to 300.
        const QRectF clip(exposed.topLeft() / view_.zoom_, exposed.size() / view_.zoom_);
        bool unsettled = false;
        for (int i = page->sliceAt(clip.top());
             i < page->sliceCount() && page->top(i) < clip.bottom(); ++i) {
            // Read before drawSlice, whose call to laidOut may lay the slice out and so change the
            // tops below it.
            unsettled = unsettled || !page->isLaidOut(i);
            drawSlice(painter, i, clip);
        }
        // A slice laid out while painting moved those under it: put them right.
        if (unsettled)
            QTimer::singleShot(0, &view_, [this] { view_.settle(view_.top_); });
    }

    void mousePressEvent(QMouseEvent* event) override {
        // Only the left button selects a place; the event still goes on to QWidget.
        if (event->button() == Qt::LeftButton)
            if (const auto place = view_.placeAt(event->position()))
                emit view_.pressed(place->first, place->second);
        QWidget::mousePressEvent(event);
    }

    void contextMenuEvent(QContextMenuEvent* event) override {
        if (const auto place = view_.placeAt(event->pos()))
            emit view_.contextMenuAsked(place->first, place->second, event->globalPos());
    }

private:
    void drawSlice(QPainter& painter, int slice, const QRectF& clip) {
        SlicedPage& page = *view_.page_;
        const QTextDocument& text = page.laidOut(slice);
        const double top = page.top(slice);
        QAbstractTextDocumentLayout::PaintContext context;
        // The slice is drawn with its top at 0, so the clip moves up by the slice's top.
        context.clip = clip.translated(0, -top);
        context.palette.setColor(QPalette::Text, Qt::black);
        const PageStretch& highlight = view_.highlight_;
        // highlight_ starts as -1s, which matches no slice; an empty stretch draws nothing.
        if (highlight.slice == slice && highlight.end > highlight.start) {
            // QTextCursor wants a non-const document; here it only marks the range that the layout
            // paints as selected.
            QTextCursor cursor(const_cast<QTextDocument*>(&text));
            cursor.setPosition(highlight.start);
            cursor.setPosition(highlight.end, QTextCursor::KeepAnchor);
            QTextCharFormat format;
            format.setBackground(palette().highlight());
            format.setForeground(palette().highlightedText());
            context.selections.append({cursor, format});
        }
        // save and restore keep each slice's translation from adding up over the slices drawn in
        // one paint.
        painter.save();
        painter.translate(0, top);
        text.documentLayout()->draw(&painter, context);
        painter.restore();
    }

    PageView& view_;
};

PageView::PageView(QWidget* parent) : QScrollArea(parent), surface_(new Surface(*this)) {
    setBackgroundRole(QPalette::Dark);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setWidget(surface_);
    // The surface's size comes from settle, not from the viewport.
    setWidgetResizable(false);
    // Scrolled by the bar or the keys: the move counts from what was in view, whose place is
    // known, rather than from guessed heights.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // value / zoom_ - topY_ is how far the bar moved, in page units, since the last settle.
        // For example, at zoom 2 with topY_ 500 and the bar at 1100, the anchor moves 50 units
        // down from a slice whose top is measured.
        if (!settling_)
            settle({top_.slice, top_.y + value / zoom_ - topY_, 0});
    });
}

PageView::~PageView() = default;

void PageView::setPage(std::unique_ptr<SlicedPage> page) {
    page_ = std::move(page);
    // Old highlight positions refer to the previous page's slices.
    highlight_ = {-1, -1, -1};
    settle({});
}

const QTextDocument* PageView::page() const {
    return page_ ? &page_->laidOut(0) : nullptr;
}

std::optional<std::pair<int, int>> PageView::placeAt(const QPointF& point) const {
    if (!page_)
        return std::nullopt;
    // The surface point in unzoomed page units.
    const QPointF onPage = point / zoom_;
    const int slice = page_->sliceAt(onPage.y());
    const QTextDocument& text = page_->laidOut(slice);
    const int position = text.documentLayout()->hitTest(
        QPointF(onPage.x(), onPage.y() - page_->top(slice)), Qt::FuzzyHit);
    // FuzzyHit gives the nearest position; -1 means no position was found.
    if (position < 0)
        return std::nullopt;
    return std::pair(slice, position);
}

double PageView::viewHeight() const {
    return viewport()->height() / zoom_;
}

PageView::Anchor PageView::anchorAt(double y) const {
    if (!page_)
        return {};
    const int slice = page_->sliceAt(y);
    // The same place as an anchor, measured from its slice's top, so it survives changes in the
    // heights above that slice.
    return {slice, y - page_->top(slice), 0};
}

void PageView::settle(Anchor anchor) {
    settling_ = true;
    double top = 0;
    bool laidOut = false;
    if (page_) {
        // Keeps an anchor from an earlier page, or from the end key, inside this page's slices.
        anchor.slice = std::clamp(anchor.slice, 0, page_->sliceCount() - 1);
        bool changed = true;
        // Each pass measures slices whose guessed heights moved the place: a few at most.
        while (changed) {
            // layOut reports whether it laid anything out, which may move the tops. The loop
            // repeats until a pass lays out nothing new.
            changed = page_->layOut(anchor.slice);
            // An infinite y stands for the slice's bottom: its top plus its height.
            const double y = page_->top(anchor.slice) +
                             (std::isinf(anchor.y) ? page_->height(anchor.slice) : anchor.y);
            // Puts the anchor at `fraction` of the view's height, within the page. An anchor at
            // 1000 with fraction 0.5 and a view of 600 gives a top of 700, provided the page is at
            // least 1300 high.
            top = std::clamp(y - anchor.fraction * viewHeight(), 0.0,
                             std::max(0.0, page_->totalHeight() - viewHeight()));
            // Half a view above and below is also laid out, so that short scrolls meet measured
            // slices.
            const double margin = viewHeight() / 2;
            for (int i = page_->sliceAt(top - margin);
                 i < page_->sliceCount() && page_->top(i) < top + viewHeight() + margin; ++i)
                changed = page_->layOut(i) || changed;
            laidOut = laidOut || changed;
        }
    }
    const QSizeF size = page_ ? QSizeF(page_->width(), page_->totalHeight()) : QSizeF(1, 1);
    // Bounded by Qt's widget size limit, which a long page at a high zoom could pass, and kept at
    // least 1 by 1.
    surface_->resize(
        (size * zoom_).toSize().boundedTo({QWIDGETSIZE_MAX, QWIDGETSIZE_MAX}).expandedTo({1, 1}));
    // Set while settling_ is true, so the valueChanged handler ignores it.
    verticalScrollBar()->setValue(int(std::lround(top * zoom_)));
    topY_ = top;
    // Recomputed from measured tops, so the next scroll counts from here.
    top_ = anchorAt(top);
    surface_->update();
    settling_ = false;
    // Emitted after settling_ is cleared, so a slot may settle again.
    if (laidOut)
        emit slicesLaidOut();
}

void PageView::setZoom(double zoom) {
    // settle(top_) keeps what was at the view's top at the top.
    zoom_ = std::clamp(zoom, minimumZoom, maximumZoom);
    settle(top_);
}

void PageView::zoomIn() {
    setZoom(zoom_ * zoomStep);
}

void PageView::zoomOut() {
    setZoom(zoom_ / zoomStep);
}

void PageView::resetZoom() {
    setZoom(1.0);
}

void PageView::highlight(const PageStretch& stretch) {
    highlight_ = stretch;
    // The stretch is stored even when its slice is out of range, but then the view does not move.
    if (!page_ || stretch.slice < 0 || stretch.slice >= page_->sliceCount())
        return;
    const QPointF place = placeOf(page_->laidOut(stretch.slice), stretch.start);
    settle({stretch.slice, place.y(), 0.5});
    // Across as well, when the zoom makes the page wider than the view.
    ensureVisible(int(place.x() * zoom_), verticalScrollBar()->value() + viewport()->height() / 2,
                  40, 0);
}

QString PageView::visibleText() const {
    QStringList lines;
    if (!page_)
        return {};
    // The view's top in page units.
    const double from = verticalScrollBar()->value() / zoom_;
    const double to = from + viewHeight();
    for (int i = page_->sliceAt(from); i < page_->sliceCount() && page_->top(i) < to; ++i) {
        // Slices that are not laid out are skipped rather than laid out, since this method is
        // const.
        if (!page_->isLaidOut(i))
            continue;
        const QTextDocument& text = page_->laidOut(i);
        const double top = page_->top(i);
        for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
            const QRectF area = text.documentLayout()->blockBoundingRect(block);
            // A block counts when any part of it overlaps the view.
            if (top + area.bottom() > from && top + area.top() < to)
                lines << block.text();
        }
    }
    return lines.join(u'\n');
}

void PageView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QScrollArea::wheelEvent(event);
        return;
    }
    // Each event is one zoom step whatever its size; a zero vertical delta does nothing but is
    // still accepted.
    const int delta = event->angleDelta().y();
    if (delta > 0)
        zoomIn();
    else if (delta < 0)
        zoomOut();
    event->accept();
}

void PageView::keyPressEvent(QKeyEvent* event) {
    // Home goes to slice 0, y 0. End anchors the last slice's bottom (infinite y) to the view's
    // bottom (fraction 1).
    if (event->matches(QKeySequence::MoveToStartOfDocument))
        settle({});
    else if (event->matches(QKeySequence::MoveToEndOfDocument) && page_)
        settle({page_->sliceCount() - 1, std::numeric_limits<double>::infinity(), 1});
    else
        QScrollArea::keyPressEvent(event);
}

void PageView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // A change in the viewport's height keeps what was at the top in place.
    if (!settling_)
        settle(top_);
}

} // namespace wordproc::window
