#pragma once

#include "app/services/error_trap.h"
#include "automation/object.h"
#include "platform/message_loop.h"

#include <QString>

namespace engine {

// Walks the working copy word by word and, for each qualifying word, removes every later
// whole-word occurrence with one replace-all over the rest of the document. Steps 174..202
// run through the trap. Yields once per search.
void RemoveDuplicateWords(app::ErrorTrap& trap, const automation::Object& workingCopy,
                          platform::MessageLoop& loop);

// True when the word's first character code is above 47 and it is no space separator.
// Raises 5 for an empty text.
bool IsQualifyingWord(const QString& wordText);

} // namespace engine
