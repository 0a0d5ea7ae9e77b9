// A text file's document answers from its lines until something needs its XML. Whatever is
// asked of it, in whatever order, it must answer as one whose XML was built at once.

#include "model_fixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

using namespace wordproc;

namespace {

// The same text file opened twice: `plain` as it opens, `built` with its XML built at once.
struct Twins {
    std::shared_ptr<Document> plain;
    std::shared_ptr<Document> built;
};

Twins openTwins(const QString& path) {
    Twins twins{Document::open(path), Document::open(path)};
    twins.built->mainXml();
    return twins;
}

// A working copy as the engine makes it: a blank document taking all of the source.
std::shared_ptr<Document> wholeCopyOf(const Document& source) {
    auto copy = Document::createBlank();
    copy->replaceWithFormattedCopy(copy->content(), source, source.content());
    return copy;
}

// A document of one paragraph of its own with the source's span copied over its start.
std::shared_ptr<Document> copyInto(const Document& source, Span span) {
    auto target = test::documentOfParagraphs({QStringLiteral("own")});
    target->replaceWithFormattedCopy({0, 0}, source, span);
    return target;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << path.toStdString();
    return file.readAll();
}

QByteArray savedBytes(Document& document, const QString& path, SaveFormat format) {
    document.save(path, format);
    return fileBytes(path);
}

QByteArray mainPart(const Document& document) {
    return document.package().part(document.package().mainPartName());
}

// The tracked-changes main part without the time of the removals, which the two documents
// took a moment apart.
QByteArray trackedMainPart(const Document& document) {
    QString xml = QString::fromUtf8(mainPart(*document.withRemovalsTracked("Tester")));
    return xml.remove(QRegularExpression(QStringLiteral(" w:date=\"[^\"]*\""))).toUtf8();
}

void expectSameAnswers(const Document& plain, const Document& built) {
    ASSERT_EQ(plain.text(plain.content()), built.text(built.content()));
    ASSERT_EQ(plain.paragraphCount(), built.paragraphCount());
    EXPECT_EQ(plain.wordCountIn(plain.content()), built.wordCountIn(built.content()));
    for (int i = 0; i < plain.paragraphCount(); ++i) {
        const Span paragraph = plain.paragraph(i);
        ASSERT_EQ(paragraph, built.paragraph(i));
        EXPECT_EQ(plain.nextParagraph(paragraph), built.nextParagraph(paragraph));
        EXPECT_EQ(plain.previousParagraph(paragraph), built.previousParagraph(paragraph));
        EXPECT_EQ(plain.paragraphIndexAt(paragraph.end - 1), i);
        EXPECT_EQ(plain.nextWord(paragraph), built.nextWord(paragraph));
        EXPECT_EQ(plain.objectContent(paragraph), built.objectContent(paragraph));
    }
    const RemovalCounts a = plain.removalCounts(true);
    const RemovalCounts b = built.removalCounts(true);
    EXPECT_EQ(a.paragraphs, b.paragraphs);
    EXPECT_EQ(a.words, b.words);
    EXPECT_EQ(a.wordsInParagraphs, b.wordsInParagraphs);
    EXPECT_EQ(plain.hasRemovals(), built.hasRemovals());
    EXPECT_EQ(plain.removalTime().isValid(), built.removalTime().isValid());
    EXPECT_EQ(plain.isSaved(), built.isSaved());
    EXPECT_EQ(plain.frameCount(), built.frameCount());
    EXPECT_EQ(plain.protectionType(), built.protectionType());
}

// Random lines from a small vocabulary: many repeats, blank lines, tabs, characters beyond
// ASCII and beyond the first plane, U+FEFF starting a line.
QByteArray randomTextFile(std::mt19937& random) {
    static const char* const words[] = {"a",
                                        "b",
                                        "Caf\xC3\xA9",
                                        "\xF0\x9F\x98\x80",
                                        "x\ty",
                                        " ",
                                        "\xEF\xBB\xBF"
                                        "z",
                                        "the end."};
    static const char* const endings[] = {"\n", "\r\n", "\r"};
    const char* ending = endings[random() % 3];
    QByteArray bytes;
    const int lines = 1 + static_cast<int>(random() % 12);
    for (int line = 0; line < lines; ++line) {
        const int count = static_cast<int>(random() % 3);
        for (int word = 0; word < count; ++word)
            bytes += QByteArray(words[random() % std::size(words)]) + (word + 1 < count ? " " : "");
        if (line + 1 < lines || random() % 2)
            bytes += ending;
    }
    return bytes;
}

// Erases the same span in both: mostly whole paragraphs, now and then up to the end or a
// stretch across paragraph boundaries.
void eraseInBoth(Document& plain, Document& built, std::mt19937& random) {
    const int count = plain.paragraphCount();
    const int first = static_cast<int>(random() % count);
    const int last = std::min(count - 1, first + static_cast<int>(random() % 3));
    Span span{plain.paragraph(first).start, plain.paragraph(last).end};
    switch (random() % 8) {
    case 0:
        span.end = plain.storyLength();
        break;
    case 1: {
        const Position a = static_cast<Position>(random() % plain.storyLength());
        const Position b = static_cast<Position>(random() % plain.storyLength());
        span = {std::min(a, b), std::max(a, b) + 1};
        break;
    }
    default:
        break;
    }
    SCOPED_TRACE(testing::Message() << "erasing " << span.start << "-" << span.end);
    EXPECT_EQ(plain.erase(span), built.erase(span));
}

TEST(PlainText, AnswersAndSavesAsTheXmlModelThroughErasesAndCopies) {
    QTemporaryDir folder;
    std::mt19937 random(20261213);
    for (int round = 0; round < 200; ++round) {
        const QByteArray bytes = randomTextFile(random);
        SCOPED_TRACE(testing::Message()
                     << "round " << round << ": " << bytes.toHex().toStdString());
        const QString path = folder.filePath(QStringLiteral("in.txt"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();

        Twins twins = openTwins(path);
        if (round % 2 == 0) // the working copy, as every run makes it
            twins = {wholeCopyOf(*twins.plain), wholeCopyOf(*twins.built)};
        const Span tracked = twins.plain->paragraph(twins.plain->paragraphCount() / 2);
        const auto plainSpan = twins.plain->track(tracked);
        const auto builtSpan = twins.built->track(tracked);
        const int erases = static_cast<int>(random() % 6);
        for (int step = 0; step < erases; ++step) {
            eraseInBoth(*twins.plain, *twins.built, random);
            EXPECT_EQ(plainSpan->span(), builtSpan->span());
            expectSameAnswers(*twins.plain, *twins.built);
            if (step == 1 && round % 3 == 0) // a copy of a document with removals
                twins = {wholeCopyOf(*twins.plain), wholeCopyOf(*twins.built)};
        }
        const QString out = folder.filePath(QStringLiteral("out.txt"));
        EXPECT_EQ(savedBytes(*twins.plain, out, SaveFormat::Text),
                  savedBytes(*twins.built, out, SaveFormat::Text));
        expectSameAnswers(*twins.plain, *twins.built);
        if (round % 5 == 0) { // copies into documents that hold text of their own
            const Span firstTwo{
                0, twins.plain->paragraph(std::min(1, twins.plain->paragraphCount() - 1)).end};
            EXPECT_EQ(mainPart(*copyInto(*twins.plain, firstTwo)),
                      mainPart(*copyInto(*twins.built, firstTwo)));
            EXPECT_EQ(mainPart(*copyInto(*twins.plain, twins.plain->content())),
                      mainPart(*copyInto(*twins.built, twins.built->content())));
        }
        if (twins.built->hasRemovals())
            EXPECT_EQ(trackedMainPart(*twins.plain), trackedMainPart(*twins.built));
        EXPECT_EQ(mainPart(*twins.plain), mainPart(*twins.built));
        if (round % 10 == 0) { // the package as a whole; writing one takes a while
            const QString docx = folder.filePath(QStringLiteral("out.docx"));
            EXPECT_EQ(savedBytes(*twins.plain, docx, SaveFormat::Docx),
                      savedBytes(*twins.built, docx, SaveFormat::Docx));
        }
    }
}

// The XML is built with the erases made before it, and later edits go on from there.
TEST(PlainText, ErasesAfterTheXmlIsBuiltContinueFromTheErasesBefore) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("in.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("one\ntwo\nthree\nfour\n");
    file.close();
    const auto document = Document::open(path);
    document->erase(document->paragraph(1));
    EXPECT_TRUE(document->mainXml().select_node("//w:t[.='three']"));
    EXPECT_FALSE(document->mainXml().select_node("//w:t[.='two']"));
    document->erase({0, 2}); // part of a paragraph
    document->erase(document->paragraph(2));
    EXPECT_EQ(test::visibleText(*document), "e|three|");
    const RemovalCounts counts = document->removalCounts(true);
    EXPECT_EQ(counts.paragraphs, 2);
    EXPECT_EQ(counts.wordsInParagraphs, 2);
    EXPECT_EQ(savedBytes(*document, folder.filePath("out.txt"), SaveFormat::Text), "e\nthree\n");
}

} // namespace
