// The search object: Execute with the named arguments the engine passes and the options it
// reads, on the range it was taken from.

#include "word_fixture.h"

namespace wordproc::test {
namespace {

using automation::Object;
using automation::Variant;
using Named = std::vector<std::pair<QString, Variant>>;

// One Execute call: the paragraphs of a fresh document, where the search range starts, the named
// arguments, the expected return value and the whole document text afterwards.
struct FindCase {
    const char* label;
    QStringList paragraphs;
    int searchFrom; // the search range runs from here to the end
    Named arguments;
    bool found;
    QString textAfter; // the whole document
};

std::ostream& operator<<(std::ostream& out, const FindCase& c) {
    return out << c.label;
}

// Replaces whole-word matches with nothing. As the cases show, Replace 2 acts on every match and 1
// on the first only. Wrap 0 keeps the search inside the range, and 1 lets it go round the
// document.
Named removeAll(const QString& text, int wrap = 0) {
    return {{"FindText", text},
            {"ReplaceWith", ""},
            {"Replace", Variant(std::int32_t(2))},
            {"Wrap", Variant(std::int32_t(wrap))},
            {"MatchWholeWord", true}};
}

// Positions count one character per paragraph mark. In "the cat and the dog", start 4 is past the
// first "the" (0-3), so only the second goes, leaving a double space. In {"dog", "dog cat"}, the
// first paragraph takes 0-3 with its mark, so start 4 begins the second paragraph. In {"dog",
// "cat"} nothing matches after 4 unless the search wraps.
const FindCase cases[] = {
    {"LaterWholeWordsGo", {"the cat and the dog"}, 4, removeAll("the"), true, "the cat and  dog\r"},
    {"LongerWordsStay", {"cat category cat"}, 4, removeAll("cat"), true, "cat category \r"},
    {"EarlierOccurrencesStay", {"dog", "dog cat"}, 4, removeAll("dog"), true, "dog\r cat\r"},
    {"NothingAfterTheRange", {"dog", "cat"}, 4, removeAll("dog"), false, "dog\rcat\r"},
    {"WrapGoesRoundTheDocument", {"dog", "cat"}, 4, removeAll("dog", 1), true, "\rcat\r"},
    {"ReplaceOneLeavesTheRest",
     {"a b a b a"},
     0,
     {{"FindText", "a"}, {"ReplaceWith", "x"}, {"Replace", Variant(std::int32_t(1))}},
     true,
     "x b a b a\r"},
    {"MatchCaseArgument",
     {"Cat cat CAT"},
     0,
     {{"FindText", "cat"},
      {"ReplaceWith", ""},
      {"Replace", Variant(std::int32_t(2))},
      {"MatchCase", true}},
     true,
     "Cat  CAT\r"},
    {"CaseIgnoredByDefault",
     {"Cat cat"},
     0,
     {{"FindText", "CAT"}, {"ReplaceWith", "dog"}, {"Replace", Variant(std::int32_t(2))}},
     true,
     "dog dog\r"},
};

class Execute : public WordFixture, public ::testing::WithParamInterface<FindCase> {
protected:
    // Each call creates a new application and rewrites find.docx.
    Object openParagraphs(const QStringList& texts) {
        return open(newApplication(),
                    writeDocx(QStringLiteral("find.docx"), {paragraphsXml(texts)}));
    }
    static Object searchRange(const Object& document, int from) {
        // Starts from the whole-document range and moves only Start, so the search range always
        // ends at the end of the document.
        const Object range = document.get(QStringLiteral("Range")).toObject();
        range.put(QStringLiteral("Start"), Variant(std::int32_t(from)));
        return range;
    }
    static QString allText(const Object& document) {
        return document.get(QStringLiteral("Content"))
            .toObject()
            .get(QStringLiteral("Text"))
            .toText();
    }
};

TEST_P(Execute, ChangesOnlyWhatItShould) {
    const FindCase& c = GetParam();
    const Object document = openParagraphs(c.paragraphs);
    // The lowercase member name also exercises case-insensitive lookup.
    const Object find = searchRange(document, c.searchFrom).get(QStringLiteral("find")).toObject();
    EXPECT_EQ(find.callNamed(QStringLiteral("Execute"), c.arguments).toBool(), c.found);
    EXPECT_EQ(allText(document), c.textAfter);
}

INSTANTIATE_TEST_SUITE_P(Find, Execute, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.label); });

// Without a Replace argument, a successful Execute moves the range itself onto the match: "two" at
// 4-7.
TEST_F(Execute, FindingWithoutReplacingMovesTheRangeOntoTheMatch) {
    const Object document = openParagraphs({"one two three"});
    const Object range = searchRange(document, 0);
    const Object find = range.get(QStringLiteral("Find")).toObject();
    EXPECT_TRUE(find.callNamed(QStringLiteral("Execute"), {{"FindText", "two"}}).toBool());
    EXPECT_EQ(range.get(QStringLiteral("Text")).toText(), "two");
    EXPECT_EQ(range.get(QStringLiteral("Start")).toLong(), 4);
}

// "a b a b\r" searched from 2: the "a" before the range stays, the one inside is removed, and the
// range still spans from its start to the end, reading "b  b\r".
TEST_F(Execute, RangeKeepsCoveringTheRestAfterReplacing) {
    const Object document = openParagraphs({"a b a b"});
    const Object range = searchRange(document, 2);
    range.get(QStringLiteral("find"))
        .toObject()
        .callNamed(QStringLiteral("Execute"), removeAll("a"));
    EXPECT_EQ(range.get(QStringLiteral("Text")).toText(), "b  b\r");
}

// MatchWholeWord set by a put stays in force for Execute without being passed again, so "category"
// survives.
TEST_F(Execute, MatchWholeWordPutIsUsedByExecute) {
    const Object document = openParagraphs({"cat category"});
    const Object find = searchRange(document, 0).get(QStringLiteral("find")).toObject();
    find.put(QStringLiteral("MatchWholeWord"), true);
    find.callNamed(QStringLiteral("Execute"), {{"FindText", "cat"},
                                               {"ReplaceWith", ""},
                                               {"Replace", Variant(std::int32_t(2))},
                                               {"Wrap", Variant(std::int32_t(0))}});
    EXPECT_EQ(allText(document), " category\r");
}

TEST_F(Execute, RefusesWhatTheWordProcessorRefuses) {
    const Object document = openParagraphs({"a^b"});
    const Object find = searchRange(document, 0).get(QStringLiteral("find")).toObject();
    EXPECT_EQ(errorTextOf([&] { find.callNamed(QStringLiteral("Execute"), removeAll("^")); }),
              "The Find What text contains an invalid special character.");
    EXPECT_EQ(errorOf([&] { find.callNamed(QStringLiteral("Execute"), {{"FindTxt", "a"}}); }), 448);
    EXPECT_EQ(errorOf([&] {
                  find.callNamed(QStringLiteral("Execute"),
                                 {{"FindText", "a"}, {"Replace", Variant(std::int32_t(3))}});
              }),
              4608);
    EXPECT_EQ(allText(document), "a^b\r");
}

} // namespace
} // namespace wordproc::test
