#include "batch_run.h"

#include "engine/document_steps.h"
#include "engine/word_availability.h"
#include "engine/word_class.h"
#include "services/error_trap.h"
#include "services/location_tags.h"

namespace engine {

namespace {

// A test whose only action is a jump: failing, the run goes on with the next step.
template <class F> bool jumpTest(app::ErrorTrap& trap, int label, F&& condition) {
    bool result = false;
    trap.step(label, [&] { result = condition(); });
    return result;
}

} // namespace

void BatchRun::PushButton2_Click() {
    app::ErrorTrap trap(app::tags::PushButton2Click, hooks_.dialogs);
    if (jumpTest(trap, 100, [&] { return Busy; }))
        return;
    trap.step(102, [&] { Busy = true; });
    if (jumpTest(trap, 104, [&] { return hooks_.list.count() == 0; })) {
        trap.step(218, [&] { hooks_.dialogs.messageBox(QStringLiteral("No files added.")); });
    } else if (!jumpTest(trap, 106,
                         [&] { return WarnIfWordOpen(hooks_.dialogs, hooks_.registry); })) {
        processAll(trap);
    }
    trap.step(220, [&] { Busy = false; });
}

void BatchRun::processAll(app::ErrorTrap& trap) {
    trap.step(108, [&] { hooks_.setMousePointer(pointer::Hourglass); });
    int count = 0;
    trap.step(110, [&] { count = hooks_.list.count(); });
    if (hooks_.prepareFiles)
        trap.step(110, [&] {
            QStringList files;
            for (int n = 1; n <= count; ++n)
                files << hooks_.list.text(n);
            hooks_.prepareFiles(files, [&] { hooks_.loop.yield(); });
        });
    DocumentSteps steps(trap, hooks_.dialogs, hooks_.loop, hooks_.registry);
    for (int n = 1; n <= count; ++n) { // 206
        const WorkingCopy copy =
            steps.run([&] { return hooks_.list.text(n); }, [&] { return hooks_.option1(); });
        // Opening, copying and indexing a long document do not yield: what the user did
        // meanwhile (closing the main window) is seen before its window opens.
        hooks_.loop.yield();
        if (!copy.stillProtected)
            trap.step(204, [&] { copy.application.put(QStringLiteral("Visible"), true); });
    }
    trap.step(208, [&] { hooks_.setMousePointer(pointer::Default); });
    trap.step(216, [&] { hooks_.dialogs.messageBox(QStringLiteral("Done.")); });
}

} // namespace engine
