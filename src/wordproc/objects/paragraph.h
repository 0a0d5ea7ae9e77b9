#pragma once

#include "automation/dispatch.h"
#include "wordproc/model/document.h"

#include <memory>

namespace wordproc::objects {

class Document;

// One paragraph, mark included; its Range gives the text.
class Paragraph : public automation::Dispatch {
public:
    Paragraph(std::shared_ptr<Document> document, std::shared_ptr<LiveSpan> span);

    automation::Variant invoke(const QString& member, automation::CallKind kind,
                               const automation::Arguments& args) override;

    // A new range over the paragraph.
    automation::Object range() const;

private:
    std::shared_ptr<Document> document_;
    std::shared_ptr<LiveSpan> span_;
};

} // namespace wordproc::objects
