#pragma once

#include "automation/registry.h"
#include "engine/document_list.h"
#include "platform/dialogs.h"
#include "platform/message_loop.h"
#include "services/error_trap.h"

#include <functional>
#include <utility>

namespace engine {

using PrepareFiles = std::function<void(const QStringList&, const std::function<void()>& idle)>;

// What the run reads and drives outside the word processor.
struct BatchRunHooks {
    DocumentList& list;
    std::function<bool()> option1;            // "Remove Duplicate Lines" is selected
    std::function<void(int)> setMousePointer; // pointer::Hourglass or pointer::Default
    platform::Dialogs& dialogs;
    platform::MessageLoop& loop;
    automation::ClassRegistry& registry = automation::ClassRegistry::instance();
    // Given every listed file before the first is opened, with a call that yields to the
    // message loop while it waits: the backend converts the files it reads through another
    // program in one go. None for a backend that needs nothing of the kind.
    PrepareFiles prepareFiles = {};
};

// The Start button's run: every listed document gets a working copy in a new application,
// cleaned in the mode Option1 chooses at that document, and left visible and unsaved.
class BatchRun {
public:
    explicit BatchRun(BatchRunHooks hooks) : hooks_(std::move(hooks)) {}

    // The click handler. Returns at once, showing nothing, while a run is in progress.
    void PushButton2_Click();
    bool busy() const { return Busy; }

private:
    // Steps 108..216, after the checks let the run go ahead.
    void processAll(app::ErrorTrap& trap);

    BatchRunHooks hooks_;
    bool Busy = false;
};

} // namespace engine
