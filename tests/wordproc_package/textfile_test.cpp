/*
 * Tests plain text files: readTextFileLines detects the encoding, the line ending and whether the
 * last line ends, and splits the lines. A TextFileWriter given the read format must then reproduce
 * the file byte for byte, whether each line is added as a string or as UTF-8. Further tests cover
 * the line and size bounds, Windows-1252 fallback, refusal at the first undecodable byte, and
 * errors that name the file.
 */
#include "test_support.h"
#include "textfile.h"

#include <QFile>

namespace wordproc {
namespace {

using test::expectFileError;

// Both ends are included; values above 127 wrap to negative chars but keep their byte values.
QByteArray latin1Range(int from, int to) {
    QByteArray bytes;
    for (int value = from; value <= to; ++value)
        bytes.append(static_cast<char>(value));
    return bytes;
}

// Writes the byte-order mark, then each UTF-16 code unit in the chosen order; "a" little-endian
// gives FF FE 61 00. Iterating a QString yields code units, so a character beyond the first plane
// becomes its two surrogates.
QByteArray utf16(const QString& text, bool littleEndian) {
    QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (const QChar character : text) {
        const char low = static_cast<char>(character.unicode() & 0xFF);
        const char high = static_cast<char>(character.unicode() >> 8);
        bytes.append(littleEndian ? low : high).append(littleEndian ? high : low);
    }
    return bytes;
}

// Every control character but the null and the line endings, as a text file may hold them.
QByteArray controls() {
    QByteArray bytes = latin1Range(1, 31);
    // Index 0 holds byte 1, so index 12 is 13 and index 9 is 10; removing the higher index first
    // keeps the lower one in place.
    bytes.remove(12, 1).remove(9, 1); // carriage return, then line feed
    return bytes;
}

struct TextCase {
    const char* label;
    QByteArray bytes;
    TextEncoding encoding;
    const char* lineEnding;
    bool finalLineEnding;
    QStringList lines;
};

// Notable cases: U+FEFF past the start stays part of its line, a byte-order mark alone gives no
// lines, and form feeds never end a line.
std::vector<TextCase> textCases() {
    // The ß, euro sign and CJK character need multi-byte UTF-8 and fall outside Latin-1.
    const QString mixed = QStringLiteral("Grüße €\u4e2d");
    return {
        {"empty", "", TextEncoding::Utf8, "\n", false, {}},
        {"LF final", "a\nb\n", TextEncoding::Utf8, "\n", true, {"a", "b"}},
        {"LF no final", "a\nb", TextEncoding::Utf8, "\n", false, {"a", "b"}},
        {"CRLF final", "a\r\n\r\nb\r\n", TextEncoding::Utf8, "\r\n", true, {"a", "", "b"}},
        {"CRLF no final", "a\r\nb", TextEncoding::Utf8, "\r\n", false, {"a", "b"}},
        {"CR final", "a\rb\r", TextEncoding::Utf8, "\r", true, {"a", "b"}},
        {"CR no final", "a\rb", TextEncoding::Utf8, "\r", false, {"a", "b"}},
        {"one line ending", "\n", TextEncoding::Utf8, "\n", true, {""}},
        {"no line ending", "single", TextEncoding::Utf8, "\n", false, {"single"}},
        {"UTF-8", mixed.toUtf8() + "\n", TextEncoding::Utf8, "\n", true, {mixed}},
        {"U+FEFF starting a line",
         "a\n\xEF\xBB\xBF"
         "b\n",
         TextEncoding::Utf8,
         "\n",
         true,
         {"a", QStringLiteral("\uFEFFb")}},
        {"beyond the first plane",
         "\xF0\x9F\x98\x80 x",
         TextEncoding::Utf8,
         "\n",
         false,
         {QStringLiteral("\U0001F600 x")}},
        {"UTF-16LE starting with U+FEFF",
         utf16(QStringLiteral("\uFEFFa\n"), true),
         TextEncoding::Utf16LE,
         "\n",
         true,
         {QStringLiteral("\uFEFFa")}},
        {"UTF-8 BOM",
         "\xEF\xBB\xBF" + mixed.toUtf8() + "\r\nx",
         TextEncoding::Utf8WithBom,
         "\r\n",
         false,
         {mixed, "x"}},
        {"UTF-8 BOM only", "\xEF\xBB\xBF", TextEncoding::Utf8WithBom, "\n", false, {}},
        {"UTF-16LE",
         utf16(mixed + "\r\nb\r\n", true),
         TextEncoding::Utf16LE,
         "\r\n",
         true,
         {mixed, "b"}},
        {"UTF-16BE", utf16(mixed + "\nb", false), TextEncoding::Utf16BE, "\n", false, {mixed, "b"}},
        {"UTF-16LE empty", utf16("", true), TextEncoding::Utf16LE, "\n", false, {}},
        {"Windows-1252 high bytes",
         latin1Range(0x80, 0xFF) + "\r\n",
         TextEncoding::Windows1252,
         "\r\n",
         true,
         {QStringLiteral("€\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008DŽ\u008F\u0090‘’“”•–—˜™š›œ\u009DžŸ") +
          QString::fromLatin1(latin1Range(0xA0, 0xFF))}},
        {"form feeds alone, starting and ending lines",
         "\f\r\n\fChapter 2\r\nend\f\r\n\f\f\r\n",
         TextEncoding::Utf8,
         "\r\n",
         true,
         {"\f", "\fChapter 2", "end\f", "\f\f"}},
        {"control characters",
         controls() + "\n" + controls(),
         TextEncoding::Utf8,
         "\n",
         false,
         {QString::fromLatin1(controls()), QString::fromLatin1(controls())}},
        {"UTF-16BE control characters",
         utf16(QString::fromLatin1(controls()) + "\r\n\f\r\n", false),
         TextEncoding::Utf16BE,
         "\r\n",
         true,
         {QString::fromLatin1(controls()), "\f"}},
        {"Windows-1252 e acute",
         "caf\xE9\n",
         TextEncoding::Windows1252,
         "\n",
         true,
         {QStringLiteral("café")}},
    };
}

QStringList linesOf(const TextLines& lines) {
    QStringList strings;
    for (qsizetype i = 0; i < lines.size(); ++i)
        strings << lines.line(i);
    return strings;
}

// Each line as its UTF-8 where `asUtf8`, else as a string.
void writeLines(const QString& path, const TextFileLines& file, bool asUtf8) {
    // The writer is given the format that was read, so encoding, line ending and final line ending
    // are reproduced.
    TextFileWriter writer(path, file.format);
    for (qsizetype i = 0; i < file.lines.size(); ++i) {
        if (asUtf8)
            writer.addUtf8(file.lines.utf8(i));
        else
            writer.add(file.lines.line(i));
    }
    writer.commit();
}

class TextFileTest : public ::testing::Test {
protected:
    test::ScratchFolder scratch_;
};

TEST_F(TextFileTest, ReadsEncodingLinesAndEndingsAndWritesThemBackByteForByte) {
    for (const TextCase& text : textCases()) {
        SCOPED_TRACE(text.label);
        const QString path = scratch_.path("in.txt");
        test::writeBytes(path, text.bytes);
        const TextFileLines file = readTextFileLines(path);
        EXPECT_EQ(file.format.encoding, text.encoding);
        EXPECT_EQ(file.format.lineEnding, QString::fromLatin1(text.lineEnding));
        EXPECT_EQ(file.format.finalLineEnding, text.finalLineEnding);
        EXPECT_EQ(linesOf(file.lines), text.lines);
        for (qsizetype i = 0; i < file.lines.size(); ++i)
            EXPECT_EQ(file.lines.length(i), text.lines[i].size());

        for (const bool asUtf8 : {true, false}) {
            writeLines(scratch_.path("out.txt"), file, asUtf8);
            EXPECT_EQ(test::readBytes(scratch_.path("out.txt")), text.bytes);
        }
    }
}

// A long file is written a block at a time: nothing may be lost or changed between blocks.
TEST_F(TextFileTest, AFileOfManyBlocksIsWrittenWhole) {
    // Each line carries a two-byte character and a surrogate pair, and the whole text runs to
    // several megabytes of UTF-16, so blocks meet inside non-ASCII text.
    QString text;
    for (int line = 0; line < 150'000; ++line)
        text += QStringLiteral("line %1 \u00e9\U0001F600\r\n").arg(line);
    for (const bool littleEndian : {true, false}) {
        const QByteArray bytes = utf16(text, littleEndian);
        const QString path = scratch_.path("long.txt");
        test::writeBytes(path, bytes);
        const TextFileLines file = readTextFileLines(path);
        // The final CRLF ends the last line and adds no empty one.
        ASSERT_EQ(file.lines.size(), 150'000);
        for (const bool asUtf8 : {true, false}) {
            writeLines(scratch_.path("out.txt"), file, asUtf8);
            EXPECT_EQ(test::readBytes(scratch_.path("out.txt")), bytes);
        }
    }
}

TEST_F(TextFileTest, MixedLineEndingsEachEndALineAndTheFirstOneIsKept) {
    const QString path = scratch_.path("mixed.txt");
    // Every kind of ending splits the text, but only the first one met becomes the file's line
    // ending.
    test::writeBytes(path, "a\r\nb\nc\rd");
    const TextFileLines file = readTextFileLines(path);
    EXPECT_EQ(linesOf(file.lines), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(file.format.lineEnding, "\r\n");
}

TEST_F(TextFileTest, WritesUnrepresentableCharactersAsQuestionMarksInWindows1252) {
    // Only the encoding is set; the "\n" at the end of the expected bytes shows the default format
    // ends each line with a line feed.
    TextFileWriter writer(scratch_.path("out.txt"), {.encoding = TextEncoding::Windows1252});
    writer.add(QStringLiteral("€ \u4e2d \U0001F600 é"));
    writer.commit();
    // € and é have Windows-1252 bytes 0x80 and 0xE9; the CJK character and the emoji each become a
    // single '?', though the emoji is two code units.
    EXPECT_EQ(test::readBytes(scratch_.path("out.txt")), "\x80 ? ? \xE9\n");
}

TEST_F(TextFileTest, InvalidUtf8IsReadAsWindows1252) {
    // Each byte sequence is invalid as UTF-8, yet every byte has a Windows-1252 character, so the
    // file is read that way: ED A0 80 gives í, a no-break space and €.
    const std::pair<QByteArray, const char*> cases[] = {
        {"\xC3", "Ã"},                // truncated sequence
        {"\xC0\xAF", "À¯"},           // overlong slash
        {"\xED\xA0\x80", "í\u00A0€"}, // encoded surrogate
    };
    for (const auto& [bytes, text] : cases) {
        test::writeBytes(scratch_.path("bad.txt"), bytes);
        const TextFileLines file = readTextFileLines(scratch_.path("bad.txt"));
        EXPECT_EQ(file.format.encoding, TextEncoding::Windows1252);
        EXPECT_EQ(linesOf(file.lines), QStringList{QString::fromUtf8(text)});
    }
}

// A file that no reading decodes without loss is refused, naming the first byte at fault.
TEST_F(TextFileTest, AFileThatCannotBeDecodedWithoutLossIsRefusedAtItsFirstBadByte) {
    // Offsets count from zero: in "caf\xC3\xA9 na\xEFve" the two-byte é occupies 3 and 4, so the
    // stray 0xEF is byte 8. The space after each number keeps "byte 8" from matching "byte 80".
    const std::pair<QByteArray, const char*> cases[] = {
        {"caf\xC3\xA9 na\xEFve\n", "byte 8 "},  // UTF-8 characters and a stray byte
        {"\xE9t\xE9 caf\xC3\xA9\n", "byte 0 "}, // the stray byte first
        {"\xEF\xBB\xBF"
         "caf\xE9\n",
         "byte 6 "},                           // UTF-8 byte-order mark, stray byte
        {utf16("ab", true) + "\n", "byte 6 "}, // UTF-16 with an odd trailing byte
        {utf16("a", false) + QByteArray("\xD8\x3D", 2), "byte 4 "}, // lone high surrogate
        {QByteArray("\xFF\xFE\x00\xDC\x61\x00", 6), "byte 2 "},     // lone low surrogate
    };
    for (const auto& [bytes, offset] : cases) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        test::writeBytes(scratch_.path("mixed.txt"), bytes);
        expectFileError([&] { readTextFileLines(scratch_.path("mixed.txt")); }, "mixed.txt",
                        offset);
    }
}

// Line feeds are cheap and each becomes a paragraph: beyond the bound the file is refused.
TEST_F(TextFileTest, AFileOfMoreLinesThanTheBoundIsRefused) {
    const QString path = scratch_.path("feeds.txt");
    // The lines are "a", "", "", "b" and "c", exactly the bound of 5; the trailing "x" below adds
    // a sixth.
    test::writeBytes(path, "a\n\n\r\nb\rc\n");
    EXPECT_EQ(readTextFileLines(path, 5).lines.size(), 5);
    test::writeBytes(path, "a\n\n\r\nb\rc\nx");
    expectFileError([&] { readTextFileLines(path, 5); }, "feeds.txt", "more than 5 lines");
}

TEST_F(TextFileTest, ErrorsNameTheFile) {
    expectFileError([&] { readTextFileLines(scratch_.path("absent.txt")); }, "absent.txt",
                    "does not exist");
    // The writer fails on construction when the folder is missing, and the message names the full
    // path.
    expectFileError([&] { TextFileWriter(scratch_.path("none/out.txt"), {}); },
                    scratch_.path("none/out.txt"), "Cannot save");
}

TEST_F(TextFileTest, RefusesFilesOverTheSizeLimit) {
    const QString path = scratch_.path("huge.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One byte past 256 MiB.
    ASSERT_TRUE(file.resize((256ll << 20) + 1)); // sparse: costs no disk space
    file.close();
    expectFileError([&] { readTextFileLines(path); }, "huge.txt", "larger than 256 MiB");
}

} // namespace
} // namespace wordproc
