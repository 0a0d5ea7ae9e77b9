/*
 * Finds the tables a scope touches by walking its paragraphs and merging runs of adjacent in-table
 * paragraphs. count and item both recompute the list on each call, so they reflect the document as
 * it is now.
 */
#include "tables.h"

#include "object_errors.h"
#include "table.h"

namespace wordproc::objects {

namespace {

bool paragraphInTable(const wordproc::Document& model, int index) {
    return model.isInTable(model.paragraph(index).start);
}

} // namespace

int Tables::count() const {
    return int(spans().size());
}

std::vector<Span> Tables::spans() const {
    const auto& model = scope().model();
    const Span span = scope().span();
    const int count = model.paragraphCount();
    const int first = model.paragraphIndexAt(span.start);
    // An empty span uses only the paragraph at its start. Otherwise end − 1 picks the paragraph
    // that holds the last character, and count − 1 caps the result.
    const int last =
        std::min(span.end > span.start ? model.paragraphIndexAt(span.end - 1) : first, count - 1);
    std::vector<Span> tables;
    for (int i = first; i <= last; ++i) {
        if (!paragraphInTable(model, i))
            continue;
        int begin = i;
        // Each run extends back past the scope's start, so a table only partly inside the range
        // comes back whole. For example, a scope starting in paragraph 5 of a table covering
        // paragraphs 3 to 7 gives 3 to 7.
        while (begin > 0 && paragraphInTable(model, begin - 1))
            --begin;
        // Moving i to the end of the run makes the for loop resume after this table, so each table
        // is listed once.
        while (i + 1 < count && paragraphInTable(model, i + 1))
            ++i;
        tables.push_back({model.paragraph(begin).start, model.paragraph(i).end});
    }
    return tables;
}

automation::Object Tables::item(int index) const {
    const auto tables = spans();
    if (index < 1 || index > int(tables.size()))
        throw noSuchMember();
    return automation::Object(
        std::make_shared<Table>(scope().document, scope().model().track(tables[index - 1])));
}

} // namespace wordproc::objects
