// Scrambling of the recorded sample list.

#include "automation/error.h"
#include "doclist/sample_files.h"
#include "platform/doubles/scripted_dialogs.h"

#include <gtest/gtest.h>

using namespace doclist;

namespace {

TEST(Scramble, EveryCodeFrom1To255RoundTrips) {
    platform::ScriptedMessageLoop loop;
    QString text;
    for (char16_t code = 1; code <= 255; ++code)
        text += QChar(code);
    const QString scrambled = ScrambleText(text, SampleKey, loop);
    EXPECT_NE(scrambled, text);
    EXPECT_EQ(UnscrambleText(scrambled, SampleKey, loop), text);
}

TEST(Scramble, LongerThanTheKeyAndBeyondLatin1RoundTrips) {
    platform::ScriptedMessageLoop loop;
    const QString text = QString::fromUtf8("/home/ülla/Samples/中文 report.docx|/tmp/a b.doc");
    const QString scrambled = ScrambleText(text, SampleKey, loop);
    // One character per UTF-8 byte, each within 1 to 255.
    EXPECT_EQ(scrambled.size(), text.toUtf8().size());
    for (const QChar c : scrambled)
        EXPECT_TRUE(c.unicode() >= 1 && c.unicode() <= 255);
    EXPECT_EQ(UnscrambleText(scrambled, SampleKey, loop), text);
    EXPECT_EQ(loop.yields(), 2 * scrambled.size());
}

TEST(Scramble, AddsTheRepeatedKeyAndWrapsWithin1To255) {
    platform::ScriptedMessageLoop loop;
    // 'a' (97) + 't' (116) = 213; the key goes on with 'a' (97) and starts again at the ninth.
    EXPECT_EQ(ScrambleText("a", SampleKey, loop), QString(QChar(213)));
    EXPECT_EQ(ScrambleText("~~", SampleKey, loop), QString(QChar(126 + 116)) + QChar(126 + 97));
    EXPECT_EQ(ScrambleText("aaaaaaaaa", SampleKey, loop).back(), QChar(97 + 116));
    // U+00C8 is the bytes 0xC3 0x88: 0xC3 + 't' passes 255 and wraps.
    const QString wrapped = ScrambleText(QString::fromLatin1("\xc8"), SampleKey, loop);
    EXPECT_EQ(wrapped.front(), QChar(0xC3 + 116 - 255));
    EXPECT_EQ(wrapped.back(), QChar(0x88 + 97));
}

TEST(Scramble, UnexpectedStoredCharactersNameNoPath) {
    platform::ScriptedMessageLoop loop;
    const QString plain = UnscrambleText(QString(QChar(0x4e2d)) + "abc", SampleKey, loop);
    EXPECT_TRUE(plain.startsWith(QChar::ReplacementCharacter));
}

TEST(Scramble, MoreThan32767BytesOverflows) {
    platform::ScriptedMessageLoop loop;
    EXPECT_NO_THROW(ScrambleText(QString(32767, u'a'), SampleKey, loop));
    try {
        ScrambleText(QString(32768, u'a'), SampleKey, loop);
        FAIL() << "no error";
    } catch (const automation::Error& error) {
        EXPECT_EQ(error.number(), automation::errors::Overflow);
    }
}

} // namespace
