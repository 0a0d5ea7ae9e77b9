// A text file's document answers from its lines, and a package of simple paragraphs from its
// paragraphs' texts and bytes, until something needs its XML. Whatever is asked of it, in
// whatever order, it must answer as one whose XML was built at once.

#include "automation/error.h"
#include "docx_package.h"
#include "model_fixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

using namespace wordproc;

namespace {

// The same file opened twice: `plain` as it opens, `built` with its XML built at once.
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

// The saved file, or the message of the error that refused it.
QByteArray savedOrRefused(Document& document, const QString& path, SaveFormat format) {
    try {
        return savedBytes(document, path, format);
    } catch (const automation::Error& error) {
        return error.description().toUtf8();
    }
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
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
// ASCII and beyond the first plane, U+FEFF starting a line, page breaks and other controls.
QByteArray randomTextFile(std::mt19937& random) {
    static const char* const words[] = {"a",
                                        "b",
                                        "Caf\xC3\xA9",
                                        "\xF0\x9F\x98\x80",
                                        "x\ty",
                                        " ",
                                        "\xEF\xBB\xBF"
                                        "z",
                                        "the end.",
                                        "\f",
                                        "page\f",
                                        "\x1B[1mb\x08_",
                                        "\x01\x02\x07\x0B\x1E\x1F"};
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

// Paragraphs a package may hold: most read the same in every use, some need the XML (range
// marks, breaks, fields, sections, tracked changes, tables, carriage returns in text).
QString randomDocxBody(std::mt19937& random) {
    static const char* const simple[] = {
        "<w:p><w:r><w:t>a b</w:t></w:r></w:p>",
        "<w:p/>",
        "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:rPr><w:b/></w:rPr>"
        "<w:t xml:space=\"preserve\"> a  </w:t></w:r><w:r><w:tab/><w:t>Caf\u00e9</w:t></w:r></w:p>",
        "<w:p><w:hyperlink r:id=\"rId9\"><w:r><w:t>a b</w:t></w:r></w:hyperlink></w:p>",
        "<w:p><w:r><w:t>x &amp; &lt;y&gt; \"q\" \U0001F600</w:t></w:r></w:p>",
        "<w:p><w:r><w:t xml:space=\"preserve\"> </w:t></w:r></w:p>"};
    static const char* const careful[] = {
        "<w:p><w:bookmarkStart w:id=\"1\" w:name=\"b\"/><w:r><w:t>a b</w:t></w:r>"
        "<w:bookmarkEnd w:id=\"1\"/></w:p>",
        "<w:p><w:r><w:t>a</w:t><w:br/><w:t>b</w:t></w:r></w:p>",
        "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>a b</w:t></w:r></w:p></w:tc></w:tr></w:tbl>",
        "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>PAGE</w:instrText>"
        "</w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>1</w:t></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>",
        "<w:p><w:pPr><w:sectPr/></w:pPr><w:r><w:t>a b</w:t></w:r></w:p>",
        "<w:p><w:del w:id=\"5\" w:author=\"A\"><w:r><w:delText>gone</w:delText></w:r></w:del>"
        "<w:r><w:t>a b</w:t></w:r></w:p>",
        "<w:p><w:r><w:t>a&#13;b</w:t></w:r></w:p>",
        "<w:p><w:r><w:t>a</w:t></w:r></w:p> "};
    QString body;
    const int paragraphs = 1 + static_cast<int>(random() % 10);
    const bool withCare = random() % 4 == 0;
    for (int i = 0; i < paragraphs; ++i)
        body +=
            QString::fromUtf8(withCare && random() % 3 == 0 ? careful[random() % std::size(careful)]
                                                            : simple[random() % std::size(simple)]);
    if (random() % 2)
        body += QStringLiteral("<w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/></w:sectPr>");
    return body;
}

void expectTwinsAgreeThroughEdits(const QString& path, std::mt19937& random, int round) {
    const QTemporaryDir folder;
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
    if (twins.built->hasRemovals()) {
        EXPECT_EQ(trackedMainPart(*twins.plain), trackedMainPart(*twins.built));
    }
    EXPECT_EQ(mainPart(*twins.plain), mainPart(*twins.built));
    if (round % 10 == 0) { // the package as a whole; writing one takes a while
        const QString docx = folder.filePath(QStringLiteral("out.docx"));
        EXPECT_EQ(savedOrRefused(*twins.plain, docx, SaveFormat::Docx),
                  savedOrRefused(*twins.built, docx, SaveFormat::Docx));
    }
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
        expectTwinsAgreeThroughEdits(path, random, round);
    }
}

TEST(HeldBody, AnswersAndSavesAsTheXmlModelThroughErasesAndCopies) {
    QTemporaryDir folder;
    std::mt19937 random(20261214);
    for (int round = 0; round < 200; ++round) {
        test::DocxParts parts{.body = randomDocxBody(random)};
        if (round % 7 == 3) // names bound to another prefix are left to the XML
            parts.wordPrefix = "x";
        SCOPED_TRACE(testing::Message() << "round " << round << ": " << parts.body.toStdString());
        const QString path = folder.filePath(QStringLiteral("in.docx"));
        test::writeDocx(path, parts);
        expectTwinsAgreeThroughEdits(path, random, round);
    }
}

// A long body is read a piece at a time; a table straddling where a piece would end leaves the
// whole body to the XML.
TEST(HeldBody, LongBodiesReadInPiecesSaveAsTheXmlModel) {
    QTemporaryDir folder;
    for (const bool withTable : {false, true}) {
        QString body;
        for (int i = 0; i < 12000; ++i) {
            body += QStringLiteral("<w:p><w:r><w:t>line %1</w:t></w:r></w:p>").arg(i % 97);
            if (withTable && i == 6000)
                for (int row = 0; row < 400; ++row)
                    body += QStringLiteral("<w:tbl><w:tr><w:tc><w:p><w:r><w:t>a b</w:t></w:r>"
                                           "</w:p></w:tc></w:tr></w:tbl>");
        }
        SCOPED_TRACE(withTable ? "with a table" : "paragraphs only");
        const QString path = folder.filePath(QStringLiteral("long.docx"));
        test::writeDocx(path, {.body = body});
        Twins twins = openTwins(path);
        twins = {wholeCopyOf(*twins.plain), wholeCopyOf(*twins.built)};
        for (int i = twins.plain->paragraphCount() - 2; i > 0; i -= 3)
            ASSERT_EQ(twins.plain->erase(twins.plain->paragraph(i)),
                      twins.built->erase(twins.built->paragraph(i)));
        EXPECT_EQ(mainPart(*twins.plain), mainPart(*twins.built));
        EXPECT_EQ(twins.plain->removalCounts(true).wordsInParagraphs,
                  twins.built->removalCounts(true).wordsInParagraphs);
        EXPECT_EQ(trackedMainPart(*twins.plain), trackedMainPart(*twins.built));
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

// Text files hold control characters: a form feed is a page break, the others are text. Read
// and written back they are the file as it was, whether its XML was built or not.
TEST(PlainText, ControlCharactersComeBackAsTheyWere) {
    QByteArray controls;
    for (char c = 1; c < 32; ++c)
        if (c != '\n' && c != '\r')
            controls += c;
    const std::pair<const char*, QByteArray> cases[] = {
        {"licence", "  GNU LESSER GENERAL PUBLIC LICENSE\n\f\n\t\t    Preamble\n\f\n"},
        {"form feeds alone, starting and ending lines",
         "\f\r\n\fChapter 2\r\nend\f\r\n\f\f\r\n\r\n\f"},
        {"every control", controls + "\n" + controls + "x" + controls},
        {"UTF-16LE", QByteArray("\xFF\xFE\x1B\x00[\x00\r\x00\n\x00\x0C\x00\x08\x00", 14)},
        {"UTF-16BE", QByteArray("\xFE\xFF\x00\x0C\x00\r\x00\x07", 8)},
        {"Windows-1252", "caf\xE9\x1B\rx\f\r"},
        {"noncharacter", "ok \xEF\xBF\xBF\n"},
    };
    const QTemporaryDir folder;
    const QString in = folder.filePath(QStringLiteral("in.txt"));
    const QString out = folder.filePath(QStringLiteral("out.txt"));
    for (const auto& [label, bytes] : cases) {
        SCOPED_TRACE(label);
        writeFile(in, bytes);
        Twins twins = openTwins(in);
        EXPECT_EQ(twins.plain->text(twins.plain->content()),
                  twins.built->text(twins.built->content()));
        EXPECT_EQ(savedBytes(*twins.plain, out, SaveFormat::Text), bytes);
        EXPECT_EQ(savedBytes(*twins.built, out, SaveFormat::Text), bytes);
        EXPECT_EQ(savedBytes(*wholeCopyOf(*twins.built), out, SaveFormat::Text), bytes);
    }
}

TEST(PlainText, AFormFeedIsAPageBreakInAPackage) {
    const QTemporaryDir folder;
    const QString in = folder.filePath(QStringLiteral("in.txt"));
    writeFile(in, "one\ftwo\n\f\n");
    const auto document = Document::open(in);
    EXPECT_EQ(mainPart(*document).count("<w:br w:type=\"page\"/>"), 2);
    const QString docx = folder.filePath(QStringLiteral("out.docx"));
    document->save(docx, SaveFormat::Docx);
    const auto reopened = Document::open(docx);
    EXPECT_EQ(test::visibleText(*reopened), "one\ftwo|\f|");
    EXPECT_EQ(savedBytes(*reopened, folder.filePath(QStringLiteral("out.txt")), SaveFormat::Text),
              "one\ftwo\n\f\n");
}

// XML has no place for the other controls: such a document is refused as a package, naming the
// file and the character, and nothing is written; as text it is saved.
TEST(PlainText, ControlCharactersAPackageCannotHoldRefuseThatSave) {
    const std::pair<QByteArray, const char*> cases[] = {
        {"a\x1B[0m\n", "the control character 27"},
        {"x\x08_\n", "the control character 8"},
        {"object? \x01\n", "the control character 1"},
        {"\v\n", "the control character 11"},
        {"soft\x1Fhyphen\n", "the control character 31"},
        {"not \xEF\xBF\xBE\n", "the character U+FFFE"},
    };
    const QTemporaryDir folder;
    const QString in = folder.filePath(QStringLiteral("in.txt"));
    const QString docx = folder.filePath(QStringLiteral("out.docx"));
    for (const auto& [bytes, character] : cases) {
        SCOPED_TRACE(character);
        writeFile(in, bytes);
        for (const bool built : {false, true}) {
            const auto document = wholeCopyOf(*Document::open(in));
            if (built)
                document->mainXml();
            const QString message =
                QString::fromUtf8(savedOrRefused(*document, docx, SaveFormat::Docx));
            EXPECT_TRUE(message.startsWith("Cannot save \"" + docx + "\""))
                << message.toStdString();
            EXPECT_TRUE(message.contains(character)) << message.toStdString();
            EXPECT_TRUE(message.contains(".docx cannot hold")) << message.toStdString();
            EXPECT_FALSE(QFile::exists(docx));
            EXPECT_EQ(savedBytes(*document, folder.filePath("out.txt"), SaveFormat::Text), bytes);
        }
    }
}

// Lines are held as read, far more cheaply than a package's paragraphs: a word list longer
// than any package may be opens.
TEST(PlainText, ATextFileMayHoldMoreLinesThanAPackageParagraphs) {
    const QTemporaryDir folder;
    const QString in = folder.filePath(QStringLiteral("words.txt"));
    const QByteArray bytes = QByteArray("w\n").repeated(maxParagraphs + 1);
    writeFile(in, bytes);
    const auto document = Document::open(in);
    EXPECT_EQ(document->paragraphCount(), maxParagraphs + 1);
    EXPECT_EQ(savedBytes(*document, folder.filePath(QStringLiteral("out.txt")), SaveFormat::Text),
              bytes);
}

} // namespace
