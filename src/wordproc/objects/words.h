#pragma once

#include "collection.h"

namespace wordproc::objects {

// The words a range (or the document) touches; the items are ranges.
class Words : public Collection {
public:
    // The collection, or its item when the call passed an index (Words(1)).
    static automation::Variant getOrItem(std::shared_ptr<Document> document,
                                         std::shared_ptr<LiveSpan> range,
                                         const automation::Arguments& args) {
        return Collection::getOrItem<Words>({std::move(document), std::move(range)}, args);
    }
    using Collection::Collection;

    int count() const override;
    automation::Object item(int index) const override;
};

} // namespace wordproc::objects
