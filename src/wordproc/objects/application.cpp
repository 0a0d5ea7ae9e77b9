/*
 * Exposes the application to automation callers: a member table, built once, routes each named
 * read or write to a method, and every call first checks that the application has not quit. The
 * application keeps its open documents in a list whose last entry is the active one. A document
 * opens either directly or through a converter's .docx, and a failed open is recorded. The
 * application registers itself as the running one while it is visible.
 */
#include "application.h"

#include "arguments.h"
#include "document.h"
#include "documents.h"
#include "filename/native_files.h"
#include "object_errors.h"
#include "wordproc/convert/converter.h"
#include "wordproc/model/document.h"
#include "wordproc/package/open_error.h"

#include <QFileInfo>
#include <algorithm>

namespace wordproc::objects {

using automation::Arguments;
using automation::Object;
using automation::Variant;

namespace {

const automation::MemberMap<Application>& members() {
    // Built on the first call as a function-local static, so every Application shares this one
    // table.
    static const auto map = [] {
        automation::MemberMap<Application> m;
        const auto name = [](Application&, const Arguments&) {
            return Variant(QString::fromLatin1(Application::ProductName));
        };
        // The name answers both the default (unnamed) member and "Name".
        m.readable({}, name).readable("Name", name);
        m.readable("Documents", [](Application& app, const Arguments&) {
            return Variant(Object(std::make_shared<Documents>(app.shared_from_this())));
        });
        m.readable("ActiveDocument", [](Application& app, const Arguments&) {
            auto document = app.activeDocument();
            if (!document)
                throw noDocumentOpen();
            return Variant(Object(document));
        });
        m.readable("Visible",
                   [](Application& app, const Arguments&) { return Variant(app.isVisible()); });
        m.writable("Visible", [](Application& app, const Arguments& args) {
            app.setVisible(assignedValue(args).toBool());
        });
        // Quit is listed as a readable member, so reading it quits and yields an empty Variant.
        m.readable("Quit", [](Application& app, const Arguments&) {
            app.quit();
            return Variant();
        });
        return m;
    }();
    return map;
}

} // namespace

std::shared_ptr<Application> Application::create(automation::ClassRegistry& registry) {
    return std::make_shared<Application>(registry);
}

Application::Application(automation::ClassRegistry& registry) : registry_(registry) {}

Application::~Application() = default;

Variant Application::invoke(const QString& member, automation::CallKind kind,
                            const Arguments& args) {
    // After quit() this throws for every member, Quit included.
    checkRunning();
    return members().invoke(*this, member, kind, args);
}

void Application::checkRunning() const {
    if (quit_)
        throw serverUnavailable();
}

namespace {

// A document LibreOffice reads for us is opened from the .docx it makes of it, then named
// after the file itself; the .docx goes as soon as it is read.
std::shared_ptr<wordproc::Document> openConverted(const QString& path) {
    auto& converter = convert::Converter::shared();
    const QString docx = converter.docxFor(path);
    std::shared_ptr<wordproc::Document> model;
    try {
        model = wordproc::Document::open(docx);
    } catch (const automation::Error& error) {
        // The .docx is discarded on failure as well as on success, and the error names the
        // caller's file, not the .docx.
        converter.discard(docx);
        throw openError(path, QStringLiteral("LibreOffice's .docx of it cannot be read (%1)")
                                  .arg(error.description()));
    }
    converter.discard(docx);
    model->setSourceFile(path);
    return model;
}

} // namespace

std::shared_ptr<Document> Application::openDocument(const QString& path) {
    const QString fullPath = filename::absolutePath(path);
    std::shared_ptr<wordproc::Document> model;
    try {
        model = convert::readsThroughOffice(QFileInfo(fullPath).suffix().toLower())
                    ? openConverted(fullPath)
                    : wordproc::Document::open(fullPath);
    } catch (const automation::Error& error) {
        // The failure is recorded with the full path and the error is rethrown unchanged; a later
        // successful open clears the record.
        lastOpenFailure_ = OpenFailure{fullPath, error.description()};
        throw;
    }
    lastOpenFailure_.reset();
    return adopt(std::make_shared<Document>(std::move(model), weak_from_this(), fullPath));
}

std::shared_ptr<Document> Application::addDocument() {
    auto model = wordproc::Document::createBlank();
    // The counter only grows, so names are never reused: the first blank document is Document1 and
    // the next Document2, even after Document1 closes.
    model->setName(QStringLiteral("Document%1").arg(++lastDocumentNumber_));
    return adopt(std::make_shared<Document>(std::move(model), weak_from_this(), QString()));
}

std::shared_ptr<Document> Application::adopt(std::shared_ptr<Document> document) {
    documents_.push_back(document);
    if (window_)
        window_->showActiveDocument();
    return document;
}

std::shared_ptr<Document> Application::activeDocument() const {
    // The active document is the most recently adopted one still in the list.
    return documents_.empty() ? nullptr : documents_.back();
}

void Application::setVisible(bool visible) {
    if (visible == visible_)
        return;
    visible_ = visible;
    if (!visible) {
        // window_ is emptied before close() runs, so the application holds no window while it
        // closes.
        if (auto window = std::move(window_))
            window->close();
        leaveRunningObjects();
        return;
    }
    // The application registers itself as running before any window is opened for it.
    registry_.registerActive(QString::fromLatin1(ClassName), Object(shared_from_this()));
    if (const auto& open = windowOpener())
        window_ = open(shared_from_this());
}

void Application::leaveRunningObjects() {
    registry_.revokeActive(Object(shared_from_this()));
}

void Application::quit() {
    // Documents are marked closed from a local list while documents_ is already empty; clear()
    // leaves the moved-from vector in a known empty state.
    auto closing = std::move(documents_);
    documents_.clear();
    for (auto& document : closing)
        document->markClosed();
    setVisible(false);
    quit_ = true;
}

void Application::documentClosed(const Document& document) {
    const auto before = documents_.size();
    // Documents are matched by address; the window is refreshed only if one was actually removed.
    std::erase_if(documents_, [&](const auto& d) { return d.get() == &document; });
    if (documents_.size() != before && window_)
        window_->showActiveDocument();
}

void Application::windowClosedByUser() {
    // The user already closed the window, so it is dropped without calling close(); only the
    // active document is then closed.
    window_.reset();
    visible_ = false;
    leaveRunningObjects();
    if (auto shown = activeDocument())
        shown->close();
}

} // namespace wordproc::objects
