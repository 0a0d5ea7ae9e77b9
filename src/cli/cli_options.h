#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <set>

namespace cli {

struct CliOptions {
    bool linesMode = true; // --lines; --words otherwise
    QString outputDir;
    bool force = false;        // replace existing outputs that are not inputs
    bool stepByStep = false;   // the literal steps alone, to check a result against them
    bool trackChanges = false; // write .docx outputs with the removals as tracked deletions
    QString reportFile;        // one JSON object per input; none when empty
    QString format;            // docx, odt, doc, rtf or txt for every result; empty: each input's
    int jobs = 1;              // files processed at once
    std::set<int> keep;        // removals put back, numbered as the report lists them
    QStringList files;         // in the order given
};

inline constexpr int ExitWritten = 0;
inline constexpr int ExitNotWritten = 1;
inline constexpr int ExitUsage = 2;

// The outcome of reading the command line: options to run with, or text to print and an exit
// code (the help with 0, a usage error with 2).
struct ParsedCommandLine {
    std::optional<CliOptions> options;
    QString text;
    int exitCode = ExitWritten;
};

// Reads `arguments` (the program name first).
ParsedCommandLine parseCommandLine(const QStringList& arguments);

} // namespace cli
