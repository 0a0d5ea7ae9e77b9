/*
 * Builds the two user messages and checks the word processor through the class registry.
 * CheckWordAvailable creates an application object by class name only to test it, then quits it
 * again. IsWordRunning looks up the active object and compares what its default property reads.
 * WarnIfWordOpen turns a running one into a Yes/No question. Every std::exception caught here is
 * ignored, so only a missing object or the user's answer decides the result.
 */
#include "word_availability.h"

#include "engine/word_class.h"

#include <QStringList>
#include <exception>

namespace engine {

// The numbered paragraphs are joined by blank lines (CR LF twice).
QString WordUnavailableMessage() {
    return QStringList{
        QStringLiteral("Error 842001. A normal instance of Word could not be created."),
        QStringLiteral("1. Please make sure Word is installed on this computer."),
        QStringLiteral("2. Please open Word normally and make sure a blank document opens "
                       "immediately without any interrupting window (such as an Word file "
                       "recovery window)."),
        QStringLiteral("3. Please make sure that when you double-click on a DOC or DOCX file "
                       "that Word opens normally without any interrupting messages."),
        QStringLiteral("4. All versions of Word are supported by this software except for the "
                       "rare Word Starter and Student editions.")}
        .join(QStringLiteral("\r\n\r\n"));
}

QString WordOpenWarning() {
    return QStringLiteral("Word may be open. It is recommended that you close Word first. Use "
                          "Ctrl+Alt+Del > Task Manager > WINWORD.EXE if necessary.") +
           QStringLiteral("\r\n\r\n") + QStringLiteral("Would you like to proceed anyway?");
}

WordCheck CheckWordAvailable(platform::Dialogs& dialogs, automation::ClassRegistry& registry) {
    automation::Object application;
    try {
        // A failed creation leaves application as nothing, which the next test catches.
        application = registry.create(WordClassName);
    } catch (const std::exception&) {
        // Only the missing object counts; the failure itself is ignored.
    }
    if (application.isNothing()) {
        try {
            // A failing dialog still ends in EndProgram.
            dialogs.messageBox(WordUnavailableMessage(), platform::style::OkOnly);
        } catch (const std::exception&) {
        }
        return WordCheck::EndProgram;
    }
    try {
        // A Quit that fails still counts as Available.
        application.call(QStringLiteral("Quit"));
    } catch (const std::exception&) {
    }
    return WordCheck::Available;
}

bool IsWordRunning(automation::ClassRegistry& registry) {
    try {
        const automation::Object running = registry.activeObject(WordClassName);
        // Exact, case-sensitive match; any other text gives false.
        return running.defaultValue().toText() == WordApplicationName;
    } catch (const std::exception&) {
        return false;
    }
}

bool WarnIfWordOpen(platform::Dialogs& dialogs, automation::ClassRegistry& registry) {
    if (!IsWordRunning(registry))
        return false;
    // Only Yes lets the run start; any other answer stops it.
    return dialogs.messageBox(WordOpenWarning(), platform::style::YesNo) != platform::answer::Yes;
}

} // namespace engine
