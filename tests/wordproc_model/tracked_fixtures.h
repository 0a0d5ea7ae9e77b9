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
};

std::vector<TrackedFixture> trackedFixtures();

void removeAsTheFixtureSays(Document& document, const TrackedFixture& fixture);

} // namespace wordproc::test
