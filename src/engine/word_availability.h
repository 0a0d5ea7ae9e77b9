#pragma once

#include "automation/registry.h"
#include "platform/dialogs.h"

#include <QString>

// The routines that deal with the word processor as a whole.
namespace engine {

enum class WordCheck { Available, EndProgram };

// Creates an application object by class name and quits it again. When none can be created,
// shows the 842001 message and returns EndProgram: the caller must end the program at once.
// Never raises.
[[nodiscard]] WordCheck
CheckWordAvailable(platform::Dialogs& dialogs,
                   automation::ClassRegistry& registry = automation::ClassRegistry::instance());

// True when a running application object answers its default property with the word
// processor's exact name; False otherwise, on any failure too.
bool IsWordRunning(automation::ClassRegistry& registry = automation::ClassRegistry::instance());

// True when the run must not start: a word processor is running and the user answered No to
// the warning. Raises whatever the dialogs raise.
bool WarnIfWordOpen(platform::Dialogs& dialogs,
                    automation::ClassRegistry& registry = automation::ClassRegistry::instance());

// The texts of the two messages.
QString WordUnavailableMessage();
QString WordOpenWarning();

} // namespace engine
