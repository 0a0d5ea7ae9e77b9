#pragma once

#include "tracked_text.h"

namespace wordproc::objects {

// One paragraph, mark included; its Range gives the text.
class Paragraph : public TrackedText {
public:
    using TrackedText::TrackedText;

    automation::Variant invoke(const QString& member, automation::CallKind kind,
                               const automation::Arguments& args) override;
};

} // namespace wordproc::objects
