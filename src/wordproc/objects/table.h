#pragma once

#include "automation/dispatch.h"
#include "wordproc/model/document.h"

#include <memory>

namespace wordproc::objects {

class Document;

// One table, followed through edits by its text: Rows and Range.
class Table : public automation::Dispatch {
public:
    Table(std::shared_ptr<Document> document, std::shared_ptr<LiveSpan> span);

    automation::Variant invoke(const QString& member, automation::CallKind kind,
                               const automation::Arguments& args) override;

    const std::shared_ptr<Document>& document() const { return document_; }
    const std::shared_ptr<LiveSpan>& span() const { return span_; }

private:
    std::shared_ptr<Document> document_;
    std::shared_ptr<LiveSpan> span_;
};

} // namespace wordproc::objects
