#pragma once

#include "collection.h"

#include <vector>

namespace wordproc::objects {

// The tables a range (or the document) touches; the items are Table objects. A table is a
// run of adjacent paragraphs inside table cells, so a nested table counts as part of the
// table around it.
class Tables : public Collection {
public:
    // The collection, or its item when the call passed an index (Tables(1)).
    static automation::Variant getOrItem(std::shared_ptr<Document> document,
                                         std::shared_ptr<LiveSpan> range,
                                         const automation::Arguments& args) {
        return Collection::getOrItem<Tables>({std::move(document), std::move(range)}, args);
    }
    using Collection::Collection;

    int count() const override;
    automation::Object item(int index) const override;

private:
    // The whole tables the scope touches, in document order.
    std::vector<Span> spans() const;
};

} // namespace wordproc::objects
