#pragma once

#include "automation/dispatch.h"
#include "wordproc/model/document.h"

#include <memory>

namespace wordproc::objects {

class Document;

// One legacy frame, followed through edits by its text.
class Frame : public automation::Dispatch {
public:
    Frame(std::shared_ptr<Document> document, std::shared_ptr<LiveSpan> span);

    automation::Variant invoke(const QString& member, automation::CallKind kind,
                               const automation::Arguments& args) override;

    automation::Object range() const;
    // Removes the frame's properties and keeps its text; raises 5825 when the frame is gone.
    void remove();

private:
    // The frame's current index in the document; -1 when no frame holds its text any more.
    int currentIndex() const;

    std::shared_ptr<Document> document_;
    std::shared_ptr<LiveSpan> span_;
};

} // namespace wordproc::objects
