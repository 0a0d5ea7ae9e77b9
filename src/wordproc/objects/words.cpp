/*
 * Counts and indexes a scope's words through the model; unlike the other collections, each item is
 * a plain Range tracking the word's span.
 */
#include "words.h"

#include "object_errors.h"
#include "range.h"

namespace wordproc::objects {

int Words::count() const {
    return scope().model().wordCountIn(scope().span());
}

automation::Object Words::item(int index) const {
    // Indexes are one-based; an index below 1, or one past the last word, raises 5941.
    const auto span = index >= 1 ? scope().model().wordIn(scope().span(), index - 1) : std::nullopt;
    if (!span)
        throw noSuchMember();
    return automation::Object(Range::create(scope().document, *span));
}

} // namespace wordproc::objects
