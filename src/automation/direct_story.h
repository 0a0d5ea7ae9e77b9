#pragma once

// Early binding for the long loops: a backend may answer the member "DirectStory" of a
// document with an object that also implements this interface, so a caller can make its many
// small reads and edits of the main text by direct calls instead of one call by name each.
// A caller must work without it: a backend that lacks the member raises 438.
//
// Positions, spans and effects are those of the document's ranges: `paragraph`, `nextWord`,
// `text`, `objectContent` and `erase` do what Paragraphs(i).Range, Next(2), Text,
// ObjectContent and Delete do on a range.

#include <QString>
#include <cstdint>
#include <optional>

namespace automation {

struct TextSpan {
    std::int32_t start = 0;
    std::int32_t end = 0;
    bool operator==(const TextSpan&) const = default;
};

// What a Delete did: what a range over the span then covers, and whether anything was
// removed (Delete's 1 or 0).
struct Deletion {
    TextSpan range;
    bool removed = false;
};

class DirectStory {
public:
    virtual ~DirectStory() = default;

    // Range.Paragraphs.count.
    virtual int paragraphCount() const = 0;
    // The 0-based ordinal-th paragraph, mark included.
    virtual TextSpan paragraph(int ordinal) const = 0;
    // The ordinal of the paragraph holding the position.
    virtual int paragraphOrdinalAt(std::int32_t position) const = 0;
    // Next(4) and Previous(4) of a range over the span; nullopt for Nothing.
    virtual std::optional<TextSpan> nextParagraph(TextSpan span) const = 0;
    virtual std::optional<TextSpan> previousParagraph(TextSpan span) const = 0;

    // Range.Words.count, counted no further than `limit`: the walk asks only whether there are
    // two words to compare, and a long story need not be read for that.
    virtual int wordCount(int limit) const = 0;
    // Range.Words(1); nullopt for an empty story.
    virtual std::optional<TextSpan> firstWord() const = 0;
    // Next(2) of a range over the span; nullopt for Nothing.
    virtual std::optional<TextSpan> nextWord(TextSpan span) const = 0;

    virtual QString text(TextSpan span) const = 0;
    // ObjectContent of a range over the span.
    virtual QString objectContent(TextSpan span) const = 0;
    // Deletes like a range's Delete.
    virtual Deletion erase(TextSpan span) = 0;
    // What Execute with Replace 2 and Wrap 0 does on a new search object with only
    // MatchWholeWord set, searching from `from` to the end with an empty replacement; raises
    // the errors Execute raises.
    virtual void removeWholeWordsFrom(std::int32_t from, const QString& findText) = 0;
};

} // namespace automation
