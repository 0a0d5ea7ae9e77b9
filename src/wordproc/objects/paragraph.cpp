#include "paragraph.h"

#include "member_map.h"
#include "range.h"

namespace wordproc::objects {

using automation::Arguments;
using automation::Variant;

namespace {

const MemberMap<Paragraph>& members() {
    static const auto map = [] {
        MemberMap<Paragraph> m;
        m.readable("Range", [](Paragraph& p, const Arguments&) { return Variant(p.range()); });
        return m;
    }();
    return map;
}

} // namespace

Paragraph::Paragraph(std::shared_ptr<Document> document, std::shared_ptr<LiveSpan> span)
    : document_(std::move(document)), span_(std::move(span)) {}

Variant Paragraph::invoke(const QString& member, automation::CallKind kind, const Arguments& args) {
    return members().invoke(*this, member, kind, args);
}

automation::Object Paragraph::range() const {
    return automation::Object(Range::create(document_, span_->span()));
}

} // namespace wordproc::objects
