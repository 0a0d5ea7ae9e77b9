#pragma once

#include "wordproc/model/document.h"

#include <memory>

namespace wordproc::objects {

class Document;

// What a collection covers: a range of a document, or the whole document (which grows and
// shrinks with it) when there is no range.
struct Scope {
    std::shared_ptr<Document> document;
    std::shared_ptr<LiveSpan> range;

    // Raises 5825 when the document is closed.
    wordproc::Document& model() const;
    Span span() const;
};

} // namespace wordproc::objects
