#pragma once

#include "automation/object.h"
#include "automation/registry.h"
#include "engine/direct_access.h"
#include "engine/removal_count.h"
#include "platform/dialogs.h"
#include "platform/message_loop.h"
#include "services/error_trap.h"

#include <QString>
#include <functional>

namespace engine {

// What one document's steps leave for the caller to show or save.
struct WorkingCopy {
    automation::Object application;
    automation::Object document;
    bool opened = false;         // the source document was opened (step 114 succeeded)
    bool created = false;        // the working copy is this document's (step 116 succeeded)
    bool copied = false;         // the content reached the working copy (step 118 succeeded)
    bool prepared = false;       // protection test and frame clearing succeeded (122, 124)
    bool stillProtected = false; // no removal was made; the copy must not be shown or saved
};

// Steps 112..128 for one listed document after another: a new application object by class
// identifier, Open, a new working copy, the formatted-content copy, Close, the protection
// test, frame clearing and the chosen removal mode. Every step runs through the caller's
// trap. As in one handler run, the application, working copy and removal count keep their
// values from the previous document when a step that sets them fails.
class DocumentSteps {
public:
    // `path` says how the removal modes reach the text (the result is the same either way).
    DocumentSteps(app::ErrorTrap& trap, platform::Dialogs& dialogs, platform::MessageLoop& loop,
                  automation::ClassRegistry& registry, RemovalPath path = RemovalPath::Fastest);

    // sourcePath is read inside step 114, linesMode (Option1's value) inside step 128.
    WorkingCopy run(const std::function<QString()>& sourcePath,
                    const std::function<bool()>& linesMode);

private:
    void openAndCopy(const std::function<QString()>& sourcePath, WorkingCopy& result);
    void removeDuplicates(const std::function<bool()>& linesMode);

    app::ErrorTrap& trap_;
    platform::Dialogs& dialogs_;
    platform::MessageLoop& loop_;
    automation::ClassRegistry& registry_;
    RemovalPath path_;
    automation::Object application_;
    automation::Object workingCopy_;
    RemovalCount removalCount_ = 0;
};

} // namespace engine
