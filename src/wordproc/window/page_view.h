#pragma once

#include <QScrollArea>
#include <QTextDocument>
#include <memory>

namespace wordproc::window {

// A rendered page on a grey desk, scaled by the zoom, with one stretch highlighted.
class PageView : public QScrollArea {
    Q_OBJECT

public:
    static constexpr double minimumZoom = 0.25;
    static constexpr double maximumZoom = 4.0;

    explicit PageView(QWidget* parent = nullptr);
    ~PageView() override;

    // Shows the page at the current zoom, with nothing highlighted.
    void setPage(std::unique_ptr<QTextDocument> page);
    const QTextDocument* page() const { return page_.get(); }

    double zoom() const { return zoom_; }
    // Clamped to minimumZoom..maximumZoom.
    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();
    void resetZoom();

    // Highlights the stretch of the page and scrolls it into view.
    void highlight(int start, int end);
    int highlightStart() const;
    int highlightEnd() const;

protected:
    void wheelEvent(QWheelEvent* event) override;
    // Ctrl+Home and Ctrl+End go to the start and the end of the page.
    void keyPressEvent(QKeyEvent* event) override;

private:
    class Surface;
    void updateSurfaceSize();

    std::unique_ptr<QTextDocument> page_;
    Surface* surface_;
    double zoom_ = 1.0;
    int highlightStart_ = -1;
    int highlightEnd_ = -1;
};

} // namespace wordproc::window
