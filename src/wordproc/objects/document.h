#pragma once

#include "automation/dispatch.h"
#include "wordproc/model/document.h"

#include <memory>
#include <set>

namespace wordproc::objects {

class Application;

// One open document of an application. After Close every call on it, and on its ranges,
// raises 5825.
class Document : public automation::Dispatch, public std::enable_shared_from_this<Document> {
public:
    // `path` is the file the document came from; empty for a new one.
    Document(std::shared_ptr<wordproc::Document> model, std::weak_ptr<Application> application,
             QString path);

    automation::Variant invoke(const QString& member, automation::CallKind kind,
                               const automation::Arguments& args) override;

    // The document model; raises 5825 after Close.
    wordproc::Document& model() const;
    bool isClosed() const { return !model_; }
    // "report.docx", "Document1".
    QString name() const;
    // The full path of its file; the name alone while it has none.
    QString fullName() const;
    // The folder of its file; empty while it has none.
    QString folder() const;

    // Saves to the path (made absolute) and takes its name from it; .odt, .doc and .rtf go
    // through LibreOffice from a .docx. With trackRemovals (not .txt), the removals go in as
    // tracked deletions by "Vandrel".
    void saveAs(const QString& path, SaveFormat format, bool trackRemovals = false);
    // Makes the content the removals' result with those numbered in `restored` (as the
    // result's removalList numbers them) put back; an empty set gives the result again. The
    // document then counts as changed. Raises as wordproc::Document::withRemovalsRestored.
    void chooseRemovals(const std::set<int>& restored);
    // The removals put back by the last choice, and what the removals left before any.
    const std::set<int>& restoredRemovals() const { return restored_; }
    const wordproc::Document& removalsResult() const { return result_ ? *result_ : model(); }
    // Closes without saving and leaves the application's documents.
    void close();
    // Closes without telling the application (which is closing it).
    void markClosed();

private:
    void saveDocx(const QString& path, SaveFormat format, bool trackRemovals);

    std::shared_ptr<wordproc::Document> model_;
    std::shared_ptr<wordproc::Document> result_; // what the removals left, once chosen from
    std::set<int> restored_;
    std::weak_ptr<Application> application_;
    QString path_;
};

} // namespace wordproc::objects
