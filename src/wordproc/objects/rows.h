#pragma once

#include "automation/dispatch.h"
#include "wordproc/model/document.h"

#include <memory>

namespace wordproc::objects {

class Document;

// The rows of one table, as a whole: WrapAroundText = False makes a floating table inline.
class Rows : public automation::Dispatch {
public:
    Rows(std::shared_ptr<Document> document, std::shared_ptr<LiveSpan> table);

    automation::Variant invoke(const QString& member, automation::CallKind kind,
                               const automation::Arguments& args) override;

    // Only turning wrapping off is possible; turning it on raises 4608.
    void setWrapAroundText(bool wrap);

private:
    std::shared_ptr<Document> document_;
    std::shared_ptr<LiveSpan> table_;
};

} // namespace wordproc::objects
