#pragma once

#include "automation/error.h"
#include "wordproc/model/removal_item.h"

#include <QJsonObject>
#include <QString>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace wordproc {
class AtomicFile;
}

namespace cli {

// A document's size as a reader counts it.
struct DocumentSize {
    int paragraphs = 0;
    int words = 0;
};

// What happened to one input, for the report.
struct InputOutcome {
    QString input = {};
    QString output = {}; // empty when not written
    QString reason = {}; // why it was not written
    bool linesMode = true;
    std::optional<DocumentSize> before = {};
    std::optional<DocumentSize> after = {};
    int removed = 0;      // paragraphs in lines mode, words in words mode
    QString summary = {}; // what was removed, for the line on stdout
    // Every removal the run made (listed when there is a report), those put back kept.
    std::vector<wordproc::RemovalItem> removals = {};
    std::set<int> kept = {};
    double seconds = 0;
};

// The outcome as one JSON object.
QJsonObject toJson(const InputOutcome& outcome);

// The --report file: one JSON object per line and input, written as each input is done into
// a temporary file beside it and put in place by finish(), so that a report is whole or not
// there at all.
class RunReport {
public:
    // No file when the path is empty. Raises automation::Error naming the file when it cannot
    // be created.
    explicit RunReport(const QString& path);
    ~RunReport();
    RunReport(const RunReport&) = delete;
    RunReport& operator=(const RunReport&) = delete;

    // A failed write ends the report; finish() tells it.
    void add(const InputOutcome& outcome);
    // Puts the report in place. Raises automation::Error naming the file and the reason when
    // any of it could not be written; nothing is left of it then.
    void finish();

private:
    QString path_;
    std::unique_ptr<wordproc::AtomicFile> file_; // none when no report is asked for
    std::optional<automation::Error> failure_;
};

} // namespace cli
