#pragma once

#include "automation/registry.h"

namespace wordproc::objects {

// Installs the word processor as the class "Word.Application" (also reachable by its class
// identifier). Each creation makes an independent, invisible application that becomes the
// running object of its class in `registry` while it is visible.
void registerWordBackend(automation::ClassRegistry& registry);

} // namespace wordproc::objects
