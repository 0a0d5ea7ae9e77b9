/*
 * Takes one document through a batch run: a new application copies the source's formatted text
 * into a new document and closes the source, then that copy is unprotected, cleared of frames and
 * deduplicated. Each step runs under a numbered error-trap label; WorkingCopy's flags show which
 * steps completed.
 */
#include "document_steps.h"

#include "engine/document_preparation.h"
#include "engine/duplicate_lines.h"
#include "engine/duplicate_words.h"
#include "engine/word_class.h"

namespace engine {

namespace {

using automation::Object;

Object documents(const Object& application) {
    return application.get(QStringLiteral("Documents")).toObject();
}

Object content(const Object& document) {
    return document.get(QStringLiteral("Content")).toObject();
}

} // namespace

DocumentSteps::DocumentSteps(app::ErrorTrap& trap, platform::Dialogs& dialogs,
                             platform::MessageLoop& loop, automation::ClassRegistry& registry,
                             RemovalPath path)
    : trap_(trap), dialogs_(dialogs), loop_(loop), registry_(registry), path_(path) {}

WorkingCopy DocumentSteps::run(const std::function<QString()>& sourcePath,
                               const std::function<bool()>& linesMode) {
    WorkingCopy result;
    trap_.step(112, [&] { application_ = registry_.createByClassId(WordClassId); });
    openAndCopy(sourcePath, result);
    bool protectionTested = false;
    trap_.step(122, [&] {
        result.stillProtected = StillProtected(workingCopy_, dialogs_);
        protectionTested = true;
    });
    // A copy still protected skips frames and removal but is still returned, so the caller can
    // tell and leave it hidden.
    if (!result.stillProtected) {
        trap_.step(124, [&] {
            ClearFrames(workingCopy_);
            // protectionTested stays false when step 122 fails, so prepared needs both the
            // protection test and the frame clearing to complete.
            result.prepared = protectionTested;
        });
        // Each document's line removal starts from a zero count.
        trap_.step(126, [&] { removalCount_ = 0; });
        removeDuplicates(linesMode);
    }
    result.application = application_;
    result.document = workingCopy_;
    return result;
}

void DocumentSteps::openAndCopy(const std::function<QString()>& sourcePath, WorkingCopy& result) {
    // The source is held only until it is closed, so a file that cannot be opened has no
    // source document to copy from or close.
    Object source;
    trap_.step(114, [&] {
        source = documents(application_).call(QStringLiteral("Open"), {sourcePath()}).toObject();
        // A failed Open leaves source empty and opened false.
        result.opened = true;
    });
    trap_.step(116, [&] {
        workingCopy_ = documents(application_).call(QStringLiteral("add")).toObject();
        result.created = true;
    });
    trap_.step(118, [&] {
        const automation::Variant formatted = content(source).get(QStringLiteral("FormattedText"));
        content(workingCopy_).put(QStringLiteral("FormattedText"), formatted);
        result.copied = true;
    });
    // The source closes even when copying failed; the working copy remains open in application_.
    trap_.step(120, [&] { source.call(QStringLiteral("Close")); });
}

void DocumentSteps::removeDuplicates(const std::function<bool()>& linesMode) {
    // Label 128 tests the option at this document, so changing it mid-run affects later documents.
    if (trap_.test(128, linesMode))
        RemoveDuplicateLines(trap_, workingCopy_, removalCount_, loop_, path_);
    else
        RemoveDuplicateWords(trap_, workingCopy_, loop_, path_);
}

} // namespace engine
