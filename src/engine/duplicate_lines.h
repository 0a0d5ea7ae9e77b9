#pragma once

#include "app/services/error_trap.h"
#include "automation/object.h"
#include "engine/removal_count.h"
#include "platform/message_loop.h"

#include <QString>

namespace engine {

// Deletes every later paragraph equal to an earlier one within the stretch each scan compares
// (up to the next blank paragraph), keeping the first; stops once the deletions reach the
// number of paragraphs left. Steps 130..172 run through the trap; removalCount grows with
// every deletion. Yields once per compared paragraph.
void RemoveDuplicateLines(app::ErrorTrap& trap, const automation::Object& workingCopy,
                          RemovalCount& removalCount, platform::MessageLoop& loop);

// A paragraph's text as the comparison sees it: every carriage return removed.
QString ComparedText(const QString& paragraphText);
// True when the compared text is empty once leading and trailing spaces are trimmed.
bool IsBlankText(const QString& paragraphText);

} // namespace engine
