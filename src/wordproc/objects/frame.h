#pragma once

#include "tracked_text.h"

namespace wordproc::objects {

// One legacy frame, followed through edits by its text.
class Frame : public TrackedText {
public:
    using TrackedText::TrackedText;

    automation::Variant invoke(const QString& member, automation::CallKind kind,
                               const automation::Arguments& args) override;

    // Removes the frame's properties and keeps its text; raises 5825 when the frame is gone.
    void remove();

private:
    // The frame's current index in the document; -1 when no frame holds its text any more.
    int currentIndex() const;
};

} // namespace wordproc::objects
