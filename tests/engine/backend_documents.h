#pragma once

// Documents of the real backend built from a list of paragraphs, and the per-document steps
// run on them.

#include "automation/registry.h"
#include "docx_package.h"
#include "docx_paragraphs.h"
#include "engine/document_steps.h"
#include "platform/doubles/scripted_dialogs.h"
#include "services/error_trap.h"
#include "services/location_tags.h"
#include "wordproc/model/document.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace enginetest {

class BackendDocuments : public ::testing::Test {
protected:
    BackendDocuments();

    // A .txt file with one line per paragraph.
    QString writeText(const QString& name, const QStringList& paragraphs);
    QString writeDocx(const QString& name,
                      const std::vector<wordproc::test::Paragraph>& paragraphs);
    // A .docx of the given parts.
    QString writeDocxParts(const QString& name, const wordproc::test::DocxParts& parts);
    // Runs steps 112..128 on the file and returns the working copy's paragraphs.
    QStringList clean(const QString& path, bool linesMode);
    // The same, giving the working copy itself.
    automation::Object cleanCopy(const QString& path, bool linesMode,
                                 engine::RemovalPath removalPath = engine::RemovalPath::Fastest);
    // The document model behind a working copy of the backend.
    static wordproc::Document& modelOf(const automation::Object& copy);
    // The labels of the error reports shown, in order.
    QStringList reportedLabels() const;

    QTemporaryDir folder;
    automation::ClassRegistry registry;
    platform::ScriptedDialogs dialogs;
    platform::ScriptedMessageLoop loop;
    app::ErrorTrap trap{app::tags::PushButton2Click, dialogs};
};

} // namespace enginetest
