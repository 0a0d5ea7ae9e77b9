/*
 * Makes a new Range from the shared document and the tracked span's current position; from then on
 * the Range tracks its own span.
 */
#include "tracked_text.h"

#include "range.h"

namespace wordproc::objects {

automation::Object TrackedText::range() const {
    return automation::Object(Range::create(document_, span_->span()));
}

} // namespace wordproc::objects
