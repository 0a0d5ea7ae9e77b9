#pragma once

#include "sliced_page.h"

#include <QScrollArea>
#include <QTextDocument>
#include <memory>
#include <optional>
#include <utility>

namespace wordproc::window {

// A page on a grey desk, scaled by the zoom, with one stretch highlighted. Only the slices
// of the page in view and about half a screen either side are laid out: scrolling lays out
// those it reaches, keeping what is in view in place while guessed heights become real.
class PageView : public QScrollArea {
    Q_OBJECT

public:
    static constexpr double minimumZoom = 0.25;
    static constexpr double maximumZoom = 4.0;

    explicit PageView(QWidget* parent = nullptr);
    ~PageView() override;

    // Shows the page from its start at the current zoom, with nothing highlighted.
    void setPage(std::unique_ptr<SlicedPage> page);
    SlicedPage* slicedPage() const { return page_.get(); }
    // The page's first slice, laid out: all of a page of one slice.
    const QTextDocument* page() const;

    double zoom() const { return zoom_; }
    // Clamped to minimumZoom..maximumZoom.
    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();
    void resetZoom();

    // Highlights the stretch and scrolls it into the middle of the view.
    void highlight(const PageStretch& stretch);
    int highlightStart() const { return highlight_.start; }
    int highlightEnd() const { return highlight_.end; }
    int highlightSlice() const { return highlight_.slice; }

    // The paragraphs the view shows now, whole or in part, one a line.
    QString visibleText() const;

signals:
    // Slices were laid out: what they hold may change what the window notes about the page.
    void slicesLaidOut();
    // The page was clicked, or a context menu asked for at `global`, at the position of the
    // slice.
    void pressed(int slice, int position);
    void contextMenuAsked(int slice, int position, const QPoint& global);

protected:
    void wheelEvent(QWheelEvent* event) override;
    // Ctrl+Home and Ctrl+End go to the start and the end of the page.
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Surface;
    // A point of the page to keep at a fraction of the view's height, from its top.
    struct Anchor {
        int slice = 0;
        double y = 0; // from the slice's top, either way; infinity: its bottom
        double fraction = 0;
    };
    Anchor anchorAt(double y) const;
    // The slice and the position in it under a point of the surface; nullopt off the page.
    std::optional<std::pair<int, int>> placeAt(const QPointF& point) const;
    // Lays out the slices around the anchor's place in view and scrolls there.
    void settle(Anchor anchor);
    double viewHeight() const;

    std::unique_ptr<SlicedPage> page_;
    Surface* surface_;
    double zoom_ = 1.0;
    PageStretch highlight_{-1, -1, -1};
    // The top of the view as last settled: where it is and what is there.
    double topY_ = 0;
    Anchor top_;
    bool settling_ = false;
};

} // namespace wordproc::window
