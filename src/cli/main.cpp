#include "cli/cli_options.h"
#include "cli/cli_run.h"
#include "filename/native_name.h"
#include "wordproc/objects/backend.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // QCoreApplication::arguments() turns bytes that are not UTF-8 into U+FFFD: a file with
    // such a name could not be opened. Decoded here, every name stays its own bytes.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << filename::decodeName(argv[i]);
    const cli::ParsedCommandLine parsed = cli::parseCommandLine(arguments);
    if (!parsed.options) {
        (parsed.exitCode == cli::ExitUsage ? err : out) << parsed.text << Qt::flush;
        return parsed.exitCode;
    }
    return cli::RunFiles(*parsed.options, wordproc::objects::registerWordBackend, out, err);
}
