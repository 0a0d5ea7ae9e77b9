/*
 * Test fixture that writes input files into a temporary folder and runs the engine's per-document
 * steps on them against the real word-processor backend, registered in the fixture's own class
 * registry. The write helpers only build a file and return its path. cleanCopy drives
 * engine::DocumentSteps with the fixture's error trap, scripted dialogs and message loop. clean
 * and modelOf then read the resulting working copy back as paragraph texts or as the backend's
 * document model, and reportedLabels reads the error reports the trap showed through the scripted
 * dialogs.
 */
#include "backend_documents.h"

#include "automation/variant.h"
#include "docx_paragraphs.h"
#include "engine/document_steps.h"
#include "wordproc/objects/backend.h"
#include "wordproc/objects/document.h"

#include <stdexcept>

namespace enginetest {

// Registering in the constructor makes the backend's classes available to every test before it
// runs any steps.
BackendDocuments::BackendDocuments() {
    wordproc::objects::registerWordBackend(registry);
}

QString BackendDocuments::writeText(const QString& name, const QStringList& paragraphs) {
    const QString path = folder.filePath(name);
    wordproc::test::writeParagraphsText(path, paragraphs);
    return path;
}

QString BackendDocuments::writeDocx(const QString& name,
                                    const std::vector<wordproc::test::Paragraph>& paragraphs) {
    const QString path = folder.filePath(name);
    wordproc::test::writeParagraphsDocx(path, paragraphs);
    return path;
}

QString BackendDocuments::writeDocxParts(const QString& name,
                                         const wordproc::test::DocxParts& parts) {
    const QString path = folder.filePath(name);
    wordproc::test::writeDocx(path, parts);
    return path;
}

automation::Object BackendDocuments::cleanCopy(const QString& path, bool linesMode,
                                               engine::RemovalPath removalPath) {
    // The path and the mode are passed as callables that just return the arguments, and only the
    // document of the steps' result is kept.
    engine::DocumentSteps steps(trap, dialogs, loop, registry, removalPath);
    return steps.run([&] { return path; }, [&] { return linesMode; }).document;
}

wordproc::Document& BackendDocuments::modelOf(const automation::Object& copy) {
    // as<> gives null when the copy is not one of the backend's documents; that case becomes an
    // exception instead of a dereference.
    const auto* document = copy.as<wordproc::objects::Document>();
    if (!document)
        throw std::runtime_error("the working copy is not the backend's");
    return document->model();
}

QStringList BackendDocuments::clean(const QString& path, bool linesMode) {
    // Paragraph marks are carriage returns, so "A\rB\r" splits into "A", "B" and a trailing empty
    // string.
    QStringList paragraphs =
        cleanCopy(path, linesMode).get("Content").toObject().get("Text").toText().split('\r');
    paragraphs.removeLast(); // the text ends with the last paragraph's mark
    return paragraphs;
}

QStringList BackendDocuments::reportedLabels() const {
    QStringList labels;
    for (const auto& call : dialogs.calls())
        if (call.title == "Application Error")
            labels << call.text.section("at line ", 1).section('\r', 0, 0);
    return labels;
}

} // namespace enginetest
