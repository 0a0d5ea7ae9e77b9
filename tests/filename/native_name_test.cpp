// Names are bytes: every name decodes to text that encodes back to the same bytes.

#include "filename/native_name.h"

#include <gtest/gtest.h>

namespace filename {
namespace {

QString escaped(char16_t byte) {
    return QString(QChar(char16_t(0xDC00 + byte)));
}

// Every byte a name may hold (all but NUL and '/'), alone and between valid characters.
TEST(NativeName, EveryByteRoundTripsAloneAndInContext) {
    for (int value = 1; value < 256; ++value) {
        if (value == '/')
            continue;
        const QByteArray byte(1, static_cast<char>(value));
        for (const QByteArray& name :
             {byte, "a" + byte + ".txt", QByteArray("\xC3\xA9") + byte + "\xF0\x9F\x98\x80"}) {
            const QString decoded = decodeName(name);
            EXPECT_EQ(encodeName(decoded), name) << "byte " << value;
            EXPECT_EQ(decoded.contains(escaped(value)), value >= 0x80) << "byte " << value;
        }
    }
}

struct Case {
    const char* what;
    QByteArray native;
    QString text;
};

class Decoding : public ::testing::TestWithParam<Case> {};

TEST_P(Decoding, GivesTheTextAndTheSameBytesBack) {
    const Case& c = GetParam();
    EXPECT_EQ(decodeName(c.native), c.text) << c.what;
    EXPECT_EQ(encodeName(c.text), c.native) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Names, Decoding,
    ::testing::Values(
        Case{"plain", "notes.txt", QStringLiteral("notes.txt")},
        Case{"Latin-1", "caf\xE9.txt", "caf" + escaped(0xE9) + ".txt"},
        Case{"valid beside invalid", "\xC3\xA9t\xE9",
             QString::fromUtf8("\xC3\xA9t") + escaped(0xE9)},
        // U+10080's low surrogate is U+DC80, the same unit as the escape of byte 0x80.
        Case{"beyond the BMP", "\xF0\x90\x82\x80\xF0\x9F\x98\x80",
             QString::fromUtf8("\xF0\x90\x82\x80\xF0\x9F\x98\x80")},
        Case{"beyond the BMP beside an escape", "\xF0\x90\x82\x80\x80",
             QString::fromUtf8("\xF0\x90\x82\x80") + escaped(0x80)},
        // The UTF-8 form of a surrogate is not UTF-8: three bytes, three escapes.
        Case{"encoded surrogate", "\xED\xB3\xA9", escaped(0xED) + escaped(0xB3) + escaped(0xA9)},
        Case{"overlong slash", "\xC0\xAF", escaped(0xC0) + escaped(0xAF)},
        Case{"cut sequence", "a\xE2\x82", "a" + escaped(0xE2) + escaped(0x82)},
        Case{"above U+10FFFF", "\xF4\x90\x80\x80",
             escaped(0xF4) + escaped(0x90) + escaped(0x80) + escaped(0x80)}));

TEST(NativeName, ASurrogateNoNameHoldsEncodesAsQtWritesIt) {
    EXPECT_EQ(encodeName(escaped(0xE9) + QString(QChar(char16_t(0xD800))) + "b"), "\xE9?b");
    EXPECT_EQ(encodeName(QString(QChar(char16_t(0xDC7F)))), "?");
}

TEST(NativeName, LocalFileOfAUrlKeepsItsBytes) {
    EXPECT_EQ(localFileOf(QUrl::fromEncoded("file:///tmp/caf%E9%20x.txt")),
              "/tmp/caf" + escaped(0xE9) + " x.txt");
    EXPECT_EQ(localFileOf(QUrl::fromLocalFile(QString::fromUtf8("/tmp/\xC3\xA9t\xC3\xA9 #1.doc"))),
              QString::fromUtf8("/tmp/\xC3\xA9t\xC3\xA9 #1.doc"));
    EXPECT_EQ(localFileOf(QUrl("https://example.com/a.doc")), QString());
}

} // namespace
} // namespace filename
