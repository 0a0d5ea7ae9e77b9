#include "cli/cli_options.h"
#include "cli/cli_run.h"
#include "wordproc/objects/backend.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const cli::ParsedCommandLine parsed = cli::parseCommandLine(application.arguments());
    if (!parsed.options) {
        (parsed.exitCode == cli::ExitUsage ? err : out) << parsed.text << Qt::flush;
        return parsed.exitCode;
    }
    wordproc::objects::registerWordBackend(automation::ClassRegistry::instance());
    return cli::RunFiles(*parsed.options, automation::ClassRegistry::instance(), out, err);
}
