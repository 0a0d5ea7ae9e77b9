#pragma once

#include <QFile>
#include <QJsonObject>
#include <QString>
#include <optional>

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
    double seconds = 0;
};

// The outcome as one JSON object.
QJsonObject toJson(const InputOutcome& outcome);

// The --report file: one JSON object per line, written as each input is done.
class RunReport {
public:
    // No file when the path is empty. Raises automation::Error naming the file when it cannot
    // be created.
    explicit RunReport(const QString& path);
    void add(const InputOutcome& outcome);

private:
    QFile file_;
};

} // namespace cli
