#pragma once

#include "collection.h"

namespace wordproc::objects {

// The legacy frames of a document; the items are Frame objects.
class Frames : public Collection {
public:
    // The collection, or its item when the call passed an index (Frames(1)).
    static automation::Variant getOrItem(std::shared_ptr<Document> document,
                                         const automation::Arguments& args);
    using Collection::Collection;

    int count() const override;
    automation::Object item(int index) const override;
};

} // namespace wordproc::objects
