/*
 * Helpers of the engine test harness: a path list numbered from 1, and readers that split the
 * recorded dialogs into error labels and plain messages.
 */
#include "engine_harness.h"

#include "automation/error.h"
#include "docx_paragraphs.h"
#include "services/error_report.h"

namespace enginetest {

QString ListOfPaths::text(int n) const {
    // Entries are numbered from 1; 0 or anything past the end raises error 35600.
    if (n < 1 || n > paths.size())
        throw automation::Error(35600, "Index out of bounds");
    return paths[n - 1];
}

QString EngineHarness::writeFile(const QString& name, const QStringList& paragraphs) {
    const QString path = folder.filePath(name);
    wordproc::test::writeParagraphsText(path, paragraphs);
    return path;
}

QStringList EngineHarness::reportedLabels() const {
    QStringList labels;
    for (const auto& call : dialogs.calls())
        if (call.title == app::ApplicationErrorTitle)
            labels << call.text.section("at line ", 1).section('\r', 0, 0);
    return labels;
}

QStringList EngineHarness::plainMessages() const {
    QStringList texts;
    for (const auto& call : dialogs.calls())
        if (call.kind == platform::ScriptedDialogs::Kind::MessageBox &&
            call.title != app::ApplicationErrorTitle)
            texts << call.text;
    return texts;
}

} // namespace enginetest
