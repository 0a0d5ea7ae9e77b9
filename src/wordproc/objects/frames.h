#pragma once

#include "automation/dispatch.h"

#include <memory>

namespace wordproc::objects {

class Document;

// The legacy frames of a document: count and Item, whose items are Frame objects.
class Frames : public automation::Dispatch {
public:
    // The collection, or its item when the call passed an index (Frames(1)).
    static automation::Variant getOrItem(std::shared_ptr<Document> document,
                                         const automation::Arguments& args);
    explicit Frames(std::shared_ptr<Document> document) : document_(std::move(document)) {}

    automation::Variant invoke(const QString& member, automation::CallKind kind,
                               const automation::Arguments& args) override;

    int count() const;
    // 1-based; raises 5941 past the last.
    automation::Object item(int index) const;

private:
    std::shared_ptr<Document> document_;
};

} // namespace wordproc::objects
