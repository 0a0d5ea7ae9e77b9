/*
 * Declares the automation object returned by a document's DirectStory member. It implements the
 * automation direct-story interface over the document model: paragraphs by ordinal, by position
 * and by neighbour, words, the text and object content of a span, erasing, and whole-word removal.
 * Each of these methods reads the model through the document it holds.
 */
#pragma once

#include "automation/direct_story.h"
#include "automation/dispatch.h"
#include "wordproc/model/document.h"

#include <memory>
#include <optional>

namespace wordproc::objects {

class Document;

// What a document's member "DirectStory" returns: its main text by direct calls (it has no
// members by name). Holds the document; raises 5825 once the document is closed.
class DirectStory : public automation::Dispatch, public automation::DirectStory {
public:
    explicit DirectStory(std::shared_ptr<Document> document);

    automation::Variant invoke(const QString& member, automation::CallKind kind,
                               const automation::Arguments& args) override;

    int paragraphCount() const override;
    automation::TextSpan paragraph(int ordinal) const override;
    int paragraphOrdinalAt(std::int32_t position) const override;
    std::optional<automation::TextSpan> nextParagraph(automation::TextSpan span) const override;
    std::optional<automation::TextSpan> previousParagraph(automation::TextSpan span) const override;
    int wordCount(int limit) const override;
    std::optional<automation::TextSpan> firstWord() const override;
    std::optional<automation::TextSpan> nextWord(automation::TextSpan span) const override;
    QString text(automation::TextSpan span) const override;
    QString objectContent(automation::TextSpan span) const override;
    automation::Deletion erase(automation::TextSpan span) override;
    void removeWholeWordsFrom(std::int32_t from, const QString& findText) override;

private:
    // Resolves the document's model and raises once the document is closed; every interface method
    // reads through it.
    wordproc::Document& model() const;

    // Shared ownership keeps the Document object alive while the story is held, but closing the
    // document still empties its model.
    std::shared_ptr<Document> document_;
};

} // namespace wordproc::objects
