/*
 * FileWorker::process takes one input through its whole life. It gets the output path from
 * OutputRules and refuses early when the rules forbid that path, or when tracked changes are asked
 * for a .txt output. Otherwise it runs the document steps to get a working copy, checks that the
 * copy may be saved, then clears a symbolic link at the output, puts back kept removals, measures
 * the result and saves it. Outputs in a format LibreOffice produces are saved as a staged .docx
 * and handed back as a pending export. Every message goes through dialogs_ into messages_ and
 * comes back as the result's err, emptied for the next input.
 */
#include "file_worker.h"

#include "automation/variant.h"
#include "filename/native_files.h"
#include "services/location_tags.h"
#include "wordproc/model/words.h"
#include "wordproc/objects/document.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdint>
#include <exception>
#include <utility>

namespace cli {

namespace {

constexpr std::int32_t DocumentFormat = 16;
constexpr std::int32_t TextFormat = 2;

// Why the working copy must not be saved; empty when it may be.
QString unsaveable(const engine::WorkingCopy& copy) {
    // The checks follow the order of the steps, so only the first failure is reported: a copy that
    // was neither opened nor created gives just "it cannot be opened".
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
    // Any std::exception from either save path is told through dialogs and turned into false,
    // which process reports as "it could not be saved".
    try {
        // Tracked changes are kept only through the backend's own saveAs with its third argument
        // true. The SaveAs2 call is never given such an option, so any other backend is refused
        // here.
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
    // With another backend or a closed document, outcome stays as it was: removed 0, summary
    // empty, sizes unset. The stdout line then has no parenthesis and the report has no sizes.
    const wordproc::objects::Document* document = backendDocument(copy);
    if (!document || document->isClosed())
        return;
    const wordproc::Document& model = document->model();
    const wordproc::RemovalCounts removed = model.removalCounts(withSizes);
    if (withSizes) {
        // The size before is rebuilt from the size after: 10 paragraphs after, 3 removed
        // paragraphs and 1 emptied give 10+3-1 = 12 before; 200 words after, 15 removed words and
        // 40 words in removed paragraphs give 255.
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

// Lists the removals for the report and puts back those `keep` names; why the copy must not
// be saved when they cannot be put back.
QString chooseRemovals(const engine::WorkingCopy& copy, bool listed, const std::set<int>& keep,
                       InputOutcome& outcome, StreamDialogs& dialogs) {
    // With nothing to list or keep, any backend may go on to be saved.
    if (!listed && keep.empty())
        return {};
    wordproc::objects::Document* document = backendDocument(copy);
    if (!document)
        return QStringLiteral("this word processor cannot put removals back");
    if (listed) {
        // A failed listing is only told; the save still goes ahead, and the report then lists no
        // removals.
        try {
            outcome.removals = document->model().removalList();
        } catch (const automation::Error& error) {
            dialogs.tell(error.description());
        }
    }
    // A failure to put removals back becomes the reason the file is not written. outcome.kept is
    // set only when this succeeds.
    try {
        if (!keep.empty())
            document->chooseRemovals(keep);
        outcome.kept = keep;
        return {};
    } catch (const automation::Error& error) {
        return error.description();
    }
}

// Where the copy is saved now: the output itself, or a staged .docx LibreOffice makes the
// output of at the end (then `pending` holds it).
QString saveNowAt(const QString& output, std::optional<PendingExport>& pending) {
    // Only suffixes for which officeFormatFor gives a format are staged; every other output is
    // saved directly.
    const auto office = wordproc::convert::officeFormatFor(QFileInfo(output).suffix().toLower());
    if (!office)
        return output;
    const QString staged = wordproc::convert::Converter::shared().stagingPath();
    // The pending outcome is left empty here; process fills it in once the input is done.
    pending = PendingExport{{}, {staged, output, *office}};
    return staged;
}

// The application is invisible and nobody else will close it.
void quit(const engine::WorkingCopy& copy) {
    // Errors from Quit are dropped, since the file's result is already decided by then.
    try {
        copy.application.call(QStringLiteral("Quit"));
    } catch (const std::exception&) {
    }
}

} // namespace

QString writtenLine(const InputOutcome& outcome) {
    QString line = Printable(outcome.input) + QStringLiteral(" -> ") + Printable(outcome.output);
    if (!outcome.summary.isEmpty())
        line += QStringLiteral(" (") + outcome.summary + u')';
    return line + u'\n';
}

// trap_ and steps_ are built from dialogs_, loop_ and registry_, which are declared before them
// and so exist first. The registry is filled in the body, before any call to process.
FileWorker::FileWorker(const CliOptions& options, OutputRules& rules,
                       const InstallBackends& install)
    : options_(options), rules_(rules), trap_(app::tags::PushButton2Click, dialogs_),
      steps_(trap_, dialogs_, loop_, registry_,
             options.stepByStep ? engine::RemovalPath::StepByStep : engine::RemovalPath::Fastest) {
    install(registry_);
}

FileResult FileWorker::process(const QString& input) {
    QElapsedTimer timer;
    timer.start();
    dialogs_.setSubject(input);
    // linesMode is set at once, so that a refused input still reports its mode.
    FileResult result{.outcome = {.input = input, .linesMode = options_.linesMode}};
    InputOutcome& outcome = result.outcome;
    const QString output = rules_.outputFor(input);
    const bool text = wordproc::saveFormatOf(output) == wordproc::SaveFormat::Text;
    std::optional<PendingExport> later;
    // These refusals come before anything is opened: tracked changes into .txt first, then
    // whatever OutputRules::refusal gives.
    QString reason = options_.trackChanges && text
                         ? QStringLiteral("a .txt file cannot hold tracked changes")
                         : rules_.refusal(output).value_or(QString());
    if (reason.isEmpty()) {
        const engine::WorkingCopy copy = steps_.run([&] { return filename::absolutePath(input); },
                                                    [&] { return options_.linesMode; });
        reason = unsaveable(copy);
        // A link at the output is removed only once the copy is known to be saveable.
        if (reason.isEmpty() && !rules_.clear(output))
            reason = output + QStringLiteral(" is a symbolic link that cannot be removed");
        if (reason.isEmpty())
            reason = chooseRemovals(copy, !options_.reportFile.isEmpty(), options_.keep, outcome,
                                    dialogs_);
        if (reason.isEmpty()) {
            // Sizes are counted only when a report is asked for, since counting words is costly.
            measure(copy, !options_.reportFile.isEmpty(), outcome);
            // saveNowAt may fill `later` even when the save then fails; that staged file is
            // discarded further down.
            if (!save(copy, saveNowAt(output, later), text, options_.trackChanges, dialogs_))
                reason = QStringLiteral("it could not be saved");
        }
        // Quit runs whenever a copy was sought, however the steps after it ended.
        quit(copy);
    }
    // Seconds run from the start of process. The pending outcome is copied after this, so its time
    // leaves out the later LibreOffice conversion.
    outcome.seconds = timer.nsecsElapsed() / 1e9;
    // A staged success is marked written now, so a later input with the same output is refused
    // before the conversion runs. No stdout line is made for it here.
    if (reason.isEmpty() && later) {
        later->outcome = outcome;
        later->outcome.output = output;
        result.pending = std::move(later);
        rules_.written(output);
    } else {
        // A staged .docx is removed when the save did not succeed.
        if (later)
            wordproc::convert::Converter::shared().discard(later->file.docx);
        if (reason.isEmpty()) {
            rules_.written(output);
            outcome.output = output;
            result.out = writtenLine(outcome);
        } else {
            // Sizes are reset so that the report of an unwritten input has no before, after or
            // removed.
            outcome.reason = reason;
            outcome.before.reset();
            outcome.after.reset();
            dialogs_.tell(QStringLiteral("not written: ") + reason);
            result.failed = true;
        }
    }
    // The flush puts all buffered text into messages_; the exchange hands it over and empties it
    // for the next input.
    stream_.flush();
    result.err = std::exchange(messages_, {});
    return result;
}

} // namespace cli
