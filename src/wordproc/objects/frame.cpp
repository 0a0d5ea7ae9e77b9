/*
 * Exposes one frame to automation through a member map built once and shared by all frames: Range
 * gives a fresh range over the frame's current text, and Delete removes the frame. Delete is
 * registered as readable, so method calls and property gets reach it. The frame is known only by
 * its tracked text, so remove first looks up which of the model's frames now holds the start of
 * that text and deletes that one by index.
 */
#include "frame.h"

#include "document.h"
#include "object_errors.h"

namespace wordproc::objects {

using automation::Arguments;
using automation::Variant;

namespace {

const automation::MemberMap<Frame>& members() {
    static const auto map = [] {
        automation::MemberMap<Frame> m;
        m.readable("Range", [](Frame& f, const Arguments&) { return Variant(f.range()); });
        m.readable("Delete", [](Frame& f, const Arguments&) {
            f.remove();
            return Variant();
        });
        return m;
    }();
    return map;
}

} // namespace

Variant Frame::invoke(const QString& member, automation::CallKind kind, const Arguments& args) {
    return members().invoke(*this, member, kind, args);
}

void Frame::remove() {
    const int index = currentIndex();
    if (index < 0)
        throw objectDeleted();
    document()->model().deleteFrame(index);
}

int Frame::currentIndex() const {
    const auto& model = document()->model();
    const Span own = span()->span();
    for (int i = 0; i < model.frameCount(); ++i) {
        const Span frame = model.frameSpan(i);
        // Spans are half-open: own start 19 falls in a frame [10,20), but start 20 does not, so
        // the search moves on to the next frame.
        if (frame.start <= own.start && own.start < frame.end)
            return i;
    }
    return -1;
}

} // namespace wordproc::objects
