// Times the phases of one document's run on the real backend: load (Open), copy (the
// working copy and its formatted content), removal (the chosen mode) and save (SaveAs2),
// each alone, and prints them as "load 0.123 copy ... removal ... save ..." in seconds of
// processor time (the machines these run on are shared, and waiting is not work).
//
// Usage: vandrel-phases --lines|--words [--step-by-step] INPUT OUTPUT

#include "automation/registry.h"
#include "automation/variant.h"
#include "engine/duplicate_lines.h"
#include "engine/duplicate_words.h"
#include "engine/word_class.h"
#include "platform/doubles/scripted_dialogs.h"
#include "services/error_trap.h"
#include "services/location_tags.h"
#include "wordproc/objects/backend.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <ctime>

namespace {

using automation::Object;

// Measures processor time of the whole process in laps: each lap() returns the seconds used since
// the previous lap, or since construction for the first, and starts the next one; for example,
// built at 1.20 s and lapped at 1.45 s, it returns 0.25.
class Stopwatch {
public:
    Stopwatch() : last_(now()) {}
    double lap() {
        const double at = now();
        const double seconds = at - last_;
        last_ = at;
        return seconds;
    }

private:
    static double now() {
        timespec time{};
        // CLOCK_PROCESS_CPUTIME_ID counts processor time of all the process's threads, so time
        // spent blocked on disk or waiting for other processes does not show up in the printed
        // phases.
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
    }
    double last_;
};

// Both the source and the working copy are reached through their Content object: the source to
// read its formatted text, the copy to receive it.
Object content(const Object& document) {
    return document.get(QStringLiteral("Content")).toObject();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    // removeAll returns how many it took out, so each flag may appear anywhere and repeatedly;
    // what remains must be exactly INPUT and OUTPUT.
    const bool stepByStep = arguments.removeAll(QStringLiteral("--step-by-step")) > 0;
    const bool lines = arguments.removeAll(QStringLiteral("--lines")) > 0;
    const bool words = arguments.removeAll(QStringLiteral("--words")) > 0;
    // lines == words rejects both giving neither mode and giving both.
    if (lines == words || arguments.size() != 2) {
        std::fprintf(stderr,
                     "usage: vandrel-phases --lines|--words [--step-by-step] INPUT OUTPUT\n");
        return 2;
    }
    const engine::RemovalPath path =
        stepByStep ? engine::RemovalPath::StepByStep : engine::RemovalPath::Fastest;

    automation::ClassRegistry registry;
    wordproc::objects::registerWordBackend(registry);
    platform::ScriptedDialogs dialogs;
    platform::ScriptedMessageLoop loop;
    // Errors the removal reports go through this trap to the scripted dialogs, whose recorded
    // calls decide the exit code at the end.
    app::ErrorTrap trap(app::tags::PushButton2Click, dialogs);
    try {
        const Object word = registry.createByClassId(engine::WordClassId);
        const Object documents = word.get(QStringLiteral("Documents")).toObject();
        // The watch starts only after the registry and the application object exist, so the load
        // lap holds the Open call alone.
        Stopwatch watch;
        const Object source =
            documents.call(QStringLiteral("Open"), {QFileInfo(arguments[0]).absoluteFilePath()})
                .toObject();
        const double load = watch.lap();
        // Closing the source falls inside the copy lap, so its cost is counted as copying, not as
        // removal.
        const Object copy = documents.call(QStringLiteral("add")).toObject();
        content(copy).put(QStringLiteral("FormattedText"),
                          content(source).get(QStringLiteral("FormattedText")));
        source.call(QStringLiteral("Close"));
        const double copying = watch.lap();
        // Only the line mode fills this count, and it is not printed.
        engine::RemovalCount removals = 0;
        if (lines)
            engine::RemoveDuplicateLines(trap, copy, removals, loop, path);
        else
            engine::RemoveDuplicateWords(trap, copy, loop, path);
        const double removal = watch.lap();
        copy.call(QStringLiteral("SaveAs2"), {QFileInfo(arguments[1]).absoluteFilePath()});
        const double save = watch.lap();
        std::printf("load %.4f copy %.4f removal %.4f save %.4f\n", load, copying, removal, save);
        word.call(QStringLiteral("Quit"));
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
    // A run that printed all four phases still exits with 1 when any dialog call was recorded.
    return dialogs.calls().empty() ? 0 : 1;
}
