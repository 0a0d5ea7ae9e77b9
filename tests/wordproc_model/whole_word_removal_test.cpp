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
std::shared_ptr<Document> removedLater(const std::vector<Search>& searches) {
    const auto document = documentOfParagraphs(Paragraphs);
    for (const Search& search : searches)
        document->removeWholeWordsFrom(search.from, QString::fromUtf8(search.findText));
    return document;
}

std::shared_ptr<Document> removedAtOnce(const std::vector<Search>& searches) {
    const auto document = documentOfParagraphs(Paragraphs);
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
    // "?" is no word: its search runs at once over the rest, after the words that wait.
    const std::vector<Search> searches = {{7, "cat"}, {9, "?"}, {3, "the"}};
    EXPECT_EQ(visibleText(*removedLater(searches)).toStdString(),
              visibleText(*removedAtOnce(searches)).toStdString());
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

} // namespace
