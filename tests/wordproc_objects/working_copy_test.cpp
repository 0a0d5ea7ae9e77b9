// The batch run's working copy: formatted copy into a new document, protection, frames and
// saving.

#include "word_fixture.h"
#include "wordproc/model/document.h"
#include "wordproc/package/xml_names.h"

#include <QFile>

namespace wordproc::test {
namespace {

using automation::Object;
using automation::Variant;

// Two paragraphs. xml:space keeps the trailing space of the unbolded run, so the document text
// reads "plain strong\rsecond\r", with a paragraph mark after each.
const QString boldBody = QStringLiteral(
    R"(<w:p><w:r><w:t xml:space="preserve">plain </w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>strong</w:t></w:r></w:p>)"
    R"(<w:p><w:r><w:t>second</w:t></w:r></w:p>)");

// Whether the run holding exactly `text` is bold in the main part.
bool runIsBold(const pugi::xml_document& xml, const char* text) {
    // find_node walks the whole tree depth first and returns the first node with local name t
    // whose text equals the argument exactly, so "plain " matches only with its space.
    const auto t = xml.find_node([&](const pugi::xml_node& node) {
        return hasLocalName(node, "t") && std::strcmp(node.text().get(), text) == 0;
    });
    if (!t)
        return false;
    // The run is the text node's parent. If it has no rPr, find_child on the empty node yields
    // another empty node, which converts to false.
    const auto properties =
        t.parent().find_child([](const pugi::xml_node& n) { return hasLocalName(n, "rPr"); });
    return properties.find_child([](const pugi::xml_node& n) { return hasLocalName(n, "b"); });
}

class WorkingCopy : public WordFixture {
protected:
    // The batch run's steps: open, add, copy the formatted content, close the source.
    Object copyOf(const QString& path) {
        const Object app = newApplication();
        const Object source = open(app, path);
        const Object copy = add(app);
        // Assigns the source content's FormattedText to the new document's content; this is what
        // has to carry the bold run across.
        copy.get(QStringLiteral("Content"))
            .toObject()
            .put(QStringLiteral("FormattedText"), source.get(QStringLiteral("Content"))
                                                      .toObject()
                                                      .get(QStringLiteral("FormattedText")));
        // Closing the source before returning means every check on the copy runs with the source
        // already gone.
        source.call(QStringLiteral("Close"));
        return copy;
    }
    static QString allText(const Object& document) {
        return document.get(QStringLiteral("Content"))
            .toObject()
            .get(QStringLiteral("Text"))
            .toText();
    }
};

TEST_F(WorkingCopy, KeepsTextAndBoldThroughSaveAndReload) {
    const Object copy = copyOf(writeDocx(QStringLiteral("source.docx"), {boldBody}));
    EXPECT_EQ(allText(copy), "plain strong\rsecond\r");
    // The put leaves the copy unsaved. SaveAs2 then marks it saved and gives it the target file's
    // name.
    EXPECT_FALSE(copy.get(QStringLiteral("Saved")).toBool());
    const QString saved = pathOf(QStringLiteral("copy.docx"));
    copy.callNamed(QStringLiteral("SaveAs2"),
                   {{"FileName", saved}, {"FileFormat", Variant(std::int32_t(16))}});
    EXPECT_TRUE(copy.get(QStringLiteral("Saved")).toBool());
    EXPECT_EQ(copy.get(QStringLiteral("Name")).toText(), "copy.docx");
    // Reopened through the model rather than automation, so the checks read what actually reached
    // the file.
    const auto reloaded = wordproc::Document::open(saved);
    EXPECT_EQ(reloaded->text(reloaded->content()), "plain strong\rsecond\r");
    EXPECT_TRUE(runIsBold(reloaded->mainXml(), "strong"));
    EXPECT_FALSE(runIsBold(reloaded->mainXml(), "plain "));
}

TEST_F(WorkingCopy, PlainTextSavesInTheSourcesLineEndings) {
    const Object copy = copyOf(writeFile(QStringLiteral("source.txt"), "one\r\ntwo\r\n"));
    const QString saved = pathOf(QStringLiteral("copy.txt"));
    // Positional arguments here, where the first test passes the same values by name.
    copy.call(QStringLiteral("SaveAs2"), {saved, Variant(std::int32_t(2))});
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "one\r\ntwo\r\n");
}

TEST_F(WorkingCopy, UnsupportedSaveFormatIsRefused) {
    const Object copy = copyOf(writeDocx(QStringLiteral("source.docx"), {boldBody}));
    // The refusal has to come before any writing, because the target file is checked not to exist
    // afterwards.
    EXPECT_EQ(errorOf([&] {
                  copy.call(QStringLiteral("SaveAs2"),
                            {pathOf(QStringLiteral("x.pdf")), Variant(std::int32_t(17))});
              }),
              4608);
    EXPECT_FALSE(QFile::exists(pathOf(QStringLiteral("x.pdf"))));
}

// One protection scenario. settings is passed as the fourth member of DocxParts, and the type
// fields are the ProtectionType values expected before and after Unprotect.
struct ProtectionCase {
    const char* label;
    QByteArray settings;
    int typeBefore;
    bool unprotectFails;
    int typeAfter;
};

// Lets gtest print a case by its label instead of dumping its bytes.
std::ostream& operator<<(std::ostream& out, const ProtectionCase& c) {
    return out << c.label;
}

// No protection reads -1, readOnly enforcement 3 and forms 2. Only the forms case, which carries a
// hash and salt, keeps its protection through Unprotect.
const ProtectionCase protectionCases[] = {
    {"None", "", -1, false, -1},
    {"ReadOnlyWithoutPassword", R"(<w:documentProtection w:edit="readOnly" w:enforcement="1"/>)", 3,
     false, -1},
    {"FormsWithPassword",
     R"(<w:documentProtection w:edit="forms" w:enforcement="1" w:cryptProviderType="rsaAES" )"
     R"(w:cryptAlgorithmClass="hash" w:cryptAlgorithmType="typeAny" w:cryptAlgorithmSid="14" )"
     R"(w:cryptSpinCount="100000" w:hashValue="aGFzaA==" w:saltValue="c2FsdA=="/>)",
     2, true, 2},
};

class Protection : public WorkingCopy, public ::testing::WithParamInterface<ProtectionCase> {};

TEST_P(Protection, TravelsWithTheCopyAndUnprotectLiftsOnlyWhatHasNoPassword) {
    const ProtectionCase& c = GetParam();
    const Object copy =
        copyOf(writeDocx(QStringLiteral("source.docx"), {boldBody, {}, {}, c.settings}));
    EXPECT_EQ(copy.get(QStringLiteral("ProtectionType")).toLong(), c.typeBefore);
    // Compares whether any error was raised, not which one.
    EXPECT_EQ(errorOf([&] { copy.call(QStringLiteral("Unprotect")); }) != 0, c.unprotectFails);
    EXPECT_EQ(copy.get(QStringLiteral("ProtectionType")).toLong(), c.typeAfter);
}

// The label becomes the test name, so each label may hold only letters, digits and underscores, as
// gtest requires.
INSTANTIATE_TEST_SUITE_P(WorkingCopy, Protection, ::testing::ValuesIn(protectionCases),
                         [](const auto& info) { return std::string(info.param.label); });

// A framed paragraph outside any table, then a floating table (tblpPr) whose only cell holds a
// second framed paragraph, then a plain paragraph: two frames in all.
const QString framedBody = QStringLiteral(
    R"(<w:p><w:pPr><w:framePr w:w="2000" w:h="400" w:hAnchor="text" w:vAnchor="text"/></w:pPr><w:r><w:t>framed</w:t></w:r></w:p>)"
    R"(<w:tbl><w:tblPr><w:tblpPr w:leftFromText="180" w:rightFromText="180" w:vertAnchor="text" w:tblpY="1"/></w:tblPr>)"
    R"(<w:tblGrid><w:gridCol w:w="2000"/></w:tblGrid><w:tr><w:tc><w:p><w:pPr><w:framePr w:w="1000" w:h="300" w:hAnchor="text" w:vAnchor="text"/></w:pPr><w:r><w:t>boxed</w:t></w:r></w:p></w:tc></w:tr></w:tbl>)"
    R"(<w:p><w:r><w:t>after</w:t></w:r></w:p>)");

// The preparation's frame clearing, through the members it calls.
TEST_F(WorkingCopy, FramesAreDeletedOutsideTablesAndTablesMadeInline) {
    const QString path = writeDocx(QStringLiteral("frames.docx"), {framedBody});
    const Object document = open(newApplication(), path);
    // Fetched anew on each use, so the count after Delete reflects the change.
    const auto frames = [&] { return document.get(QStringLiteral("Frames")).toObject(); };
    ASSERT_EQ(frames().get(QStringLiteral("count")).toLong(), 2);
    // An empty member name with an index selects an item the way Item does; indexes start at 1.
    const Object outside = frames().get(QString(), {Variant(std::int16_t(1))}).toObject();
    EXPECT_FALSE(outside.get(QStringLiteral("Range"))
                     .toObject()
                     .get(QStringLiteral("Information"), {Variant(std::int16_t(12))})
                     .toBool());
    // Deleting the frame keeps its text, as the expected content shows. The cell's paragraph ends
    // in \r followed by \a.
    outside.call(QStringLiteral("Delete"));
    EXPECT_EQ(frames().get(QStringLiteral("Count")).toLong(), 1);
    EXPECT_EQ(allText(document), "framed\rboxed\r\aafter\r");

    // With the first frame gone, index 1 now names the one inside the table.
    const Object inside = frames()
                              .get(QStringLiteral("Item"), {Variant(std::int16_t(1))})
                              .toObject()
                              .get(QStringLiteral("Range"))
                              .toObject();
    EXPECT_TRUE(inside.get(QStringLiteral("Information"), {Variant(std::int16_t(12))}).toBool());
    // Turning off wrapping on the table's rows is expected to leave no tblpPr anywhere in the
    // saved file.
    inside.get(QStringLiteral("Tables"), {Variant(std::int16_t(1))})
        .toObject()
        .get(QStringLiteral("Rows"))
        .toObject()
        .put(QStringLiteral("WrapAroundText"), false);
    const QString saved = pathOf(QStringLiteral("inline.docx"));
    document.call(QStringLiteral("SaveAs2"), {saved});
    const auto reloaded = wordproc::Document::open(saved);
    EXPECT_FALSE(reloaded->mainXml().find_node(
        [](const pugi::xml_node& n) { return hasLocalName(n, "tblpPr"); }));
}

} // namespace
} // namespace wordproc::test
