#pragma once

#include "automation/object.h"
#include "engine/direct_access.h"
#include "platform/message_loop.h"
#include "services/error_trap.h"

#include <QString>

namespace engine {

// Walks the working copy word by word and, for each qualifying word, removes every later
// whole-word occurrence with one replace-all over the rest of the document. Steps 174..202
// run through the trap. Step by step it yields once per search; by the fastest path the
// backend searches only the paragraphs that can hold a match, and it yields at most every
// 20 ms, with the same result.
void RemoveDuplicateWords(app::ErrorTrap& trap, const automation::Object& workingCopy,
                          platform::MessageLoop& loop, RemovalPath path = RemovalPath::Fastest);

// True when the word's first character code is above 47 and it is no space separator.
// Raises 5 for an empty text.
bool IsQualifyingWord(const QString& wordText);

} // namespace engine
