/*
 * Turns the program's arguments into CliOptions for a run, or into text to print with an exit
 * code. parseCommandLine declares every option on one QCommandLineParser, then checks the
 * arguments in a fixed order and stops at the first failure. Each failure goes through usageError,
 * which appends the full help to its message and yields exit code 2. removalNumbers merges
 * repeated --keep values.
 */
#include "cli_options.h"

#include <QCommandLineParser>
#include <QThread>
#include <algorithm>

namespace cli {

namespace {

// Printed at the head of the help text, both for -h and after every usage error, since usageError
// includes helpText().
const QString Description = QStringLiteral(
    "Removes duplicate paragraphs (--lines) or repeated words (--words) from .docx and .txt\n"
    "documents, one after the other, exactly as Vandrel's Start button does, and writes each\n"
    "result as OUTPUT-DIR/<input's file name> in the input's format (--format chooses one\n"
    "for all). With LibreOffice installed it also reads .doc, .rtf, .odt and the other\n"
    "documents LibreOffice Writer reads, and writes .odt, .doc and .rtf; an input in a format\n"
    "it reads but does not write (.dot, .wpd ...) is written as .docx.\n"
    "\n"
    "Inputs are never written: an output that is one of the inputs is refused, even with\n"
    "--force, and an existing output is refused unless --force is given. A file that cannot\n"
    "be opened, or whose copy stays protected, is reported on stderr and not written; the\n"
    "others are still processed. Every message is printed to stderr as \"<input>: <message>\";\n"
    "every file written is printed to stdout as \"<input> -> <output> (<what was removed>)\".\n"
    "\n"
    "--track-changes writes each .docx, .odt, .doc or .rtf result with every removal as a tracked "
    "deletion by\n"
    "\"Vandrel\", to be accepted or rejected in any word processor; a .txt input cannot hold\n"
    "them and is reported and not written. --report FILE writes one JSON object per line and\n"
    "input: input, output or reason, mode, paragraphs and words before and after, removed,\n"
    "seconds. It is put in place whole at the end; it is refused before any input is read\n"
    "when it would be an input, a result, the output folder, a link or not a regular file,\n"
    "and an existing one is replaced only with --force.\n"
    "\n"
    "--report also lists each removal: its number, the paragraph it stood in (counted in the\n"
    "input) and its text. --keep N[,N...] puts the removals with those numbers back, so that a\n"
    "second run keeps what the report of the first shows should stay; a number that is not\n"
    "one of a file's removals leaves that file not written.\n"
    "\n"
    "-j N processes N files at once (default: one per processor); the output, messages,\n"
    "report and files written are those of one file after another, in list order.\n"
    "\n"
    "Exit status: 0 when every file was written, 1 when any was not (the report included), 2\n"
    "for bad usage or a refused report.");

// The values --format accepts; the match is case-sensitive, so "DOCX" is refused.
const QStringList Formats{QStringLiteral("docx"), QStringLiteral("odt"), QStringLiteral("doc"),
                          QStringLiteral("rtf"), QStringLiteral("txt")};

// "3,7" as {3, 7}; nullopt unless every item is a number from 1.
std::optional<std::set<int>> removalNumbers(const QStringList& values) {
    // A set, so repeats collapse and the numbers come out sorted: --keep 3,7 --keep 3 gives {3,
    // 7}.
    std::set<int> numbers;
    for (const QString& value : values) {
        // Each --keep occurrence may hold several comma-separated items; an empty item, as in
        // "3,", fails toInt and rejects the whole option.
        for (const QString& item : value.split(u',')) {
            bool valid = false;
            const int number = item.trimmed().toInt(&valid);
            if (!valid || number < 1)
                return std::nullopt;
            numbers.insert(number);
        }
    }
    // When --keep is absent this is an empty set, not nullopt, so no removals are put back.
    return numbers;
}

ParsedCommandLine usageError(const QString& message, const QCommandLineParser& parser) {
    // It carries no options, so the caller prints the text and exits with 2 instead of running.
    return {std::nullopt, message + QStringLiteral("\n\n") + parser.helpText(), ExitUsage};
}

} // namespace

ParsedCommandLine parseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(Description);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help."));
    const QCommandLineOption lines(QStringLiteral("lines"),
                                   QStringLiteral("Removes duplicate paragraphs."));
    const QCommandLineOption words(QStringLiteral("words"),
                                   QStringLiteral("Removes repeated words."));
    const QCommandLineOption outputDir(QStringLiteral("output-dir"),
                                       QStringLiteral("Writes the results into <dir>, which is "
                                                      "created when missing."),
                                       QStringLiteral("dir"));
    const QCommandLineOption force(QStringLiteral("force"),
                                   QStringLiteral("Replaces existing outputs."));
    const QCommandLineOption stepByStep(
        QStringLiteral("step-by-step"),
        QStringLiteral("Runs the removal as its literal steps, one call by name each, without "
                       "the faster paths. Much slower on long documents; the result is the "
                       "same, so this is the way to check a result against the reference."));
    const QCommandLineOption trackChanges(
        QStringLiteral("track-changes"),
        QStringLiteral("Writes .docx results with the removals as tracked deletions."));
    const QCommandLineOption format(
        QStringLiteral("format"),
        QStringLiteral("Writes every result as <format>: docx, odt, doc, rtf or txt (odt, doc "
                       "and rtf need LibreOffice)."),
        QStringLiteral("format"));
    const QCommandLineOption report(QStringLiteral("report"),
                                    QStringLiteral("Writes one JSON line per input to <file>."),
                                    QStringLiteral("file"));
    // When -j is absent, value() returns this default: the processor count, raised to 1 when
    // idealThreadCount reports less.
    const QCommandLineOption jobs(
        QStringLiteral("j"),
        QStringLiteral("Processes <n> files at once (default: the number of processors)."),
        QStringLiteral("n"), QString::number(std::max(1, QThread::idealThreadCount())));
    const QCommandLineOption keep(
        QStringLiteral("keep"),
        QStringLiteral("Puts back the removals numbered <n,...> as --report lists them."),
        QStringLiteral("n,..."));
    parser.addOptions({help, lines, words, outputDir, force, stepByStep, trackChanges, format,
                       report, jobs, keep});
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("The documents to clean: .docx, .txt and, with "
                                                "LibreOffice, .doc, .rtf, .odt ..."),
                                 QStringLiteral("FILE..."));

    // parse() fails on an unknown option or an option missing its value, and its message heads the
    // usage error.
    if (!parser.parse(arguments))
        return usageError(parser.errorText(), parser);
    // Checked before the other rules, so -h alone prints the help with exit code 0 even without
    // FILE or --output-dir.
    if (parser.isSet(help))
        return {std::nullopt, parser.helpText(), ExitWritten};
    // The two are equal when both or neither are given; either way the run has no single mode.
    if (parser.isSet(lines) == parser.isSet(words))
        return usageError(QStringLiteral("Choose exactly one of --lines and --words."), parser);
    // An absent option and one given an empty value both read as empty here.
    if (parser.value(outputDir).isEmpty())
        return usageError(QStringLiteral("--output-dir is required."), parser);
    if (parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("No FILE given."), parser);
    // QCommandLineParser keeps every repeat of an option, so these four are refused when given
    // twice. The message names each by its first name, which for -j is "j".
    for (const QCommandLineOption* once : {&outputDir, &report, &format, &jobs})
        if (parser.values(*once).size() > 1)
            return usageError(
                QStringLiteral("--%1 may be given only once.").arg(once->names().constFirst()),
                parser);
    if (parser.isSet(format) && !Formats.contains(parser.value(format)))
        return usageError(QStringLiteral("--format takes one of %1.").arg(Formats.join(u", ")),
                          parser);
    // A --report given an empty value passes the parser and is refused here; an absent --report
    // leaves reportFile empty, meaning no report.
    if (parser.isSet(report) && parser.value(report).isEmpty())
        return usageError(QStringLiteral("--report needs a file name."), parser);
    bool jobsValid = false;
    // toInt fails on text such as "two", and 0 or a negative count is refused, so jobs is always
    // at least 1.
    const int jobCount = parser.value(jobs).toInt(&jobsValid);
    if (!jobsValid || jobCount < 1)
        return usageError(QStringLiteral("-j takes a number of files, 1 or more."), parser);
    // values() holds every --keep given; "0", "-1" or "x" anywhere makes the result nullopt.
    const std::optional<std::set<int>> kept = removalNumbers(parser.values(keep));
    if (!kept)
        return usageError(QStringLiteral("--keep takes removal numbers, 1 or more, separated by "
                                         "commas."),
                          parser);
    // Aggregate initialization: the values must stay in the order CliOptions declares its fields.
    // linesMode is true exactly when --lines was given, since the check above allows only one of
    // the two modes.
    return {CliOptions{parser.isSet(lines), parser.value(outputDir), parser.isSet(force),
                       parser.isSet(stepByStep), parser.isSet(trackChanges), parser.value(report),
                       parser.value(format), jobCount, *kept, parser.positionalArguments()},
            {},
            ExitWritten};
}

} // namespace cli
