#pragma once

// Small documents whose removals are hard to put back as tracked changes: text that was all
// of a hyperlink, an insertion, a field or a content control, a paragraph inside a block
// control, a paragraph just before a table. Shared by the checks at the XML level and by
// those against another office suite.

#include "wordproc/model/document.h"

#include <QString>
#include <vector>

namespace wordproc::test {

struct TrackedFixture {
    const char* name;
    QString body;
    int paragraph = -1; // the paragraph removed, or
    Span span{};        // the characters removed
    // LibreOffice reads the removed text as the value of a field (a simple field's result, a
    // block control's content) and does not apply deletions inside it on accepting.
    bool aFieldValueInLibreOffice = false;
};

std::vector<TrackedFixture> trackedFixtures();

void removeAsTheFixtureSays(Document& document, const TrackedFixture& fixture);

} // namespace wordproc::test
