#pragma once

#include "automation/dispatch.h"
#include "wordproc/model/document.h"

#include <memory>

namespace wordproc::objects {

class Document;

// What Paragraph, Frame, Table and Rows share: the stretch of a document's text they stand
// for, followed through edits.
class TrackedText : public automation::Dispatch {
public:
    TrackedText(std::shared_ptr<Document> document, std::shared_ptr<LiveSpan> span)
        : document_(std::move(document)), span_(std::move(span)) {}

    const std::shared_ptr<Document>& document() const { return document_; }
    const std::shared_ptr<LiveSpan>& span() const { return span_; }
    // A new range over the text as it stands now; raises 5825 when the document is closed.
    automation::Object range() const;

private:
    std::shared_ptr<Document> document_;
    std::shared_ptr<LiveSpan> span_;
};

} // namespace wordproc::objects
