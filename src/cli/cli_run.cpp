#include "cli_run.h"

#include "automation/variant.h"
#include "cli/output_rules.h"
#include "cli/stream_dialogs.h"
#include "engine/document_steps.h"
#include "filename/native_files.h"
#include "run_report.h"
#include "services/error_trap.h"
#include "services/location_tags.h"
#include "wordproc/convert/converter.h"
#include "wordproc/model/words.h"
#include "wordproc/objects/document.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdint>
#include <exception>

namespace cli {

namespace {

constexpr std::int32_t DocumentFormat = 16;
constexpr std::int32_t TextFormat = 2;

class NoYield : public platform::MessageLoop {
public:
    void yield() override {}
};

// A result LibreOffice writes at the end of the run, from the .docx staged for it, so that
// all of them take one start per format.
struct PendingExport {
    InputOutcome outcome;
    wordproc::convert::Converter::Export file;
};

// Why the working copy must not be saved; empty when it may be.
QString unsaveable(const engine::WorkingCopy& copy) {
    if (!copy.opened)
        return QStringLiteral("it cannot be opened");
    if (!copy.created)
        return QStringLiteral("no working copy could be made");
    if (!copy.copied)
        return QStringLiteral("its content could not be copied");
    if (copy.stillProtected)
        return QStringLiteral("its working copy stays protected");
    if (!copy.prepared)
        return QStringLiteral("its working copy could not be prepared");
    return {};
}

// The backend's own document behind the working copy; nullptr for another backend.
wordproc::objects::Document* backendDocument(const engine::WorkingCopy& copy) {
    return copy.document.as<wordproc::objects::Document>();
}

// Saves as .docx, or as .txt when `text`.
bool save(const engine::WorkingCopy& copy, const QString& output, bool text, bool trackChanges,
          StreamDialogs& dialogs) {
    try {
        if (trackChanges && !backendDocument(copy))
            throw automation::Error(automation::errors::InvalidProcedureCall,
                                    QStringLiteral("This word processor cannot save tracked "
                                                   "changes."));
        if (trackChanges)
            backendDocument(copy)->saveAs(output, wordproc::SaveFormat::Docx, true);
        else
            copy.document.callNamed(
                QStringLiteral("SaveAs2"),
                {{QStringLiteral("FileName"), filename::absolutePath(output)},
                 {QStringLiteral("FileFormat"), text ? TextFormat : DocumentFormat}});
        return true;
    } catch (const std::exception& failure) {
        dialogs.tell(app::describe(failure));
        return false;
    }
}

// What was removed, read from the backend's record, and the sizes before and after when
// `withSizes` (counting the words of the whole document is not free).
void measure(const engine::WorkingCopy& copy, bool withSizes, InputOutcome& outcome) {
    const wordproc::objects::Document* document = backendDocument(copy);
    if (!document || document->isClosed())
        return;
    const wordproc::Document& model = document->model();
    const wordproc::RemovalCounts removed = model.removalCounts(withSizes);
    if (withSizes) {
        const DocumentSize after{model.paragraphCount(),
                                 wordproc::visibleWordCount(model.text(model.content()))};
        outcome.after = after;
        outcome.before = DocumentSize{after.paragraphs + removed.paragraphs - removed.emptied,
                                      after.words + removed.words + removed.wordsInParagraphs};
    }
    outcome.removed = outcome.linesMode ? removed.paragraphs : removed.words;
    outcome.summary = wordproc::describeRemovals(removed);
    if (outcome.summary.isEmpty())
        outcome.summary = QStringLiteral("nothing removed");
}

// Raises automation::Error naming the report when the rules of the paths written refuse it.
void checkReport(const QString& path, const OutputRules& rules) {
    if (const std::optional<QString> reason = rules.reportRefusal(path))
        throw automation::Error(
            automation::errors::InvalidProcedureCall,
            QStringLiteral("The report %1 cannot be written: %2").arg(path, *reason));
}

void printWritten(const InputOutcome& outcome, QTextStream& out) {
    out << Printable(outcome.input) << QStringLiteral(" -> ") << Printable(outcome.output);
    if (!outcome.summary.isEmpty())
        out << QStringLiteral(" (") << outcome.summary << u')';
    out << Qt::endl;
}

// Where the copy is saved now: the output itself, or a staged .docx LibreOffice makes the
// output of at the end (then `pending` holds it).
QString saveNowAt(const QString& output, std::optional<PendingExport>& pending) {
    const auto office = wordproc::convert::officeFormatFor(QFileInfo(output).suffix().toLower());
    if (!office)
        return output;
    const QString staged = wordproc::convert::Converter::shared().stagingPath();
    pending = PendingExport{{}, {staged, output, *office}};
    return staged;
}

// Writes the results LibreOffice makes, then reports each as written or not; false when any
// was not.
bool finishExports(std::vector<PendingExport>& pending, OutputRules& rules, StreamDialogs& dialogs,
                   QTextStream& out, RunReport& report) {
    std::vector<wordproc::convert::Converter::Export> files;
    for (const PendingExport& item : pending)
        files.push_back(item.file);
    const auto errors = wordproc::convert::Converter::shared().exportAll(files);
    bool allWritten = true;
    for (std::size_t i = 0; i < pending.size(); ++i) {
        InputOutcome& outcome = pending[i].outcome;
        dialogs.setSubject(outcome.input);
        if (errors[i]) {
            dialogs.tell(errors[i]->description());
            dialogs.tell(QStringLiteral("not written: it could not be saved"));
            outcome.reason = QStringLiteral("it could not be saved");
            outcome.before.reset();
            outcome.after.reset();
            allWritten = false;
        } else {
            rules.written(outcome.output);
            printWritten(outcome, out);
        }
        if (!outcome.reason.isEmpty())
            outcome.output.clear();
        report.add(outcome);
    }
    return allWritten;
}

// The application is invisible and nobody else will close it.
void quit(const engine::WorkingCopy& copy) {
    try {
        copy.application.call(QStringLiteral("Quit"));
    } catch (const std::exception&) {
    }
}

} // namespace

int RunFiles(const CliOptions& options, automation::ClassRegistry& registry, QTextStream& out,
             QTextStream& err) {
    StreamDialogs dialogs(err);
    NoYield loop;
    app::ErrorTrap trap(app::tags::PushButton2Click, dialogs);
    engine::DocumentSteps steps(trap, dialogs, loop, registry,
                                options.stepByStep ? engine::RemovalPath::StepByStep
                                                   : engine::RemovalPath::Fastest);
    OutputRules rules(options.outputDir, options.files, options.force, options.format);
    std::optional<RunReport> report;
    try {
        if (!options.reportFile.isEmpty())
            checkReport(options.reportFile, rules);
        report.emplace(options.reportFile);
    } catch (const automation::Error& error) {
        err << Printable(OneLine(error.description())) << Qt::endl;
        return ExitUsage;
    }
    filename::makeFolders(options.outputDir);
    // Every input LibreOffice reads is converted now, in one start.
    wordproc::convert::Converter::shared().prepare(options.files);

    int exitCode = ExitWritten;
    std::vector<PendingExport> pending;
    for (const QString& input : options.files) {
        QElapsedTimer timer;
        timer.start();
        dialogs.setSubject(input);
        InputOutcome outcome{.input = input, .linesMode = options.linesMode};
        const QString output = rules.outputFor(input);
        const bool text = wordproc::saveFormatOf(output) == wordproc::SaveFormat::Text;
        std::optional<PendingExport> later;
        QString reason = options.trackChanges && text
                             ? QStringLiteral("a .txt file cannot hold tracked changes")
                             : rules.refusal(output).value_or(QString());
        if (reason.isEmpty()) {
            const engine::WorkingCopy copy = steps.run(
                [&] { return filename::absolutePath(input); }, [&] { return options.linesMode; });
            reason = unsaveable(copy);
            if (reason.isEmpty() && !rules.clear(output))
                reason = output + QStringLiteral(" is a symbolic link that cannot be removed");
            if (reason.isEmpty()) {
                measure(copy, !options.reportFile.isEmpty(), outcome);
                if (!save(copy, saveNowAt(output, later), text, options.trackChanges, dialogs))
                    reason = QStringLiteral("it could not be saved");
            }
            quit(copy);
        }
        outcome.seconds = timer.nsecsElapsed() / 1e9;
        if (reason.isEmpty() && later) {
            later->outcome = outcome;
            later->outcome.output = output;
            rules.written(output);
            pending.push_back(std::move(*later));
            continue;
        }
        if (later)
            wordproc::convert::Converter::shared().discard(later->file.docx);
        if (reason.isEmpty()) {
            rules.written(output);
            outcome.output = output;
            printWritten(outcome, out);
        } else {
            outcome.reason = reason;
            outcome.before.reset();
            outcome.after.reset();
            dialogs.tell(QStringLiteral("not written: ") + reason);
            exitCode = ExitNotWritten;
        }
        report->add(outcome);
    }
    if (!pending.empty() && !finishExports(pending, rules, dialogs, out, *report))
        exitCode = ExitNotWritten;
    try {
        report->finish();
    } catch (const automation::Error& error) {
        err << Printable(OneLine(error.description())) << Qt::endl;
        exitCode = ExitNotWritten;
    }
    return exitCode;
}

} // namespace cli
