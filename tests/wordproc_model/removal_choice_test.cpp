// Choosing which removals stay: restoring some gives the source with only the others made,
// restoring none gives the result as it was, restoring all gives the source; the decided
// document's own tracked save accepts to it and rejects to the source.

#include "automation/error.h"
#include "model_fixture.h"
#include "tracked_changes.h"
#include "tracked_fixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <random>
#include <sstream>

using namespace wordproc;
using namespace wordproc::test;

namespace {

QString run(const char* text, const char* properties = "") {
    return QStringLiteral(R"(<w:r>%2<w:t xml:space="preserve">%1</w:t></w:r>)")
        .arg(QLatin1String(text), QLatin1String(properties));
}

QString paragraph(const QString& content, const char* properties = "") {
    return QStringLiteral("<w:p>%1%2</w:p>").arg(QLatin1String(properties), content);
}

// An erase as the modes make them: a whole paragraph by index, or characters.
struct Erase {
    int paragraph = -1;
    Span span{};
};

void apply(Document& document, const std::vector<Erase>& erases) {
    for (const Erase& erase : erases)
        document.erase(erase.paragraph >= 0 ? document.paragraph(erase.paragraph) : erase.span);
}

struct ChoiceCase {
    const char* name;
    QString body;
    std::vector<Erase> erases;
    std::set<int> restored; // numbers in document order
    const char* expected;   // visibleText of the decided document
};

std::vector<ChoiceCase> choiceCases() {
    const QString lines = paragraph(run("a")) + paragraph(run("b")) + paragraph(run("a")) +
                          paragraph(run("b")) + paragraph(run("c"));
    // The duplicates of "a" and "b", the last two, erased the way the lines mode walks.
    const std::vector<Erase> linesErases = {{2}, {2}};
    // "x y x y x", the words mode erasing every later "x" first, then every later "y": the
    // record's order is not the document's.
    const QString words = paragraph(run("x y x y x"));
    const std::vector<Erase> wordsErases = {{-1, {4, 6}}, {-1, {6, 7}}, {-1, {4, 6}}};
    // The same as the words mode cuts them, each word alone: a paragraph's cuts are made
    // again all at once.
    const std::vector<Erase> wordCuts = {{-1, {4, 5}}, {-1, {7, 8}}, {-1, {5, 6}}};
    const QString lastTwo = paragraph(run("a")) + paragraph(run("b")) + paragraph(run("a")) +
                            paragraph(run("b", "<w:rPr><w:b/></w:rPr>"));
    return {
        {"LinesNothingRestored", lines, linesErases, {}, "a|b|c|"},
        {"LinesFirstRestored", lines, linesErases, {1}, "a|b|a|c|"},
        {"LinesSecondRestored", lines, linesErases, {2}, "a|b|b|c|"},
        {"LinesAllRestored", lines, linesErases, {1, 2}, "a|b|a|b|c|"},
        {"WordsNothingRestored", words, wordsErases, {}, "x y |"},
        {"WordsMiddleRestored", words, wordsErases, {2}, "x y y |"},
        {"WordsFirstAndLastRestored", words, wordsErases, {1, 3}, "x y x x|"},
        {"WordsAllRestored", words, wordsErases, {1, 2, 3}, "x y x y x|"},
        {"WordCutsNothingRestored", words, wordCuts, {}, "x y   |"},
        {"WordCutsMiddleRestored", words, wordCuts, {2}, "x y  y |"},
        {"WordCutsFirstAndLastRestored", words, wordCuts, {1, 3}, "x y x  x|"},
        {"WordCutsAcrossParagraphs",
         words + paragraph(run("y x")),
         {{-1, {4, 5}}, {-1, {7, 8}}, {-1, {5, 6}}, {-1, {9, 10}}},
         {3},
         "x y   x|y |"},
        // The story's last paragraph and the one before it both removed: restoring the earlier
        // must not take the mark before it away.
        {"EndOfStoryFirstRestored", lastTwo, {{2}, {2}}, {1}, "a|b|a|"},
        {"EndOfStorySecondRestored", lastTwo, {{2}, {2}}, {2}, "a|b|b|"},
        {"BlankParagraphRestored",
         paragraph(run("a")) + paragraph("") + paragraph(run("b")),
         {{1}},
         {1},
         "a||b|"},
    };
}

class RemovalChoiceTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(RemovalChoiceTest, GivesTheSourceWithOnlyTheRemovalsStillChosen) {
    const ChoiceCase& c = GetParam();
    const auto document = documentFromBody(c.body);
    const QByteArray source = mainPartXml(*document);
    apply(*document, c.erases);
    const auto decided = document->withRemovalsRestored(c.restored);
    EXPECT_EQ(visibleText(*decided).toStdString(), c.expected);
    // Its own tracked save holds exactly the removals still chosen.
    const QByteArray tracked =
        mainPartXml(*decided->withRemovalsTracked(QStringLiteral("Vandrel")));
    EXPECT_EQ(joinedOutline(changedOutline(tracked, acceptAllChanges)),
              joinedOutline(changedOutline(mainPartXml(*decided), acceptAllChanges)));
    EXPECT_EQ(joinedOutline(changedOutline(tracked, rejectAllChanges)),
              joinedOutline(changedOutline(source, rejectAllChanges)));
    EXPECT_EQ(mainPartXml(*decided).indexOf("vandrel-"), -1) << "a working tag was left behind";
}

INSTANTIATE_TEST_SUITE_P(Choices, RemovalChoiceTest, testing::ValuesIn(choiceCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Where containers and tables make putting back hard: keeping every removal gives the result
// as it stood (formatting and containers too), keeping none the source.
class RemovalChoiceFixtureTest : public testing::TestWithParam<TrackedFixture> {};

TEST_P(RemovalChoiceFixtureTest, NoneRestoredIsTheResultAndAllRestoredTheSource) {
    const auto document = documentFromBody(GetParam().body);
    const QByteArray source = mainPartXml(*document);
    removeAsTheFixtureSays(*document, GetParam());
    const auto none = document->withRemovalsRestored({});
    EXPECT_EQ(joinedOutline(changedOutline(mainPartXml(*none), acceptAllChanges)),
              joinedOutline(changedOutline(mainPartXml(*document), acceptAllChanges)));
    EXPECT_EQ(none->removalCounts().paragraphs, document->removalCounts().paragraphs);
    EXPECT_EQ(none->removalCounts().words, document->removalCounts().words);
    std::set<int> every;
    for (const RemovalItem& item : document->removalList())
        every.insert(item.number);
    const auto all = document->withRemovalsRestored(every);
    EXPECT_EQ(joinedOutline(changedOutline(mainPartXml(*all), acceptAllChanges)),
              joinedOutline(changedOutline(source, acceptAllChanges)));
    EXPECT_FALSE(all->hasRemovals());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RemovalChoiceFixtureTest, testing::ValuesIn(trackedFixtures()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RemovalList, NumbersTheRemovalsInTheOrderTheyStandWithParagraphAndText) {
    const auto document =
        documentFromBody(paragraph(run("x y x y x")) + paragraph(run("a")) + paragraph(run("a")));
    document->erase({6, 8}); // the second "y "
    document->erase({4, 6}); // the second "x "
    document->erase(document->paragraph(2));
    document->erase({4, 5}); // the last "x"
    const std::vector<RemovalItem> items = document->removalList();
    std::vector<std::tuple<int, int, std::string, bool>> seen;
    for (const RemovalItem& item : items)
        seen.emplace_back(item.number, item.paragraph, item.text.toStdString(),
                          item.wholeParagraph);
    EXPECT_EQ(seen, (std::vector<std::tuple<int, int, std::string, bool>>{
                        {1, 1, "x ", false},
                        {2, 1, "y ", false},
                        {3, 1, "x", false},
                        {4, 3, "a", true},
                    }));
}

TEST(RemovalChoice, RefusesANumberThatIsNotARemoval) {
    const auto document = documentOfParagraphs({QStringLiteral("a"), QStringLiteral("a")});
    document->erase(document->paragraph(1));
    for (const int number : {0, 2, -1}) {
        try {
            document->withRemovalsRestored({number});
            ADD_FAILURE() << "no error for " << number;
        } catch (const automation::Error& error) {
            EXPECT_EQ(error.number(), automation::errors::SubscriptOutOfRange);
            EXPECT_TRUE(error.description().contains(QString::number(number)));
        }
    }
}

// A text file's lines are held without XML until something needs it; choosing needs it.
TEST(RemovalChoice, WorksOnATextFilesLines) {
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("lines.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("one\ntwo\none\ntwo\n");
    file.close();
    const auto document = Document::open(file.fileName());
    document->erase(document->paragraph(2));
    document->erase(document->paragraph(2));
    EXPECT_EQ(visibleText(*document->withRemovalsRestored({2})).toStdString(), "one|two|two|");
}

} // namespace

namespace {

// What a view of the removals shows: each deletion names its removal, a restored one stays as
// text naming it; a save never carries either.
TEST(RemovalsShown, NameEachRemovalAndEachRestoredOne) {
    const auto document = documentFromBody(paragraph(run("x y x y x")) + paragraph(run("x y")));
    document->erase({4, 6});
    document->erase({6, 7});
    document->erase({4, 6});
    document->erase(document->paragraph(1));
    const QByteArray shown =
        mainPartXml(*document->withRemovalsShown(QStringLiteral("Vandrel"), {2, 4}));
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_buffer(shown.constData(), shown.size()));
    std::vector<std::pair<int, std::string>> deleted;
    std::vector<std::pair<int, std::string>> restored;
    for (const pugi::xpath_node& found : xml.select_nodes("//*[@vandrel-removal]"))
        deleted.emplace_back(found.node().attribute("vandrel-removal").as_int(),
                             found.node().name());
    for (const pugi::xpath_node& found : xml.select_nodes("//*[@vandrel-restored]"))
        restored.emplace_back(found.node().attribute("vandrel-restored").as_int(),
                              std::string(found.node().name()) + ":" +
                                  found.node().child("w:t").text().get());
    EXPECT_EQ(deleted, (std::vector<std::pair<int, std::string>>{{1, "w:del"}, {3, "w:del"}}));
    EXPECT_EQ(restored, (std::vector<std::pair<int, std::string>>{
                            {2, "w:r:y "}, {4, "w:p:"}, {4, "w:r:x y"}}));
    EXPECT_EQ(
        mainPartXml(*document->withRemovalsTracked(QStringLiteral("Vandrel"))).indexOf("vandrel-"),
        -1);
}

} // namespace

namespace {

// Random small documents (runs plain and bold, a hyperlink, a table) and random erases as the
// modes make them, whole paragraphs and characters inside one: whatever is chosen, the decided
// document's tracked save rejects to the source and accepts to itself, choosing nothing gives
// the result and choosing everything the source. Erases across paragraphs' ends may be
// refused, never chosen wrong.
class RandomChoices {
public:
    enum class Erases { WholeOrInside, AcrossMarks, WordsMode };
    explicit RandomChoices(Erases erases) : erases_(erases) {}
    int withRemovals = 0; // rounds that removed anything

    // Whether the round's choice was refused.
    bool round(int number) {
        const auto document = documentFromBody(randomBody());
        const QByteArray source = mainPartXml(*document);
        const QString sourceText = visibleText(*document);
        std::string made;
        if (erases_ == Erases::WordsMode)
            removeRepeatedWords(*document);
        withRemovals += document->hasRemovals() ? 1 : 0;
        for (int e = erases_ == Erases::WordsMode ? 0 : 1 + pick(4); e > 0; --e) {
            const Span span = randomErase(*document);
            document->erase(span);
            made += " erase " + std::to_string(span.start) + ".." + std::to_string(span.end) +
                    " -> " + visibleText(*document).toStdString();
        }
        made += " -> " + visibleText(*document).toStdString();
        const std::string where =
            "round " + std::to_string(number) + " from " + sourceText.toStdString() + ":" + made;
        try {
            std::set<int> some;
            std::set<int> every;
            for (const RemovalItem& item : document->removalList()) {
                every.insert(item.number);
                if (pick(2))
                    some.insert(item.number);
            }
            EXPECT_EQ(visibleText(*document->withRemovalsRestored(every)), sourceText) << where;
            const auto decided = document->withRemovalsRestored(some);
            const QByteArray tracked =
                mainPartXml(*decided->withRemovalsTracked(QStringLiteral("Vandrel")));
            EXPECT_EQ(joinedOutline(changedOutline(tracked, rejectAllChanges)),
                      joinedOutline(changedOutline(source, rejectAllChanges)))
                << where;
            EXPECT_EQ(joinedOutline(changedOutline(tracked, acceptAllChanges)),
                      joinedOutline(changedOutline(mainPartXml(*decided), acceptAllChanges)))
                << where;
            if (some.empty())
                EXPECT_EQ(visibleText(*decided), visibleText(*document)) << where;
            return false;
        } catch (const automation::Error& error) {
            EXPECT_EQ(erases_, Erases::AcrossMarks)
                << where << ": " << error.description().toStdString();
            EXPECT_TRUE(error.description().contains(QStringLiteral("joined paragraphs")));
            return true;
        }
    }

private:
    int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }

    QString randomBody() {
        const std::vector<const char*> words = {"a", "b", "a b", "c a", "b b"};
        QString body;
        for (int p = 2 + pick(6); p > 0; --p) {
            QString content =
                run(words[pick(int(words.size()))], pick(2) ? "<w:rPr><w:b/></w:rPr>" : "");
            if (pick(4) == 0)
                content += QStringLiteral(R"(<w:hyperlink w:anchor="x">)") + run(" x") +
                           QStringLiteral("</w:hyperlink>");
            if (pick(3) == 0)
                content += run(words[pick(int(words.size()))]);
            body += paragraph(content);
            if (pick(8) == 0)
                body += QStringLiteral("<w:tbl><w:tr><w:tc>") + paragraph(run("t")) +
                        QStringLiteral("</w:tc></w:tr></w:tbl>");
        }
        return body + paragraph(run("end"));
    }

    Span randomErase(const Document& document) {
        const Span paragraph = document.paragraph(pick(document.paragraphCount()));
        if (pick(2) == 0)
            return paragraph;
        if (erases_ == Erases::AcrossMarks) {
            const Position start = pick(document.storyLength());
            return {start, start + 1 + pick(4)};
        }
        const Position text = paragraph.end - paragraph.start - 1; // the mark stays
        if (text < 1)
            return paragraph;
        const Position start = paragraph.start + pick(text);
        return {start, std::min(paragraph.end - 1, start + 1 + pick(3))};
    }

    // The walk of the words mode: each word's later copies go, a paragraph at a time.
    static void removeRepeatedWords(Document& document) {
        for (std::optional<Span> word = document.wordIn(document.content(), 0); word;
             word = document.nextWord(*word)) {
            const QString text = document.text(*word).trimmed();
            if (!text.isEmpty() && text[0] > QChar(u' ') && text != QStringLiteral("\r"))
                document.removeWholeWordsFrom(word->end, text);
        }
    }

    std::mt19937 random_{20261213};
    Erases erases_;
};

TEST(RemovalChoice, HoldsOnRandomErasesAsTheModesMakeThem) {
    RandomChoices choices(RandomChoices::Erases::WholeOrInside);
    for (int round = 0; round < 1000 && !HasFailure(); ++round)
        choices.round(round);
}

TEST(RemovalChoice, HoldsOnRandomDocumentsAfterTheWordsMode) {
    RandomChoices choices(RandomChoices::Erases::WordsMode);
    for (int round = 0; round < 300 && !HasFailure(); ++round)
        choices.round(round);
    EXPECT_GT(choices.withRemovals, 200) << "the walk removed too little to check anything";
}

TEST(RemovalChoice, RefusesOrHoldsOnRandomErasesAcrossParagraphs) {
    RandomChoices choices(RandomChoices::Erases::AcrossMarks);
    int refused = 0;
    for (int round = 0; round < 300 && !HasFailure(); ++round)
        refused += choices.round(round) ? 1 : 0;
    EXPECT_LT(refused, 300) << "every round refused: nothing was checked";
}

} // namespace
