/*
 * Resolves what a collection covers: a given range's live span, or otherwise the model's whole
 * content as it stands at each call.
 */
#include "scope.h"

#include "document.h"

namespace wordproc::objects {

wordproc::Document& Scope::model() const {
    return document->model();
}

Span Scope::span() const {
    return range ? range->span() : model().content();
}

} // namespace wordproc::objects
