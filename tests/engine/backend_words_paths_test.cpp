// The words mode's direct path against its literal steps on documents that tempt a shortcut:
// words alike but for case, alike but for a mark, held by punctuation, cut into runs, repeated
// thousands of times in one paragraph, or made by taking out what lies between their halves.
// Both paths must leave the text the case gives and save the same bytes; and a document from
// which nothing goes saves what the lines mode saves of it.

#include "automation/variant.h"
#include "backend_documents.h"

#include <QFile>

namespace {

using engine::RemovalPath;
using enginetest::BackendDocuments;

QString run(const QString& text, const QString& properties = {}) {
    return QStringLiteral(R"(<w:r>%1<w:t xml:space="preserve">%2</w:t></w:r>)")
        .arg(properties, text.toHtmlEscaped());
}

QString paragraphs(const QStringList& texts) {
    QString body;
    for (const QString& text : texts)
        body += QStringLiteral("<w:p>%1</w:p>").arg(text.isEmpty() ? QString() : run(text));
    return body;
}

// One paragraph: "w0 the w1 the ... w<n-1> the", then another with two of its words.
QString thousandsOfRepeats(int n) {
    QStringList words;
    for (int i = 0; i < n; ++i)
        words << QStringLiteral("w%1 the").arg(i);
    return paragraphs({words.join(u' '), QStringLiteral("the w7 end")});
}

QString thousandsOfRepeatsLeft(int n) {
    QString text = QStringLiteral("w0 the");
    for (int i = 1; i < n; ++i)
        text += QStringLiteral(" w%1 ").arg(i);
    return text;
}

struct PathCase {
    const char* name;
    QString body;
    QStringList expected;
};

void PrintTo(const PathCase& c, std::ostream* out) {
    *out << c.name;
}

class WordsPaths : public BackendDocuments, public ::testing::WithParamInterface<PathCase> {
protected:
    QByteArray savedCopy(const QString& input, bool linesMode, RemovalPath path) {
        const automation::Object copy = cleanCopy(input, linesMode, path);
        const QString output = folder.filePath(QStringLiteral("out.docx"));
        copy.call(QStringLiteral("SaveAs2"), {output});
        QFile saved(output);
        EXPECT_TRUE(saved.open(QIODevice::ReadOnly));
        return saved.readAll();
    }
};

TEST_P(WordsPaths, TheDirectPathLeavesWhatTheLiteralStepsLeave) {
    const PathCase& c = GetParam();
    const QString input = writeDocxParts("in.docx", {.body = c.body});
    EXPECT_EQ(clean(input, false), c.expected);
    EXPECT_TRUE(savedCopy(input, false, RemovalPath::Fastest) ==
                savedCopy(input, false, RemovalPath::StepByStep));
    EXPECT_EQ(reportedLabels(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WordsPaths,
    ::testing::Values(
        PathCase{"CaseAside",
                 paragraphs({"Cat sat", "the CAT and cAt", "CAT"}),
                 {"Cat sat", "the  and ", ""}},
        // É folds to é; a combining accent makes another word, as a mark of its own does.
        PathCase{"MarksMakeOtherWords",
                 paragraphs({"café cafe", "CAFÉ Cafe cafe\u0301 cafè"}),
                 {"café cafe", "  cafe\u0301 cafè"}},
        PathCase{"PunctuationHoldsOrEndsWords",
                 paragraphs({"cat, dog.", "cat's dog's cat. dog-cat 3.5 3"}),
                 {"cat, dog.", "cat's dog's . - 3.5 3"}},
        PathCase{"WordsAcrossRuns",
                 QStringLiteral("<w:p>") + run("ca") + run("t dog", "<w:rPr><w:b/></w:rPr>") +
                     QStringLiteral("</w:p><w:p>") + run("do", "<w:rPr><w:i/></w:rPr>") +
                     run("g c") + run("at", "<w:rPr><w:b/></w:rPr>") + QStringLiteral("</w:p>"),
                 {"cat dog", " "}},
        PathCase{"ThousandsOfRepeatsInOneParagraph",
                 thousandsOfRepeats(3000),
                 {thousandsOfRepeatsLeft(3000), "  end"}},
        // Words whose only copies are in the last paragraph, one walked from the first
        // paragraph and one from the next.
        PathCase{"TheLastParagraphStillCounts",
                 paragraphs({"alpha beta", "gamma delta", "epsilon GAMMA alpha"}),
                 {"alpha beta", "gamma delta", "epsilon  "}},
        PathCase{"CopiesInTheWordsOwnParagraphOnly",
                 paragraphs({"one two one", "three"}),
                 {"one two ", "three"}},
        // The search for "@" makes "ab" of "a@b", which the search for "ab" then finds.
        PathCase{
            "AWordMadeByTakingOutWhatSplitIt", paragraphs({"x @", "ab", "a@b"}), {"x @", "ab", ""}},
        // Both "cat"s that "@" leaves are searched for again: the first from its paragraph.
        PathCase{"ASecondSearchForTheSameWord",
                 paragraphs({"cat @", "c@at", "c@at"}),
                 {"cat @", "cat", ""}},
        // The mark joins the question mark in the walk's words, and "ab" in the searches'.
        PathCase{"AMarkAfterPunctuation", paragraphs({"?\u0301ab", "ab"}), {"?\u0301ab", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WordsPaths, NothingToRemoveSavesWhatTheLinesModeSaves) {
    QStringList texts;
    for (int p = 0; p < 200; ++p) {
        QStringList words;
        for (int w = 0; w < 10; ++w)
            words << QStringLiteral("word%1x").arg(p * 10 + w);
        texts << words.join(u' ');
    }
    const QString input = writeDocxParts("distinct.docx", {.body = paragraphs(texts)});
    const QByteArray words = savedCopy(input, false, RemovalPath::Fastest);
    EXPECT_TRUE(words == savedCopy(input, true, RemovalPath::Fastest));
    EXPECT_TRUE(words == savedCopy(input, false, RemovalPath::StepByStep));
    EXPECT_EQ(clean(input, false), texts);
}

} // namespace
