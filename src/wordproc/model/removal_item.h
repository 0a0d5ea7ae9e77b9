#pragma once

// One removal of a document, as a list of them shows it.

#include <QString>

namespace wordproc {

struct RemovalItem {
    int number = 0;    // from 1, in the order the removals stand in the document
    int paragraph = 0; // from 1, of the paragraph it stood in before the removals
    QString text;      // what went, without a paragraph's or cell's mark
    bool wholeParagraph = false;
};

// In a document made by Document::withRemovalsShown: the attribute on each revision element of
// a removal, and the one on the runs and paragraph of a restored removal; the value is the
// removal's number.
inline constexpr char removalNumberAttribute[] = "vandrel-removal";
inline constexpr char restoredRemovalAttribute[] = "vandrel-restored";

} // namespace wordproc
