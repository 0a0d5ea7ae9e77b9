#pragma once

#include "automation/registry.h"
#include "cli/cli_options.h"

#include <QTextStream>

namespace cli {

// Runs the per-document steps on every file in order and saves each working copy. Writes
// "<input> -> <output>" to `out` per file written and every message to `err`. Returns
// ExitWritten when every file was written, ExitNotWritten otherwise.
int RunFiles(const CliOptions& options, automation::ClassRegistry& registry, QTextStream& out,
             QTextStream& err);

} // namespace cli
