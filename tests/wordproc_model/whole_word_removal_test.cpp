// Removing the later whole-word copies of one word after another, with the removals left
// waiting in the paragraphs ahead: whatever reads the document must find what the searches
// one by one would have left.

#include "automation/error.h"
#include "model_fixture.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace wordproc;
using namespace wordproc::test;

namespace {

const QStringList Paragraphs = {"the cat sat", "a Cat and the cat; cat", "catalogue cat", "x? the",
                                "cat"};

struct Search {
    Position from;
    const char* findText;
};

FindOptions wholeWords() {
    FindOptions options;
    options.matchWholeWord = true;
    return options;
}

// The searches as waiting removals, and as plain searches one by one.
std::shared_ptr<Document> removedLater(const std::vector<Search>& searches,
                                       const QStringList& paragraphs = Paragraphs) {
    const auto document = documentOfParagraphs(paragraphs);
    for (const Search& search : searches)
        document->removeWholeWordsFrom(search.from, QString::fromUtf8(search.findText));
    return document;
}

std::shared_ptr<Document> removedAtOnce(const std::vector<Search>& searches,
                                        const QStringList& paragraphs = Paragraphs) {
    const auto document = documentOfParagraphs(paragraphs);
    for (const Search& search : searches)
        document->replaceAll({search.from, document->storyLength()},
                             QString::fromUtf8(search.findText), QString(), wholeWords());
    return document;
}

// "cat" from the end of the first paragraph's "cat", then "the" from the first word's end.
const std::vector<Search> TwoWords = {{7, "cat"}, {3, "the"}};

struct Reader {
    const char* name;
    std::function<QString(Document&)> read;
};

QString savedBytes(Document& document) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("saved.docx"));
    document.save(path, SaveFormat::Docx);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromLatin1(file.readAll().toHex());
}

// Every word's text, walking from the first word with nextWord.
QString walk(Document& document) {
    QStringList words;
    for (std::optional<Span> word = document.wordIn({0, 0}, 0); word;
         word = document.nextWord(*word))
        words << document.text(*word);
    return visible(words.join(u'/'));
}

const Reader Readers[] = {
    {"StoryLength", [](Document& d) { return QString::number(d.storyLength()); }},
    {"WholeText", [](Document& d) { return visibleText(d); }},
    {"LastParagraph", [](Document& d) { return visible(d.text(d.paragraph(4))); }},
    {"WordCount", [](Document& d) { return QString::number(d.wordCountIn(d.content())); }},
    {"WalkOverTheWords", walk},
    {"Counts",
     [](Document& d) {
         const RemovalCounts counts = d.removalCounts(true);
         return QStringLiteral("%1 %2").arg(counts.paragraphs).arg(counts.words);
     }},
    {"Saved", savedBytes},
    {"EraseThenRead",
     [](Document& d) {
         d.erase(d.paragraph(1));
         return visibleText(d);
     }},
    {"TrackedRemovals", [](Document& d) { return visibleText(*d.withRemovalsTracked("t")); }},
};

void PrintTo(const Reader& reader, std::ostream* out) {
    *out << reader.name;
}

class WaitingRemovals : public testing::TestWithParam<Reader> {};

TEST_P(WaitingRemovals, ReadAsTheSearchesOneByOneLeaveTheDocument) {
    const auto later = removedLater(TwoWords);
    const auto atOnce = removedAtOnce(TwoWords);
    EXPECT_EQ(GetParam().read(*later).toStdString(), GetParam().read(*atOnce).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Readers, WaitingRemovals, testing::ValuesIn(Readers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WholeWordRemoval, LaterCopiesGoAndEarlierOnesStay) {
    const auto document = removedLater(TwoWords);
    EXPECT_EQ(visible(document->text({0, 12})).toStdString(), "the cat sat|");
    EXPECT_EQ(visibleText(*document).toStdString(), "the cat sat|a  and  ; |catalogue |x? ||");
}

TEST(WholeWordRemoval, AnotherKindOfFindTextLetsTheWaitingGoFirst) {
    // ":" is no word: its search runs at once over the rest. Taking it out of "a:b" makes a
    // new "ab", which the earlier search for "ab" never saw.
    const QStringList paragraphs = {"ab : x", "zz", "a:b ab", "x?"};
    const std::vector<Search> searches = {{3, "ab"}, {5, ":"}, {6, "x"}};
    EXPECT_EQ(visibleText(*removedLater(searches, paragraphs)).toStdString(), "ab : x|zz|ab |?|");
    EXPECT_EQ(visibleText(*removedAtOnce(searches, paragraphs)).toStdString(), "ab : x|zz|ab |?|");
}

TEST(WholeWordRemoval, AnEarlierSearchForAWordThatWaitsAlreadyTakesTheCopiesBefore) {
    // "a|cat|cat|cat|": "cat" from the end of the third paragraph, then from the start.
    const QStringList paragraphs = {"a", "cat", "cat", "cat"};
    const std::vector<Search> searches = {{9, "cat"}, {0, "cat"}};
    EXPECT_EQ(visibleText(*removedLater(searches, paragraphs)).toStdString(), "a||||");
    EXPECT_EQ(visibleText(*removedAtOnce(searches, paragraphs)).toStdString(), "a||||");
}

TEST(WholeWordRemoval, AnInvalidFindTextFailsAsTheSearchDoesAndLosesNothing) {
    const auto document = removedLater({{7, "cat"}});
    try {
        document->removeWholeWordsFrom(3, QStringLiteral("^"));
        FAIL() << "no error";
    } catch (const automation::Error& error) {
        EXPECT_EQ(error.description(), "The Find What text contains an invalid special character.");
    }
    EXPECT_EQ(visibleText(*document).toStdString(),
              visibleText(*removedAtOnce({{7, "cat"}})).toStdString());
}

// Something else changes the text between two searches: what the searches counted ahead of
// them no longer holds.
struct ChangeBetween {
    const char* name;
    QStringList paragraphs;
    Search first;
    std::function<void(Document&)> change;
    Search second;
    const char* expected;
};

void PrintTo(const ChangeBetween& c, std::ostream* out) {
    *out << c.name;
}

class ChangesBetweenSearches : public testing::TestWithParam<ChangeBetween> {};

TEST_P(ChangesBetweenSearches, LaterSearchesFindWhatTheChangeMade) {
    const ChangeBetween& c = GetParam();
    const auto later = documentOfParagraphs(c.paragraphs);
    const auto atOnce = documentOfParagraphs(c.paragraphs);
    later->removeWholeWordsFrom(c.first.from, QString::fromUtf8(c.first.findText));
    atOnce->replaceAll({c.first.from, atOnce->storyLength()}, QString::fromUtf8(c.first.findText),
                       QString(), wholeWords());
    c.change(*later);
    c.change(*atOnce);
    later->removeWholeWordsFrom(c.second.from, QString::fromUtf8(c.second.findText));
    atOnce->replaceAll({c.second.from, atOnce->storyLength()}, QString::fromUtf8(c.second.findText),
                       QString(), wholeWords());
    EXPECT_EQ(visibleText(*later).toStdString(), c.expected);
    EXPECT_EQ(visibleText(*atOnce).toStdString(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangesBetweenSearches,
    testing::Values(ChangeBetween{"AReplacementMakesACopyAhead",
                                  {"a b", "c"},
                                  {2, "a"},
                                  [](Document& d) { d.replaceAll(d.content(), "c", "b"); },
                                  {3, "b"},
                                  "a b||"},
                    // "q ab|a b|": the space of the second paragraph goes, making "ab".
                    ChangeBetween{"AnEraseJoinsTwoHalvesAhead",
                                  {"q ab", "a b"},
                                  {2, "q"},
                                  [](Document& d) {
                                      d.erase({6, 7});
                                  },
                                  {4, "ab"},
                                  "q ab||"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
