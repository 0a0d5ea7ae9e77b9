// Walking a document by paragraph and by word, and ranges that stay right across edits.

#include "word_fixture.h"

namespace wordproc::test {
namespace {

using automation::Object;
using automation::Variant;

// Unit codes for Next and Previous, the same values the member table passes for paragraph and word
// steps.
constexpr std::int32_t paragraphUnit = 4;
constexpr std::int32_t wordUnit = 2;

class Navigation : public WordFixture {
protected:
    // Uses a new application for each document.
    Object openParagraphs(const QStringList& texts) {
        return open(newApplication(),
                    writeDocx(QStringLiteral("walk.docx"), {paragraphsXml(texts)}));
    }

    // Goes through the whole range's Paragraphs collection with a 16-bit index, then takes that
    // paragraph's Range.
    static Object paragraphRange(const Object& document, int index) {
        return document.get(QStringLiteral("Range"))
            .toObject()
            .get(QStringLiteral("Paragraphs"), {Variant(std::int16_t(index))})
            .toObject()
            .get(QStringLiteral("Range"))
            .toObject();
    }

    // The texts met walking from `from` in one direction until Nothing.
    static QStringList walk(Object from, std::int32_t unit, const char* direction) {
        QStringList texts;
        // The walk includes from itself and stops at the first Nothing returned by Next or
        // Previous, so both ends of the document are checked.
        for (Object at = from; !at.isNothing();
             at = at.call(QString::fromLatin1(direction), {Variant(unit)}).toObject())
            texts << at.get(QStringLiteral("Text")).toText();
        return texts;
    }

    static QString text(const Object& range) { return range.get(QStringLiteral("Text")).toText(); }
};

// From paragraph 1 forward and from paragraph 3 backward, each walk visits all three paragraphs
// and then gets Nothing.
TEST_F(Navigation, ParagraphsWalkInOrderAndEndInNothingAtBothEnds) {
    const Object document = openParagraphs({"A", "B", "C"});
    EXPECT_EQ(walk(paragraphRange(document, 1), paragraphUnit, "Next"),
              QStringList({"A\r", "B\r", "C\r"}));
    EXPECT_EQ(walk(paragraphRange(document, 3), paragraphUnit, "Previous"),
              QStringList({"C\r", "B\r", "A\r"}));
}

// Paragraph marks count as words of their own, and a trailing space stays with its word: "one ",
// "two", "\r", "three", "\r". The last word is fetched through the default member (empty name)
// with index equal to count. The backward walk, reversed, must match the forward one.
TEST_F(Navigation, WordsWalkInOrderAndEndInNothingAtBothEnds) {
    const Object document = openParagraphs({"one two", "three"});
    const Object words =
        document.get(QStringLiteral("Range")).toObject().get(QStringLiteral("Words")).toObject();
    const Object first = words.get(QStringLiteral("Item"), {Variant(std::int16_t(1))}).toObject();
    const QStringList forward = walk(first, wordUnit, "Next");
    EXPECT_EQ(forward, QStringList({"one ", "two", "\r", "three", "\r"}));
    const Object last =
        words
            .get(QString(), {Variant(std::int16_t(words.get(QStringLiteral("count")).toInteger()))})
            .toObject();
    QStringList backward = walk(last, wordUnit, "Previous");
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, forward);
}

// Deleting "A\r" (two characters) before the third paragraph moves that range's start from 4 to 2,
// and its text stays "C\r".
TEST_F(Navigation, RangeFollowsEditsBeforeIt) {
    const Object document = openParagraphs({"A", "B", "C"});
    const Object third = paragraphRange(document, 3);
    paragraphRange(document, 1).call(QStringLiteral("Delete"));
    EXPECT_EQ(text(third), "C\r");
    EXPECT_EQ(third.get(QStringLiteral("Start")).toLong(), 2);
}

// The duplicate-lines walk deletes a candidate and steps back from the point of deletion.
TEST_F(Navigation, DeletedParagraphCollapsesSoPreviousThenNextContinues) {
    // Deleting the second "A\r" collapses the range at position 4. Previous from there gives
    // "B\r", and Next from that range gives "C\r".
    const Object document = openParagraphs({"A", "B", "A", "C"});
    Object candidate = paragraphRange(document, 3);
    candidate.call(QStringLiteral("Delete"));
    candidate = candidate.call(QStringLiteral("Previous"), {Variant(paragraphUnit)}).toObject();
    EXPECT_EQ(text(candidate), "B\r");
    candidate = candidate.call(QStringLiteral("Next"), {Variant(paragraphUnit)}).toObject();
    EXPECT_EQ(text(candidate), "C\r");
}

// The deleted range collapses at the end of the story. Previous still finds "B\r", Next is
// Nothing, and two paragraphs remain.
TEST_F(Navigation, DeletingTheFinalParagraphLeavesTheOneBeforeLast) {
    const Object document = openParagraphs({"A", "B", "C"});
    const Object last = paragraphRange(document, 3);
    last.call(QStringLiteral("Delete"));
    EXPECT_EQ(text(document.get(QStringLiteral("Content")).toObject()), "A\rB\r");
    EXPECT_EQ(text(last.call(QStringLiteral("Previous"), {Variant(paragraphUnit)}).toObject()),
              "B\r");
    EXPECT_TRUE(last.call(QStringLiteral("Next"), {Variant(paragraphUnit)}).isNothing());
    EXPECT_EQ(
        document.get(QStringLiteral("Paragraphs")).toObject().get(QStringLiteral("Count")).toLong(),
        2);
}

// Range(0, 2) covers only "A\r". Moving End to 5 reaches into "C\r" (4-6). The same collection
// object then counts 3, so it follows the range's current bounds.
TEST_F(Navigation, CollectionOfARangeFollowsTheRange) {
    const Object document = openParagraphs({"A", "B", "C"});
    const Object range =
        document.call(QStringLiteral("Range"), {Variant(0), Variant(2)}).toObject();
    const Object paragraphs = range.get(QStringLiteral("Paragraphs")).toObject();
    EXPECT_EQ(paragraphs.get(QStringLiteral("Count")).toLong(), 1);
    range.put(QStringLiteral("End"), Variant(std::int32_t(5)));
    EXPECT_EQ(paragraphs.get(QStringLiteral("Count")).toLong(), 3);
}

} // namespace
} // namespace wordproc::test
