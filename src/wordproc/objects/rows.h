#pragma once

#include "tracked_text.h"

namespace wordproc::objects {

// The rows of one table, as a whole: WrapAroundText = False makes a floating table inline.
// The span is the table's.
class Rows : public TrackedText {
public:
    using TrackedText::TrackedText;

    automation::Variant invoke(const QString& member, automation::CallKind kind,
                               const automation::Arguments& args) override;

    // Only turning wrapping off is possible; turning it on raises 4608.
    void setWrapAroundText(bool wrap);
};

} // namespace wordproc::objects
