#pragma once

// The tally of a document's removals and the line that tells it to the user.

#include <QString>

namespace wordproc {

// What a document's removals took away, counted as they were made.
struct RemovalCounts {
    int paragraphs = 0;        // whole paragraphs deleted
    int words = 0;             // words deleted from paragraphs that stay
    int wordsInParagraphs = 0; // words of the whole paragraphs deleted
    int emptied = 0;           // of the paragraphs, those that stay, empty (a cell keeps its last)
};

// "12 paragraphs removed", "57 words removed", both joined by a comma; empty for none.
QString describeRemovals(const RemovalCounts& counts);

} // namespace wordproc
