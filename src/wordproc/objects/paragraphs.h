#pragma once

#include "collection.h"

namespace wordproc::objects {

// The paragraphs a range (or the document) touches; the items are Paragraph objects.
class Paragraphs : public Collection {
public:
    // The collection, or its item when the call passed an index (Paragraphs(1)).
    static automation::Variant getOrItem(std::shared_ptr<Document> document,
                                         std::shared_ptr<LiveSpan> range,
                                         const automation::Arguments& args) {
        return Collection::getOrItem<Paragraphs>({std::move(document), std::move(range)}, args);
    }
    using Collection::Collection;

    int count() const override;
    automation::Object item(int index) const override;
};

} // namespace wordproc::objects
