/*
 * Adapts a document's model to the automation direct-story interface by converting automation text
 * spans to model spans and back. Every call goes through model(), which raises once the document
 * is closed, so a held DirectStory fails instead of reading stale text. Calls to members by name
 * always raise memberNotSupported.
 */
#include "direct_story.h"

#include "document.h"

namespace wordproc::objects {

using automation::TextSpan;

namespace {

Span toModel(TextSpan span) {
    return {span.start, span.end};
}

// An absent model span stays absent, so callers see the end of the paragraph or word sequence as
// nullopt.
std::optional<TextSpan> fromModel(const std::optional<Span>& span) {
    if (!span)
        return std::nullopt;
    return TextSpan{span->start, span->end};
}

} // namespace

DirectStory::DirectStory(std::shared_ptr<Document> document) : document_(std::move(document)) {}

automation::Variant DirectStory::invoke(const QString&, automation::CallKind,
                                        const automation::Arguments&) {
    throw automation::memberNotSupported();
}

wordproc::Document& DirectStory::model() const {
    return document_->model();
}

int DirectStory::paragraphCount() const {
    return model().paragraphCount();
}

TextSpan DirectStory::paragraph(int ordinal) const {
    return *fromModel(model().paragraph(ordinal));
}

int DirectStory::paragraphOrdinalAt(std::int32_t position) const {
    return model().paragraphIndexAt(position);
}

std::optional<TextSpan> DirectStory::nextParagraph(TextSpan span) const {
    return fromModel(model().nextParagraph(toModel(span)));
}

std::optional<TextSpan> DirectStory::previousParagraph(TextSpan span) const {
    return fromModel(model().previousParagraph(toModel(span)));
}

// Counts over the whole main text, passing limit to the model unchanged.
int DirectStory::wordCount(int limit) const {
    return model().wordCountIn(model().content(), limit);
}

std::optional<TextSpan> DirectStory::firstWord() const {
    return fromModel(model().wordIn(model().content(), 0));
}

std::optional<TextSpan> DirectStory::nextWord(TextSpan span) const {
    return fromModel(model().nextWord(toModel(span)));
}

QString DirectStory::text(TextSpan span) const {
    return model().text(toModel(span));
}

QString DirectStory::objectContent(TextSpan span) const {
    return model().objectContent(toModel(span));
}

automation::Deletion DirectStory::erase(TextSpan span) {
    // The span is tracked before the erase so that its ends can be read back after the model has
    // moved them. The returned span is where those tracked ends lie after the erase, and the flag
    // is true only when the model reported more than zero characters erased.
    const std::shared_ptr<LiveSpan> live = model().track(toModel(span));
    const bool removed = model().erase(live->span()) > 0;
    return {{live->start(), live->end()}, removed};
}

void DirectStory::removeWholeWordsFrom(std::int32_t from, const QString& findText) {
    model().removeWholeWordsFrom(from, findText);
}

} // namespace wordproc::objects
