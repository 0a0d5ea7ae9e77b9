#include "cli_run.h"

#include "automation/variant.h"
#include "cli/output_rules.h"
#include "cli/stream_dialogs.h"
#include "engine/document_steps.h"
#include "filename/native_files.h"
#include "run_report.h"
#include "services/error_trap.h"
#include "services/location_tags.h"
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

std::int32_t formatFor(const QString& input) {
    return QFileInfo(input).suffix().compare(QStringLiteral("txt"), Qt::CaseInsensitive) == 0
               ? TextFormat
               : DocumentFormat;
}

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

bool save(const engine::WorkingCopy& copy, const QString& input, const QString& output,
          bool trackChanges, StreamDialogs& dialogs) {
    try {
        if (trackChanges && !backendDocument(copy))
            throw automation::Error(automation::errors::InvalidProcedureCall,
                                    QStringLiteral("This word processor cannot save tracked "
                                                   "changes."));
        if (trackChanges)
            backendDocument(copy)->saveAs(output, wordproc::SaveFormat::Docx, true);
        else
            copy.document.callNamed(QStringLiteral("SaveAs2"),
                                    {{QStringLiteral("FileName"), filename::absolutePath(output)},
                                     {QStringLiteral("FileFormat"), formatFor(input)}});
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
    OutputRules rules(options.outputDir, options.files, options.force);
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

    int exitCode = ExitWritten;
    for (const QString& input : options.files) {
        QElapsedTimer timer;
        timer.start();
        dialogs.setSubject(input);
        InputOutcome outcome{.input = input, .linesMode = options.linesMode};
        const QString output = rules.outputFor(input);
        QString reason = options.trackChanges && formatFor(input) == TextFormat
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
                if (!save(copy, input, output, options.trackChanges, dialogs))
                    reason = QStringLiteral("it could not be saved");
            }
            quit(copy);
        }
        outcome.seconds = timer.nsecsElapsed() / 1e9;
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
    try {
        report->finish();
    } catch (const automation::Error& error) {
        err << Printable(OneLine(error.description())) << Qt::endl;
        exitCode = ExitNotWritten;
    }
    return exitCode;
}

} // namespace cli
