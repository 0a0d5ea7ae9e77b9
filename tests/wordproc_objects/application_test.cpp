// Applications: independence, document numbering, opening, closing, quitting, and the
// running-object life cycle with the window hook.

#include "automation/error.h"
#include "word_fixture.h"
#include "wordproc/objects/application.h"
#include "wordproc/objects/window_hook.h"

#include <QFileInfo>

namespace wordproc::test {
namespace {

using automation::Object;
using automation::Variant;

// Reads Name through the automation layer; the tests also call it inside errorOf to check that a
// closed document raises.
QString nameOf(const Object& document) {
    return document.get(QStringLiteral("Name")).toText();
}

// Looks up the Documents collection again on each call, so the count reflects Close and Quit done
// since the last call.
int documentCount(const Object& app) {
    return app.get(QStringLiteral("Documents")).toObject().get(QStringLiteral("Count")).toLong();
}

class Applications : public WordFixture {
protected:
    // Asks the registry for the object active under the program id and compares it with app. The
    // registry's error when nothing is active is taken as "not running", so tests can expect false
    // without catching anything.
    bool isRunning(const Object& app) const {
        try {
            return registry.activeObject(QStringLiteral("Word.Application")) == app;
        } catch (const automation::Error&) {
            return false;
        }
    }
};

// Numbering is kept per application and numbers are not reused. The second application starts at
// Document1 while the first is at Document2. Closing Document2 still leaves Document3 as the first
// application's next name. The first then holds Document1 and Document3 (count 2), and the second
// holds one.
TEST_F(Applications, NumberNewDocumentsPerApplicationWithoutReuse) {
    const Object first = newApplication();
    const Object second = newApplication();
    EXPECT_EQ(nameOf(add(first)), "Document1");
    const Object two = add(first);
    EXPECT_EQ(nameOf(two), "Document2");
    EXPECT_EQ(nameOf(add(second)), "Document1");
    two.call(QStringLiteral("Close"));
    EXPECT_EQ(nameOf(add(first)), "Document3");
    EXPECT_EQ(documentCount(first), 2);
    EXPECT_EQ(documentCount(second), 1);
}

// Creating by class id gives an object whose default member reads the same name text as an
// application from newApplication. It is still a separate instance, so the two compare unequal.
TEST_F(Applications, CreateByClassIdGivesTheSameKindOfApplication) {
    const Object app =
        registry.createByClassId(QStringLiteral("{000209FF-0000-0000-C000-000000000046}"));
    EXPECT_EQ(app.defaultValue().toText(), "Microsoft Word");
    EXPECT_NE(app, newApplication());
}

// Name is only the file name, FullName is the path exactly as written, and ActiveDocument is the
// document just opened.
TEST_F(Applications, OpenNamesTheDocumentByItsFileAndMakesItActive) {
    const Object app = newApplication();
    const QString path = writeDocx(QStringLiteral("report.docx"), {paragraphsXml({"x"})});
    const Object document = open(app, path);
    EXPECT_EQ(nameOf(document), "report.docx");
    EXPECT_EQ(document.get(QStringLiteral("FullName")).toText(), path);
    EXPECT_EQ(app.get(QStringLiteral("ActiveDocument")).toObject(), document);
}

// Checks three ways to fail: a file that does not exist, a file whose content is not a supported
// format, and a .docx that is not a valid archive. Each error text must contain the file's base
// name, and no failed open may leave a document in the collection.
TEST_F(Applications, OpenFailuresNameTheFile) {
    const Object app = newApplication();
    const QString unsupported = writeFile(QStringLiteral("notes.pdf"), "%PDF-1.4 not a document");
    const QString corrupt = writeFile(QStringLiteral("broken.docx"), "PK not really a zip");
    for (const QString& path : {pathOf(QStringLiteral("missing.docx")), unsupported, corrupt}) {
        const QString description = errorTextOf([&] { open(app, path); });
        EXPECT_TRUE(description.contains(QFileInfo(path).fileName())) << description.toStdString();
    }
    EXPECT_EQ(documentCount(app), 0);
}

// A range taken before Close fails with the same error number as the document itself.
// ActiveDocument fails with a different number because no document is left.
TEST_F(Applications, ClosedDocumentAndItsRangesRaiseObjectDeleted) {
    const Object app = newApplication();
    const Object document = add(app);
    const Object content = document.get(QStringLiteral("Content")).toObject();
    document.call(QStringLiteral("Close"));
    EXPECT_EQ(documentCount(app), 0);
    EXPECT_EQ(errorOf([&] { nameOf(document); }), 5825);
    EXPECT_EQ(errorOf([&] { content.get(QStringLiteral("Text")); }), 5825);
    EXPECT_EQ(errorOf([&] { app.get(QStringLiteral("ActiveDocument")); }), 4248);
}

// After Quit, the document fails like a closed one, and the application answers any further member
// access with its own error number.
TEST_F(Applications, QuitClosesDocumentsAndLaterCallsFail) {
    const Object app = newApplication();
    const Object document = add(app);
    app.call(QStringLiteral("Quit"));
    EXPECT_EQ(errorOf([&] { nameOf(document); }), 5825);
    EXPECT_EQ(errorOf([&] { app.get(QStringLiteral("Documents")); }), 462);
}

TEST_F(Applications, RunningOnlyWhileVisible) {
    const Object app = newApplication();
    add(app);
    EXPECT_FALSE(isRunning(app));
    app.put(QStringLiteral("Visible"), true);
    EXPECT_TRUE(isRunning(app));
    EXPECT_EQ(registry.activeObject(QStringLiteral("Word.Application")).defaultValue().toText(),
              "Microsoft Word");
    app.put(QStringLiteral("visible"), false);
    EXPECT_FALSE(isRunning(app));
    app.put(QStringLiteral("Visible"), true);
    app.call(QStringLiteral("Quit"));
    EXPECT_FALSE(isRunning(app));
}

// A window stand-in that records what the application asks of it.
struct WindowLog {
    // Counts the times the opener was called, which is the number of windows created.
    int opened = 0;
    // Counts showActiveDocument calls, made when the window should show a new active document.
    int refreshed = 0;
    int closed = 0;
    // Set to the application the opener was given. Holding it lets a test play the user by calling
    // windowClosedByUser, and it also keeps that application alive.
    std::shared_ptr<objects::Application> application;
};

class RecordingWindow : public objects::WindowHandle {
public:
    // Keeps a reference to the fixture's log, so the log must outlive every window handed out; the
    // fixture member does.
    explicit RecordingWindow(WindowLog& log) : log_(log) {}
    void showActiveDocument() override { ++log_.refreshed; }
    void close() override { ++log_.closed; }

private:
    WindowLog& log_;
};

class WindowHook : public Applications {
protected:
    // Installs a process-wide opener whose lambda captures this. Each window it returns writes
    // into this fixture's log.
    WindowHook() {
        objects::setWindowOpener([this](std::shared_ptr<objects::Application> application) {
            ++log.opened;
            log.application = std::move(application);
            return std::make_unique<RecordingWindow>(log);
        });
    }
    // Clears the opener so that a later test cannot call a lambda that points into this destroyed
    // fixture.
    ~WindowHook() override { objects::setWindowOpener({}); }

    WindowLog log;
};

// Visible is put twice, first as bool and then as a 16-bit -1, yet only one window opens. The
// opener receives the same Application object the test holds. Adding a document while the window
// exists asks it to refresh once.
TEST_F(WindowHook, OpensOneWindowWhenMadeVisible) {
    const Object app = newApplication();
    add(app);
    EXPECT_EQ(log.opened, 0);
    app.put(QStringLiteral("Visible"), true);
    app.put(QStringLiteral("Visible"), Variant(std::int16_t(-1)));
    EXPECT_EQ(log.opened, 1);
    EXPECT_EQ(log.application.get(), app.as<objects::Application>());
    add(app);
    EXPECT_EQ(log.refreshed, 1);
}

// Acts as the window reporting that the user closed it. The instance is unregistered, Visible
// reads false and the document is closed. The application does not call close on a window that is
// already gone, so closed stays 0.
TEST_F(WindowHook, UserClosingTheWindowEndsTheRunningInstanceAndItsDocument) {
    const Object app = newApplication();
    const Object document = add(app);
    app.put(QStringLiteral("Visible"), true);
    log.application->windowClosedByUser();
    EXPECT_FALSE(isRunning(app));
    EXPECT_FALSE(app.get(QStringLiteral("Visible")).toBool());
    EXPECT_EQ(errorOf([&] { nameOf(document); }), 5825);
    EXPECT_EQ(log.closed, 0);
}

// Quit on a visible application closes its window exactly once and unregisters it.
TEST_F(WindowHook, QuitClosesTheWindow) {
    const Object app = newApplication();
    add(app);
    app.put(QStringLiteral("Visible"), true);
    app.call(QStringLiteral("Quit"));
    EXPECT_EQ(log.closed, 1);
    EXPECT_FALSE(isRunning(app));
}

} // namespace
} // namespace wordproc::test
