#pragma once

#include "automation/dispatch.h"
#include "wordproc/model/document.h"

#include <memory>

namespace wordproc::objects {

class Document;

// A stretch of a document's main text that stays correct across edits (it holds a live
// span of the model).
class Range : public automation::Dispatch, public std::enable_shared_from_this<Range> {
public:
    // A range tracking `span` from now on; raises 5825 when the document is closed.
    static std::shared_ptr<Range> create(std::shared_ptr<Document> document, Span span);
    Range(std::shared_ptr<Document> document, std::shared_ptr<LiveSpan> span);

    automation::Variant invoke(const QString& member, automation::CallKind kind,
                               const automation::Arguments& args) override;

    const std::shared_ptr<Document>& document() const { return document_; }
    // The model of its document; raises 5825 when the document is closed.
    wordproc::Document& model() const;
    const std::shared_ptr<LiveSpan>& live() const { return span_; }
    Span span() const { return span_->span(); }

    // Replaces the range's content with a formatted copy of `source`; the range then covers
    // the copy.
    void copyFormattedFrom(const Range& source);

private:
    std::shared_ptr<Document> document_;
    std::shared_ptr<LiveSpan> span_;
};

} // namespace wordproc::objects
