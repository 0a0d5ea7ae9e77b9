#pragma once

#include "automation/dispatch.h"
#include "scope.h"

namespace wordproc::objects {

// What Paragraphs, Words, Tables and Frames share: Count, and Item (also the default
// member) by a 1-based index. Each collection says only how to count and how to make the
// i-th item.
class Collection : public automation::Dispatch {
public:
    explicit Collection(Scope scope) : scope_(std::move(scope)) {}

    automation::Variant invoke(const QString& member, automation::CallKind kind,
                               const automation::Arguments& args) final;

    virtual int count() const = 0;
    // 1-based; raises 5941 past the last.
    virtual automation::Object item(int index) const = 0;

protected:
    // The collection C over `scope`, or its item when the call passed an index
    // (Paragraphs(1)). Asking a closed document for the collection raises 5825 now rather
    // than on its first use.
    template <class C>
    static automation::Variant getOrItem(Scope scope, const automation::Arguments& args) {
        if (!args.positional.empty())
            return automation::Variant(C(std::move(scope)).item(args.at(0).toInteger()));
        scope.model();
        return automation::Variant(automation::Object(std::make_shared<C>(std::move(scope))));
    }

    const Scope& scope() const { return scope_; }

private:
    Scope scope_;
};

} // namespace wordproc::objects
