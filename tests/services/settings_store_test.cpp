/*
 * Tests that ReadSetting and WriteSetting store and return settings as text, each test against its
 * own empty temporary folder. An absent key yields its default converted to text. Stored values
 * come back exactly as written, including empty ones and unusual characters.
 */
#include "services/settings_store.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using app::ReadSetting;
using app::WriteSetting;

namespace {

// Points the store at a fresh folder, so no test touches the user's own settings.
class SettingsStore : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // setPath sends every INI-format, user-scope QSettings store to the temporary folder, so
        // it must run before the test's first ReadSetting or WriteSetting call.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
    }
    // The folder is removed with its contents when the fixture is destroyed, so each test starts
    // with no stored keys.
    QTemporaryDir folder;
};

TEST_F(SettingsStore, AbsentKeyGivesTheDefaultAsText) {
    // An integer default comes back as decimal text: 1 gives "1".
    EXPECT_EQ(ReadSetting("Option1", std::int16_t(1)), "1");
    EXPECT_EQ(ReadSetting("Option2", std::int16_t(0)), "0");
    EXPECT_EQ(ReadSetting("Extension", "doc"), "doc");
    EXPECT_EQ(ReadSetting("Snapshot", ""), "");
    // The test requires that the text "1" converts to true and "0" to false through
    // automation::Variant, so an integer default can serve as a flag.
    EXPECT_TRUE(automation::Variant(ReadSetting("Option1", std::int16_t(1))).toBool());
    EXPECT_FALSE(automation::Variant(ReadSetting("Option2", std::int16_t(0))).toBool());
}

TEST_F(SettingsStore, StoredEmptyTextStaysEmpty) {
    WriteSetting("Extension", "");
    // A stored empty value counts as present, so the default "doc" is not used.
    EXPECT_EQ(ReadSetting("Extension", "doc"), "");
}

TEST_F(SettingsStore, WritesAreVisibleAtOnceAndLastWriteWins) {
    WriteSetting("Option1", "False");
    // A read straight after a write sees the new value, with no explicit sync in between.
    EXPECT_EQ(ReadSetting("Option1", std::int16_t(1)), "False");
    WriteSetting("Option1", "True");
    EXPECT_EQ(ReadSetting("Option1", std::int16_t(1)), "True");
}

TEST_F(SettingsStore, TextsComeBackUnchanged) {
    QString everyCode;
    // Codes 1 to 255 put control characters and Latin-1 letters through the round trip; code 0 is
    // left out.
    for (char16_t c = 1; c <= 255; ++c)
        everyCode += QChar(c);
    const QStringList texts = {everyCode,
                               "  padded  ",
                               "@String(not a variant)",
                               "/home/ann/Documents/Ünïcödé folder",
                               "a=b;c|d\\e\"f'g[h]",
                               "True"};
    for (const QString& text : texts) {
        WriteSetting("LastFolder", text);
        // The text is streamed into the failure message, so a failing case names itself.
        EXPECT_EQ(ReadSetting("LastFolder", ""), text) << text.toStdString();
    }
}

TEST_F(SettingsStore, ValuesLiveUnderTheApplicationAndSection) {
    WriteSetting("Extension", "txt");
    // Opens the INI store directly to check that the key was written under the section group, as
    // "section/key".
    QSettings raw(QSettings::IniFormat, QSettings::UserScope, "Marlowind", "Marlowind");
    EXPECT_EQ(raw.value("Vandrel/Extension").toString(), "txt");
}

} // namespace
