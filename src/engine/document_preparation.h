#pragma once

#include "automation/object.h"
#include "platform/dialogs.h"

#include <QString>

// What the working copy goes through before a removal mode runs.
namespace engine {

// Tries to lift the working copy's protection without a password. True when it is still
// protected afterwards (the protection message has then been shown, if its text could be
// built); False otherwise. Every failure is skipped, a failing test counts as passed; never
// raises.
bool StillProtected(const automation::Object& workingCopy, platform::Dialogs& dialogs);

// Clears the working copy's frames, always the first one: a frame inside a table loses its
// table's text wrapping, any other is deleted. Stops when no frame is left or when a pass
// leaves the frame count unchanged. Raises on the first failing call, leaving the remaining
// frames in place.
void ClearFrames(const automation::Object& workingCopy);

// "<name> is protected. " CR LF CR LF "Please remove read-only protection".
QString ProtectedMessage(const QString& documentName);

} // namespace engine
