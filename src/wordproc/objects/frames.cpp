/*
 * Holds the frames of a whole document, counted and indexed straight from the model on each call.
 * Each item is a new Frame tracking the frame's span as it is at that moment, so later edits move
 * it along with its text.
 */
#include "frames.h"

#include "document.h"
#include "frame.h"
#include "object_errors.h"

namespace wordproc::objects {

automation::Variant Frames::getOrItem(std::shared_ptr<Document> document,
                                      const automation::Arguments& args) {
    // A closed document answers 5825 before a bad index argument is looked at.
    document->model();
    return Collection::getOrItem<Frames>({std::move(document), nullptr}, args);
}

int Frames::count() const {
    return scope().model().frameCount();
}

automation::Object Frames::item(int index) const {
    auto& model = scope().model();
    // Indexes are one-based: index 1 reads model frame 0, while 0 or anything past the count
    // raises 5941.
    if (index < 1 || index > model.frameCount())
        throw noSuchMember();
    return automation::Object(
        std::make_shared<Frame>(scope().document, model.track(model.frameSpan(index - 1))));
}

} // namespace wordproc::objects
