#pragma once

#include "automation/object.h"
#include "engine/direct_access.h"
#include "engine/removal_count.h"
#include "platform/message_loop.h"
#include "services/error_trap.h"

#include <QString>

namespace engine {

// Deletes every later paragraph equal to an earlier one within the stretch each scan compares
// (up to the next blank paragraph), keeping the first; stops once the deletions reach the
// number of paragraphs left. Steps 130..172 run through the trap; removalCount grows with
// every deletion. Step by step it yields once per compared paragraph; by the fastest path
// it passes straight over the paragraphs a scan would only find different, and yields at
// most every 20 ms, with the same result.
void RemoveDuplicateLines(app::ErrorTrap& trap, const automation::Object& workingCopy,
                          RemovalCount& removalCount, platform::MessageLoop& loop,
                          RemovalPath path = RemovalPath::Fastest);

// A paragraph's text as the comparison sees it: every carriage return removed.
QString ComparedText(const QString& paragraphText);
// True when the compared text is empty once leading and trailing spaces are trimmed.
bool IsBlankText(const QString& paragraphText);

} // namespace engine
