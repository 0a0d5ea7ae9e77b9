#pragma once

#include "automation/registry.h"
#include "cli/cli_options.h"
#include "cli/output_rules.h"
#include "cli/run_report.h"
#include "cli/stream_dialogs.h"
#include "engine/document_steps.h"
#include "platform/message_loop.h"
#include "services/error_trap.h"
#include "wordproc/convert/converter.h"

#include <QString>
#include <QTextStream>
#include <functional>
#include <optional>

namespace cli {

// Installs the backends a registry of classes offers (one registry per worker).
using InstallBackends = std::function<void(automation::ClassRegistry&)>;

// A result LibreOffice writes at the end of the run, from the .docx staged for it, so that
// all of them take one start per format.
struct PendingExport {
    InputOutcome outcome;
    wordproc::convert::Converter::Export file;
};

// What one input gave: the lines it prints, its outcome for the report, and the export
// LibreOffice still has to make of it.
struct FileResult {
    QString out = {}; // for stdout
    QString err = {}; // for stderr
    InputOutcome outcome = {};
    std::optional<PendingExport> pending = {};
    bool failed = false; // not written
};

// The per-document steps of one thread, with a registry, dialogs, error trap and steps of its
// own, so that threads share nothing of the backend. As in one handler run, what a failed
// step leaves carries over to this worker's next input.
class FileWorker {
public:
    FileWorker(const CliOptions& options, OutputRules& rules, const InstallBackends& install);
    FileWorker(const FileWorker&) = delete;
    FileWorker& operator=(const FileWorker&) = delete;

    FileResult process(const QString& input);

private:
    class NoYield : public platform::MessageLoop {
    public:
        void yield() override {}
    };

    const CliOptions& options_;
    OutputRules& rules_;
    automation::ClassRegistry registry_;
    QString messages_;
    QTextStream stream_{&messages_};
    StreamDialogs dialogs_{stream_};
    NoYield loop_;
    app::ErrorTrap trap_;
    engine::DocumentSteps steps_;
};

// The line a written file prints on stdout.
QString writtenLine(const InputOutcome& outcome);

} // namespace cli
