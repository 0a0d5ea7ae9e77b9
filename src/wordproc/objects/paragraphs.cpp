/*
 * Counts and indexes the paragraphs a scope touches by asking the model; each item is a new
 * Paragraph tracking that paragraph's span.
 */
#include "paragraphs.h"

#include "object_errors.h"
#include "paragraph.h"

namespace wordproc::objects {

int Paragraphs::count() const {
    return scope().model().paragraphCountIn(scope().span());
}

automation::Object Paragraphs::item(int index) const {
    // Indexes are one-based, and anything below 1 skips the model. Past the last paragraph the
    // model gives nothing, so both cases raise 5941.
    const auto span =
        index >= 1 ? scope().model().paragraphIn(scope().span(), index - 1) : std::nullopt;
    if (!span)
        throw noSuchMember();
    return automation::Object(
        std::make_shared<Paragraph>(scope().document, scope().model().track(*span)));
}

} // namespace wordproc::objects
