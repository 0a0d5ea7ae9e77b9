/*
 * A one-column QTreeWidget of document paths addressed by 1-based index, raising IndexOutOfBounds
 * outside the range. A press on an entry starts a drag of its own: while the button is held, each
 * move swaps the dragged entry's text with the hovered one, so entries are reordered without Qt's
 * item drag. Double-click and Delete remove the selected entry unless the window shows the
 * hourglass. Drops of outside data go to the installed ListDropHandler, which decides whether they
 * are accepted.
 */
#include "list_view.h"

#include "automation/error.h"
#include "platform/twips.h"

#include <QDragEnterEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>

namespace doclist {

namespace {

constexpr int IndexOutOfBounds = 35600;
// Screen heights that scroll the list during a drag: above the first the entry above the
// hovered one is brought into view, from the second on the entry below it.
constexpr int ScrollUpBelow = 305;
constexpr int ScrollDownFrom = 365;

} // namespace

ListView1::ListView1(ListViewHooks hooks, QWidget* parent)
    : QTreeWidget(parent), hooks_(std::move(hooks)) {
    setColumnCount(1);
    setHeaderLabels({QString()});
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qt's own item dragging is off, since dragStep does the reordering; only outside drops are
    // taken.
    setDragEnabled(false);
    setAcceptDrops(true);
    // Drop events arrive at the viewport, so it has to accept them as well as the widget.
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    // Moves without a button reach the list too: they take back the window's hand pointer.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
}

void ListView1::addColumn(const QString& header) {
    setHeaderLabels({header});
}

void ListView1::setColumnWidthTwips(int widthTwips) {
    // The width is given in twips and converted at the widget's logical horizontal DPI.
    QTreeWidget::setColumnWidth(0, platform::twipsToPixels(widthTwips, logicalDpiX()));
}

void ListView1::add(const QString& path) {
    addTopLevelItem(new QTreeWidgetItem(QStringList{path}));
}

int ListView1::count() const {
    return topLevelItemCount();
}

QString ListView1::text(int n) const {
    // 1-based: text(1) is the first row and text(count()) the last, while 0 and count()+1 raise.
    if (n < 1 || n > count())
        throw automation::Error(IndexOutOfBounds, QStringLiteral("Index out of bounds"));
    return topLevelItem(n - 1)->text(0);
}

void ListView1::remove(int n) {
    if (n < 1 || n > count())
        throw automation::Error(IndexOutOfBounds, QStringLiteral("Index out of bounds"));
    // takeTopLevelItem hands the item to the caller, which deletes it here.
    delete takeTopLevelItem(n - 1);
}

void ListView1::clearEntries() {
    clear();
}

int ListView1::selectedIndex() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    // 0 means nothing is selected; otherwise the result is the selected row plus one.
    return selected.isEmpty() ? 0 : indexOfTopLevelItem(selected.front()) + 1;
}

void ListView1::select(int n) {
    // An out-of-range index clears the selection instead of raising.
    if (n < 1 || n > count()) {
        clearSelection();
        return;
    }
    setCurrentItem(topLevelItem(n - 1));
}

bool ListView1::windowBusy() const {
    // Without a pointer hook the window never counts as busy.
    return hooks_.mousePointer && hooks_.mousePointer() == pointer::Hourglass;
}

void ListView1::removeSelected() {
    if (windowBusy() || count() == 0)
        return;
    if (const int n = selectedIndex())
        remove(n);
}

// ---- Mouse and keyboard ------------------------------------------------------------------

void ListView1::mousePressEvent(QMouseEvent* event) {
    Dragging = true;
    // A press on the empty area keeps the selection: a double-click there still removes
    // the selected entry, and moving onto entries drags it again.
    if (!itemAt(event->position().toPoint())) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    // The base press selects the entry under the pointer first, so dragStart records that entry as
    // DragItem.
    QTreeWidget::mousePressEvent(event);
    dragStart();
}

void ListView1::dragStart() {
    // The icon is loaded on each press; when drag.ico is missing, the cursor of an earlier press,
    // or the default one, stays.
    const QPixmap image(hooks_.programFolder + QStringLiteral("/drag.ico"));
    if (!image.isNull())
        dragCursor_ = QCursor(image);
    viewport()->setCursor(dragCursor_);
    listPointer_ = pointer::Custom;
    // A persistent index stays valid while rows are added or removed.
    DragItem = QPersistentModelIndex(currentIndex());
}

void ListView1::mouseMoveEvent(QMouseEvent* event) {
    // Any move hands the window pointer back to the default, except while the hourglass shows.
    if (hooks_.mousePointer && hooks_.setMousePointer &&
        hooks_.mousePointer() != pointer::Hourglass)
        hooks_.setMousePointer(pointer::Default);
    if (!Dragging) {
        QTreeWidget::mouseMoveEvent(event);
        return;
    }
    dragStep(event->position().toPoint());
}

void ListView1::dragStep(const QPoint& position) {
    QTreeWidgetItem* hover = itemAt(position);
    if (!hover || !DragItem.isValid())
        return;
    // Texts are swapped rather than items moved: dragging "a" over "b" in a, b, c gives b, a, c,
    // and the selection and DragItem follow to the second row. Entries with equal text are left
    // alone.
    QTreeWidgetItem* dragged = topLevelItem(DragItem.row());
    if (!dragged || hover->text(0) == dragged->text(0))
        return;
    const QString path = dragged->text(0);
    dragged->setText(0, hover->text(0));
    hover->setText(0, path);
    setCurrentItem(hover);
    DragItem = QPersistentModelIndex(indexFromItem(hover));

    const int n = indexOfTopLevelItem(hover) + 1;
    // The pointer's screen height, not its place in the list, chooses the scroll direction;
    // between the two bounds nothing scrolls.
    const int y = hooks_.screenPointer.screenPosition().y();
    if (y < ScrollUpBelow) {
        if (n > 1)
            scrollToItem(topLevelItem(n - 2));
    } else if (y >= ScrollDownFrom) {
        if (n + 1 <= count())
            scrollToItem(topLevelItem(n));
    }
}

void ListView1::mouseReleaseEvent(QMouseEvent* event) {
    // Each release the list receives ends the drag and restores the arrow.
    Dragging = false;
    listPointer_ = pointer::Arrow;
    viewport()->setCursor(Qt::ArrowCursor);
    QTreeWidget::mouseReleaseEvent(event);
}

void ListView1::mouseDoubleClickEvent(QMouseEvent* event) {
    // The selected entry is removed wherever the double-click lands, the empty area included.
    removeSelected();
    event->accept();
}

void ListView1::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete) {
        removeSelected();
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

// ---- Drops of files --------------------------------------------------------------------------

void ListView1::acceptDrag(QDragMoveEvent* event) {
    // Copy is proposed to the handler; None refuses the drag, and any other answer is shown as a
    // copy.
    const int shown = dropHandler_ && event->mimeData()
                          ? dropHandler_->ListView1_OLEDragOver(*event->mimeData(), effect::Copy)
                          : effect::None;
    if (shown == effect::None) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void ListView1::dragEnterEvent(QDragEnterEvent* event) {
    acceptDrag(event);
}

void ListView1::dragMoveEvent(QDragMoveEvent* event) {
    acceptDrag(event);
}

void ListView1::dropEvent(QDropEvent* event) {
    if (!dropHandler_ || !event->mimeData()) {
        event->ignore();
        return;
    }
    // The drop is accepted before the handler runs, so it counts as done even when the handler
    // adds nothing.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    dropHandler_->ListView1_OLEDragDrop(*event->mimeData());
}

bool IsInList(const ListView1& list, const QString& path) {
    // Compares the exact text, letter case included, with every entry.
    bool found = false;
    for (int n = 1; n <= list.count(); ++n)
        if (list.text(n) == path)
            found = true;
    return found;
}

} // namespace doclist
