// Every member the engine calls, through the call layer, with the argument types it passes.

#include "automation/dispatch.h"
#include "automation/error.h"
#include "word_fixture.h"

#include <map>

namespace wordproc::test {
namespace {

using automation::CallKind;
using automation::Object;
using automation::Variant;

// Story: "Alpha beta|" 0-11, "Gamma gamma|" 11-23, "Cell|#" 23-29 (a floating table's
// cell), "End|" 29-33.
const QString tableBody = QStringLiteral(
    R"(<w:p><w:r><w:t xml:space="preserve">Alpha </w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>beta</w:t></w:r></w:p>)"
    R"(<w:p><w:r><w:t>Gamma gamma</w:t></w:r></w:p>)"
    R"(<w:tbl><w:tblPr><w:tblpPr w:leftFromText="180" w:rightFromText="180" w:vertAnchor="text" w:tblpY="1"/></w:tblPr>)"
    R"(<w:tblGrid><w:gridCol w:w="2000"/></w:tblGrid><w:tr><w:tc><w:p><w:r><w:t>Cell</w:t></w:r></w:p></w:tc></w:tr></w:tbl>)"
    R"(<w:p><w:r><w:t>End</w:t></w:r></w:p>)");

// The whole story as Content returns it. It is the expected text for both Content and the
// argument-less Range call; the cell contributes "Cell\r\a".
const QString allText = QStringLiteral("Alpha beta\rGamma gamma\rCell\r\aEnd\r");

// What a case expects of the result: its text (objects read through their default member),
// or one of these markers.
const QString nothing = QStringLiteral("<nothing>");
// Marks a result that is an object whose default member cannot be read as text.
const QString anObject = QStringLiteral("<object>");

// One call on an object from objects_: which object, which member, how it is called, the arguments
// and the expected outcome.
struct MemberCase {
    const char* label;
    // Key into objects_; objects_.at throws on an unknown key, so a misspelt case fails.
    const char* object;
    // Passed to the call layer unchanged. Mixed-case names test case-insensitive lookup, and an
    // empty name calls the default member.
    const char* member;
    CallKind kind;
    // Positional arguments. A put uses only the first. i16 and i32 fix the integer width the
    // engine would pass.
    std::vector<Variant> args;
    QString expected; // with a `readBack`: that member's value afterwards
    // Expected error number. 0 means the call must succeed, and only then is the result compared.
    int error = 0;
    // When non-empty, the member read after the call; its value is compared with expected. Used
    // where a put or Delete returns nothing to compare.
    const char* readBack = "";
};

std::ostream& operator<<(std::ostream& out, const MemberCase& c) {
    return out << c.label;
}

Variant i16(int value) {
    return Variant(std::int16_t(value));
}
Variant i32(int value) {
    return Variant(std::int32_t(value));
}

// Worked positions from the story: putting Start 6 on the first paragraph leaves "beta\r" (6-11),
// and End 5 leaves "Alpha". Start 500 reads back 33, the story's end. Range(6, 10) is "beta". The
// first paragraph's words are "Alpha ", "beta" and "\r", so Count is 3 and Words(4) fails. The
// paragraph before "End" is the table cell.
const MemberCase cases[] = {
    {"AppDefaultIsName", "app", "", CallKind::PropertyGet, {}, "Microsoft Word"},
    {"AppNameMixedCase", "app", "nAmE", CallKind::PropertyGet, {}, "Microsoft Word"},
    {"AppStartsInvisible", "app", "Visible", CallKind::PropertyGet, {}, "False"},
    {"AppVisibleRejectsText", "app", "Visible", CallKind::PropertyPut, {"maybe"}, {}, 13},
    {"AppActiveDocument", "app", "ActiveDocument", CallKind::PropertyGet, {}, "table.docx"},
    {"AppUnknownMember", "app", "Frobnicate", CallKind::Method, {}, {}, 438},
    {"DocumentsCount", "documents", "COUNT", CallKind::PropertyGet, {}, "1"},
    {"DocumentsItem", "documents", "item", CallKind::PropertyGet, {i16(1)}, "table.docx"},
    {"DocumentsItemPastEnd", "documents", "Item", CallKind::PropertyGet, {i16(2)}, {}, 5941},
    {"DocumentsItemByName",
     "documents",
     "Item",
     CallKind::PropertyGet,
     {"TABLE.DOCX"},
     "table.docx"},
    {"DocumentName", "document", "name", CallKind::PropertyGet, {}, "table.docx"},
    {"DocumentNotProtected", "document", "protectiontype", CallKind::PropertyGet, {}, "-1"},
    {"DocumentUnprotectFree", "document", "Unprotect", CallKind::Method, {}, "", 0},
    {"DocumentSavedAfterOpen", "document", "Saved", CallKind::PropertyGet, {}, "True"},
    {"DocumentContent", "document", "Content", CallKind::PropertyGet, {}, allText},
    {"DocumentRangeWhole", "document", "Range", CallKind::Method, {}, allText},
    {"DocumentRangeStartEnd", "document", "RANGE", CallKind::Method, {i32(6), i32(10)}, "beta"},
    {"DocumentParagraphsPastEnd",
     "document",
     "Paragraphs",
     CallKind::PropertyGet,
     {i16(5)},
     {},
     5941},
    {"DocumentParagraphsZero", "document", "Paragraphs", CallKind::PropertyGet, {i16(0)}, {}, 5941},
    {"DocumentParagraphsText", "document", "paragraphs", CallKind::PropertyGet, {"one"}, {}, 13},
    {"DocumentFramesNone", "document", "Frames", CallKind::PropertyGet, {i16(1)}, {}, 5941},
    {"DocumentTablesItem", "document", "Tables", CallKind::PropertyGet, {i16(1)}, anObject},
    {"ParagraphsCount", "paragraphs", "count", CallKind::PropertyGet, {}, "4"},
    {"ParagraphRange", "paragraph", "Range", CallKind::PropertyGet, {}, "Alpha beta\r"},
    {"RangeDefaultIsText", "first", "", CallKind::PropertyGet, {}, "Alpha beta\r"},
    {"RangeRange", "first", "Range", CallKind::PropertyGet, {}, "Alpha beta\r"},
    {"RangeFormattedText", "first", "FormattedText", CallKind::PropertyGet, {}, "Alpha beta\r"},
    {"RangeFormattedTextRejectsText",
     "first",
     "FormattedText",
     CallKind::PropertyPut,
     {"x"},
     {},
     13},
    {"RangeEnd", "first", "End", CallKind::PropertyGet, {}, "11"},
    {"RangeNextParagraph", "first", "next", CallKind::Method, {i32(4)}, "Gamma gamma\r"},
    {"RangePreviousBeforeFirst", "first", "Previous", CallKind::Method, {i32(4)}, nothing},
    {"RangeNextPastLast", "last", "Next", CallKind::Method, {i32(4)}, nothing},
    {"RangePreviousIntoCell", "last", "PREVIOUS", CallKind::Method, {i32(4)}, "Cell\r\a"},
    {"RangeNextWord", "first", "Next", CallKind::Method, {i32(2)}, "Gamma "},
    {"RangeNextWordPastLast", "last", "Next", CallKind::Method, {i32(2)}, nothing},
    {"RangePreviousWordBeforeFirst", "firstWord", "Previous", CallKind::Method, {i32(2)}, nothing},
    {"RangeNextUnknownUnit", "first", "Next", CallKind::Method, {i32(9)}, {}, 4608},
    {"RangeNextUnitText", "first", "Next", CallKind::Method, {"para"}, {}, 13},
    {"RangeWordsItem", "first", "Words", CallKind::PropertyGet, {i16(2)}, "beta"},
    {"RangeWordsPastEnd", "first", "Words", CallKind::PropertyGet, {i16(4)}, {}, 5941},
    {"WordsCount", "words", "Count", CallKind::PropertyGet, {}, "3"},
    {"RangeOutsideTable", "first", "Information", CallKind::PropertyGet, {i16(12)}, "False"},
    {"RangeInsideTable", "cell", "information", CallKind::PropertyGet, {i16(12)}, "True"},
    {"RangeInformationUnknown", "cell", "Information", CallKind::PropertyGet, {i16(1)}, {}, 4608},
    {"RangeTablesInCell", "cell", "Tables", CallKind::PropertyGet, {i16(1)}, anObject},
    {"RangeTablesOutside", "first", "Tables", CallKind::PropertyGet, {i16(1)}, {}, 5941},
    {"TablesCount", "tables", "Count", CallKind::PropertyGet, {}, "1"},
    {"TableRows", "table", "Rows", CallKind::PropertyGet, {}, anObject},
    {"RowsCannotStartWrapping", "rows", "WrapAroundText", CallKind::PropertyPut, {true}, {}, 4608},
    {"FramesCount", "frames", "Count", CallKind::PropertyGet, {}, "0"},
    {"RangeStartPut", "first", "Start", CallKind::PropertyPut, {i32(6)}, "beta\r", 0, "Text"},
    {"RangeEndPut", "first", "end", CallKind::PropertyPut, {i32(5)}, "Alpha", 0, "Text"},
    {"RangeStartPastStory", "first", "Start", CallKind::PropertyPut, {i32(500)}, "33", 0, "Start"},
    {"RangeStartRejectsText", "first", "Start", CallKind::PropertyPut, {"six"}, {}, 13},
    {"RangeDeleteCollapses", "first", "Delete", CallKind::Method, {}, "", 0, "Text"},
    {"FindStartsWithoutWholeWord", "find", "MatchWholeWord", CallKind::PropertyGet, {}, "False"},
    {"FindMatchCasePut",
     "find",
     "matchcase",
     CallKind::PropertyPut,
     {true},
     "True",
     0,
     "MatchCase"},
    {"FindWildcardsPut",
     "find",
     "MatchWildcards",
     CallKind::PropertyPut,
     {true},
     "True",
     0,
     "MatchWildcards"},
    {"FindExecuteFindsIgnoringCase", "find", "Execute", CallKind::Method, {"gamma"}, "True"},
};

class MemberTable : public WordFixture, public ::testing::WithParamInterface<MemberCase> {
protected:
    void SetUp() override {
        // Every test gets a fresh application with table.docx open. Each object a case can target
        // is taken once here and keyed by name.
        const Object app = newApplication();
        const Object document = open(app, writeDocx(QStringLiteral("table.docx"), {tableBody}));
        const Object content = document.get(QStringLiteral("Content")).toObject();
        // Paragraphs(i).Range. Each call gives a new range, so "first" and the range behind
        // "words" are separate objects.
        const auto paragraphRange = [&](int i) {
            return document.get(QStringLiteral("Paragraphs"), {i16(i)})
                .toObject()
                .get(QStringLiteral("Range"))
                .toObject();
        };
        const Object table = document.get(QStringLiteral("Tables"), {i16(1)}).toObject();
        // "first", "cell" and "last" are paragraphs 1, 3 and 4; paragraph 3 is the one in the
        // floating table's cell. "find" is taken from Content, so it searches the whole story.
        objects_ = {
            {"app", app},
            {"documents", app.get(QStringLiteral("Documents")).toObject()},
            {"document", document},
            {"paragraphs", document.get(QStringLiteral("Paragraphs")).toObject()},
            {"paragraph", document.get(QStringLiteral("Paragraphs"), {i16(1)}).toObject()},
            {"first", paragraphRange(1)},
            {"firstWord", document.get(QStringLiteral("Words"), {i16(1)}).toObject()},
            {"cell", paragraphRange(3)},
            {"last", paragraphRange(4)},
            {"words", paragraphRange(1).get(QStringLiteral("Words")).toObject()},
            {"tables", document.get(QStringLiteral("Tables")).toObject()},
            {"table", table},
            {"rows", table.get(QStringLiteral("Rows")).toObject()},
            {"frames", document.get(QStringLiteral("Frames")).toObject()},
            {"find", content.get(QStringLiteral("find")).toObject()},
        };
    }

    // Turns a result into comparable text. Nothing gives its marker. toText reads an object
    // through its default member and a scalar as text such as "True" or "-1". errorOf returns 0
    // when its lambda raises nothing, so a non-zero result means the object has no text to give.
    static QString describe(const Variant& result) {
        if (result.isNothing())
            return nothing;
        if (result.isObject() && errorOf([&] { result.toText(); }) != 0)
            return anObject;
        return result.toText();
    }

    std::map<std::string, Object> objects_;
};

TEST_P(MemberTable, AnswersThroughTheCallLayer) {
    const MemberCase& c = GetParam();
    const Object target = objects_.at(c.object);
    const QString member = QString::fromLatin1(c.member);
    QString result;
    // An error from any step, including the readBack, is caught here as a single number. For a put
    // without readBack, result stays empty.
    const int error = errorOf([&] {
        if (c.kind == CallKind::PropertyPut)
            target.put(member, c.args.front());
        else if (c.kind == CallKind::Method)
            result = describe(target.call(member, c.args));
        else
            result = describe(target.get(member, c.args));
        if (*c.readBack)
            result = describe(target.get(QString::fromLatin1(c.readBack)));
    });
    EXPECT_EQ(error, c.error);
    // When an error is expected, the call never produced a result, so only the error number is
    // checked.
    if (c.error == 0) {
        EXPECT_EQ(result, c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(WordMembers, MemberTable, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace wordproc::test
