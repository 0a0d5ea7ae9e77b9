#include "list_view.h"

namespace doclist {

ListView1::ListView1(ListViewHooks hooks, QWidget* parent)
    : QTreeWidget(parent), hooks_(std::move(hooks)) {}

void ListView1::addColumn(const QString&, int) {}
void ListView1::add(const QString&) {}
int ListView1::count() const {
    return 0;
}
QString ListView1::text(int) const {
    return {};
}
void ListView1::remove(int) {}
void ListView1::clearEntries() {}
int ListView1::selectedIndex() const {
    return 0;
}
void ListView1::select(int) {}
void ListView1::mousePressEvent(QMouseEvent*) {}
void ListView1::mouseMoveEvent(QMouseEvent*) {}
void ListView1::mouseReleaseEvent(QMouseEvent*) {}
void ListView1::mouseDoubleClickEvent(QMouseEvent*) {}
void ListView1::keyPressEvent(QKeyEvent*) {}
void ListView1::dragEnterEvent(QDragEnterEvent*) {}
void ListView1::dragMoveEvent(QDragMoveEvent*) {}
void ListView1::dropEvent(QDropEvent*) {}
bool ListView1::windowBusy() const {
    return false;
}
void ListView1::removeSelected() {}
void ListView1::dragStart() {}
void ListView1::dragStep(const QPoint&) {}
void ListView1::acceptDrag(QDragMoveEvent*) {}

bool IsInList(const ListView1&, const QString&) {
    return false;
}

} // namespace doclist
