#pragma once

#include "automation/dispatch.h"
#include "automation/registry.h"
#include "window_hook.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace wordproc::objects {

class Document;

// The word processor as a whole: its documents, its window and its place among the running
// objects. Every application is independent: its own documents and its own numbering.
// A document only refers back weakly, so a document still referenced after its application
// is released stays usable, as a reference would keep the word processor alive.
class Application : public automation::Dispatch, public std::enable_shared_from_this<Application> {
public:
    static constexpr auto ClassName = "Word.Application";
    static constexpr auto ClassId = "{000209FF-0000-0000-C000-000000000046}";
    static constexpr auto ProductName = "Microsoft Word";

    // An invisible application with no documents, registering as running in `registry` when
    // made visible.
    static std::shared_ptr<Application> create(automation::ClassRegistry& registry);
    explicit Application(automation::ClassRegistry& registry);
    ~Application() override;

    automation::Variant invoke(const QString& member, automation::CallKind kind,
                               const automation::Arguments& args) override;

    // Opens the file as a new document named by its file name; raises naming the file.
    std::shared_ptr<Document> openDocument(const QString& path);
    // The last open that failed (its full path and the error's description), until an open
    // succeeds: a window can then say that its document holds nothing of that file.
    struct OpenFailure {
        QString path;
        QString reason;
    };
    const std::optional<OpenFailure>& lastOpenFailure() const { return lastOpenFailure_; }
    // A new blank document named Document<n>, n counting up from 1 per application.
    std::shared_ptr<Document> addDocument();
    // The open documents in the order they were opened or added.
    const std::vector<std::shared_ptr<Document>>& documents() const { return documents_; }
    // The most recently opened or added document still open; nullptr when none is.
    std::shared_ptr<Document> activeDocument() const;

    bool isVisible() const { return visible_; }
    // Showing opens the window and makes this the running instance; hiding undoes both.
    void setVisible(bool visible);
    // Closes every document without saving and the window; later calls raise 462.
    void quit();
    bool hasQuit() const { return quit_; }

    // Called by a document when it closes.
    void documentClosed(const Document& document);
    // Called by the window when the user closed it: the document it showed closes and the
    // application is no longer visible or running.
    void windowClosedByUser();

private:
    void checkRunning() const;
    std::shared_ptr<Document> adopt(std::shared_ptr<Document> document);
    void leaveRunningObjects();

    automation::ClassRegistry& registry_;
    std::vector<std::shared_ptr<Document>> documents_;
    std::unique_ptr<WindowHandle> window_;
    std::optional<OpenFailure> lastOpenFailure_;
    int lastDocumentNumber_ = 0;
    bool visible_ = false;
    bool quit_ = false;
};

} // namespace wordproc::objects
