#include "page_view.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QWheelEvent>
#include <algorithm>

namespace wordproc::window {

namespace {

constexpr double zoomStep = 1.25;

} // namespace

class PageView::Surface : public QWidget {
public:
    explicit Surface(PageView& view) : view_(view) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        const QTextDocument* page = view_.page();
        const QColor colour =
            page ? page->rootFrame()->frameFormat().background().color() : QColor(Qt::white);
        painter.fillRect(event->rect(), colour.isValid() ? colour : QColor(Qt::white));
        if (!page)
            return;
        painter.scale(view_.zoom_, view_.zoom_);
        QAbstractTextDocumentLayout::PaintContext context;
        const QRectF exposed = QRectF(event->rect());
        context.clip = QRectF(exposed.topLeft() / view_.zoom_, exposed.size() / view_.zoom_);
        context.palette.setColor(QPalette::Text, Qt::black);
        if (view_.highlightEnd_ > view_.highlightStart_) {
            QTextCursor cursor(const_cast<QTextDocument*>(page));
            cursor.setPosition(view_.highlightStart_);
            cursor.setPosition(view_.highlightEnd_, QTextCursor::KeepAnchor);
            QTextCharFormat format;
            format.setBackground(palette().highlight());
            format.setForeground(palette().highlightedText());
            context.selections.append({cursor, format});
        }
        page->documentLayout()->draw(&painter, context);
    }

private:
    PageView& view_;
};

PageView::PageView(QWidget* parent) : QScrollArea(parent), surface_(new Surface(*this)) {
    setBackgroundRole(QPalette::Dark);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setWidget(surface_);
    setWidgetResizable(false);
}

PageView::~PageView() = default;

void PageView::setPage(std::unique_ptr<QTextDocument> page) {
    page_ = std::move(page);
    highlightStart_ = highlightEnd_ = -1;
    updateSurfaceSize();
}

void PageView::updateSurfaceSize() {
    const QSizeF size = page_ ? page_->size() : QSizeF(1, 1);
    surface_->resize((size * zoom_).toSize().expandedTo({1, 1}));
    surface_->update();
}

void PageView::setZoom(double zoom) {
    zoom_ = std::clamp(zoom, minimumZoom, maximumZoom);
    updateSurfaceSize();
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

void PageView::highlight(int start, int end) {
    highlightStart_ = start;
    highlightEnd_ = end;
    surface_->update();
    if (!page_)
        return;
    const QTextBlock block = page_->findBlock(start);
    if (!block.isValid())
        return;
    QRectF area = page_->documentLayout()->blockBoundingRect(block);
    if (const QTextLayout* layout = block.layout()) {
        const QTextLine line = layout->lineForTextPosition(start - block.position());
        if (line.isValid())
            area = QRectF(area.left() + line.cursorToX(start - block.position()),
                          area.top() + line.y(), 1, line.height());
    }
    const QPointF centre = area.center() * zoom_;
    ensureVisible(int(centre.x()), int(centre.y()), 40, int(viewport()->height() / 3));
}

int PageView::highlightStart() const {
    return highlightStart_;
}

int PageView::highlightEnd() const {
    return highlightEnd_;
}

void PageView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QScrollArea::wheelEvent(event);
        return;
    }
    const int delta = event->angleDelta().y();
    if (delta > 0)
        zoomIn();
    else if (delta < 0)
        zoomOut();
    event->accept();
}

void PageView::keyPressEvent(QKeyEvent* event) {
    QScrollBar* bar = verticalScrollBar();
    if (event->matches(QKeySequence::MoveToStartOfDocument))
        bar->setValue(bar->minimum());
    else if (event->matches(QKeySequence::MoveToEndOfDocument))
        bar->setValue(bar->maximum());
    else
        QScrollArea::keyPressEvent(event);
}

} // namespace wordproc::window
