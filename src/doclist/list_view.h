#pragma once

#include "engine/document_list.h"
#include "platform/message_loop.h"
#include "platform/pointer_codes.h"

#include <QCursor>
#include <QPersistentModelIndex>
#include <QString>
#include <QTreeWidget>
#include <functional>

class QMimeData;

namespace doclist {

namespace pointer = platform::pointer;

// Drop effects the drag-over handler leaves for the platform.
namespace effect {
inline constexpr int None = 0;
inline constexpr int Copy = 1;
} // namespace effect

// What the list needs from the main window.
struct ListViewHooks {
    std::function<int()> mousePointer;        // the main window's pointer code
    std::function<void(int)> setMousePointer; // sets the main window's pointer code
    QString programFolder;                    // holds drag.ico
    const platform::PointerPosition& screenPointer;
};

// Receives the drags and drops of files over the list.
class ListDropHandler {
public:
    virtual ~ListDropHandler() = default;
    // The drop effect to show: `proposed`, or effect::None when the data is not a file list.
    virtual int ListView1_OLEDragOver(const QMimeData& data, int proposed) = 0;
    virtual void ListView1_OLEDragDrop(const QMimeData& data) = 0;
};

// The document list: one column of full paths, in processing order. Entries are appended,
// never sorted, and may repeat. The user removes the selected entry with Delete or a
// double-click and reorders entries by dragging them with the button held; removals are
// refused while the main window shows the hourglass. Positions are 1-based.
class ListView1 : public QTreeWidget, public engine::DocumentList {
    Q_OBJECT
public:
    explicit ListView1(ListViewHooks hooks, QWidget* parent = nullptr);

    // Names the single column.
    void addColumn(const QString& header);
    // The single column's width, in twips at the screen's logical resolution.
    void setColumnWidthTwips(int widthTwips);

    // Appends an entry at the end; no duplicate test.
    void add(const QString& path);
    int count() const override;
    // The text of entry n; raises 35600 "Index out of bounds" when there is no such entry.
    QString text(int n) const override;
    // Removes entry n; raises like text().
    void remove(int n);
    void clearEntries();
    // The position of the selected entry; 0 when none is selected.
    int selectedIndex() const;
    // Selects entry n (0 selects nothing).
    void select(int n);
    // The list's own pointer code: pointer::Custom from an item click to the next release.
    int listPointer() const { return listPointer_; }

    void setDropHandler(ListDropHandler* handler) { dropHandler_ = handler; }
    ListDropHandler* dropHandler() const { return dropHandler_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool windowBusy() const;
    void removeSelected();
    void dragStart();
    void dragStep(const QPoint& position);
    void acceptDrag(QDragMoveEvent* event);

    ListViewHooks hooks_;
    ListDropHandler* dropHandler_ = nullptr;
    bool Dragging = false;
    QPersistentModelIndex DragItem;
    int listPointer_ = pointer::Default;
    QCursor dragCursor_;
};

// True when some entry's text equals the path exactly (letter case counts).
bool IsInList(const ListView1& list, const QString& path);

} // namespace doclist
