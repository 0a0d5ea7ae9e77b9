#include "document_intake.h"

namespace doclist {

DocumentIntake::DocumentIntake(IntakeHooks hooks) : hooks_(std::move(hooks)) {
    hooks_.list.setDropHandler(this);
}
DocumentIntake::~DocumentIntake() {
    hooks_.list.setDropHandler(nullptr);
}
void DocumentIntake::PushButton1_Click() {}
void DocumentIntake::PushButton3_Click() {}
void DocumentIntake::PushButton4_Click() {}
void DocumentIntake::PushButton6_Click() {}
int DocumentIntake::ListView1_OLEDragOver(const QMimeData&, int proposed) {
    return proposed;
}
void DocumentIntake::ListView1_OLEDragDrop(const QMimeData&) {}

bool HasFileList(const QMimeData&) {
    return false;
}

} // namespace doclist
