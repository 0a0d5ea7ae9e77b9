#pragma once

#include "automation/dispatch.h"
#include "scope.h"

#include <vector>

namespace wordproc::objects {

// The tables a range (or the document) touches: count and Item, whose items are Table
// objects. A table is a run of adjacent paragraphs inside table cells, so a nested table
// counts as part of the table around it.
class Tables : public automation::Dispatch {
public:
    // The collection, or its item when the call passed an index (Tables(1)).
    static automation::Variant getOrItem(std::shared_ptr<Document> document,
                                         std::shared_ptr<LiveSpan> range,
                                         const automation::Arguments& args);
    explicit Tables(Scope scope) : scope_(std::move(scope)) {}

    automation::Variant invoke(const QString& member, automation::CallKind kind,
                               const automation::Arguments& args) override;

    // The whole tables the scope touches, in document order.
    std::vector<Span> spans() const;
    // 1-based; raises 5941 past the last.
    automation::Object item(int index) const;

private:
    Scope scope_;
};

} // namespace wordproc::objects
