#pragma once

#include "tracked_text.h"

namespace wordproc::objects {

// One table, followed through edits by its text: Rows and Range.
class Table : public TrackedText {
public:
    using TrackedText::TrackedText;

    automation::Variant invoke(const QString& member, automation::CallKind kind,
                               const automation::Arguments& args) override;
};

} // namespace wordproc::objects
