#pragma once

#include <QProcessEnvironment>
#include <QStringList>
#include <functional>

namespace wordproc::convert {

// One start of the converter over a batch of files, all converted by one filter into one
// folder. The converter reports on each input in order, one line each ("convert ..." or
// "Error: ..."); a report resets the time limit, which is per file.
struct BatchCall {
    QString program;
    QStringList arguments; // before the inputs: the profile, the filter, the output folder
    QStringList inputs;    // absolute paths inside the private folder
    QProcessEnvironment environment;
    int secondsPerFile = 60;
    std::function<void()> idle; // called while waiting; may throw to end the call at once
};

struct BatchEnd {
    bool finished = false;      // ran to its end (whatever became of each file)
    int exitCode = 0;           // when finished
    int reported = 0;           // inputs the converter reported on, in order
    bool lastConverted = false; // the last report was a conversion still perhaps being written
    QString failure;            // when not finished: why it was stopped
    QString log;                // what the converter printed
};

// Starts the converter in a process group of its own, without network and killed with this
// process, and waits for it while calling `idle`. A time limit passing without a report, or
// `idle` throwing, kills the whole group.
BatchEnd runBatch(const BatchCall& call);

} // namespace wordproc::convert
