#pragma once

#include "cli/cli_options.h"
#include "cli/file_worker.h"

#include <QTextStream>

namespace cli {

// Runs the per-document steps on every file and saves each working copy, options.jobs files
// at a time, each worker thread with a registry `install` fills. Writes "<input> -> <output>"
// to `out` per file written and every message to `err`, file after file in list order, as
// one file after another would. Returns ExitWritten when every file was written,
// ExitNotWritten otherwise.
int RunFiles(const CliOptions& options, const InstallBackends& install, QTextStream& out,
             QTextStream& err);

} // namespace cli
