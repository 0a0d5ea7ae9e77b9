#pragma once

#include "automation/dispatch.h"
#include "scope.h"

namespace wordproc::objects {

// The paragraphs a range (or the document) touches: count and Item, whose items are
// Paragraph objects.
class Paragraphs : public automation::Dispatch {
public:
    // The collection, or its item when the call passed an index (Paragraphs(1)).
    static automation::Variant getOrItem(std::shared_ptr<Document> document,
                                         std::shared_ptr<LiveSpan> range,
                                         const automation::Arguments& args);
    explicit Paragraphs(Scope scope) : scope_(std::move(scope)) {}

    automation::Variant invoke(const QString& member, automation::CallKind kind,
                               const automation::Arguments& args) override;

    int count() const;
    // 1-based; raises 5941 past the last.
    automation::Object item(int index) const;

private:
    Scope scope_;
};

} // namespace wordproc::objects
