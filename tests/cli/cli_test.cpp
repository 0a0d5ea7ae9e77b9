#include "automation/registry.h"
#include "automation/variant.h"
#include "docx_paragraphs.h"
#include "wordproc/model/document.h"
#include "wordproc/objects/backend.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Result {
    int exitCode = -1;
    QStringList out; // lines
    QStringList err;
};

QStringList linesOf(const QByteArray& bytes) {
    QStringList lines = QString::fromUtf8(bytes).split('\n');
    if (lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class VandrelCli : public ::testing::Test {
protected:
    // Runs the program in the test's folder, so relative names stay short.
    Result run(const QStringList& arguments) {
        QProcess process;
        process.setWorkingDirectory(folder.path());
        process.start(QStringLiteral(VANDREL_BIN_DIR "/vandrel-cli"), arguments);
        EXPECT_TRUE(process.waitForFinished(-1));
        return {process.exitCode(), linesOf(process.readAllStandardOutput()),
                linesOf(process.readAllStandardError())};
    }
    QString path(const QString& name) const { return folder.filePath(name); }
    void writeText(const QString& name, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path(name)).path());
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void writeDocx(const QString& name, const std::vector<wordproc::test::Paragraph>& paragraphs,
                   const wordproc::test::DocxProtection& protection = {}) {
        wordproc::test::writeParagraphsDocx(path(name), paragraphs, protection);
    }
    // The paragraphs of a .docx as the backend reads them.
    QStringList docxParagraphs(const QString& name) {
        automation::ClassRegistry registry;
        wordproc::objects::registerWordBackend(registry);
        const automation::Object document = registry.create("Word.Application")
                                                .get("Documents")
                                                .toObject()
                                                .call("Open", {path(name)})
                                                .toObject();
        QStringList paragraphs =
            document.get("Content").toObject().get("Text").toText().split('\r');
        paragraphs.removeLast();
        return paragraphs;
    }

    QTemporaryDir folder;
};

TEST_F(VandrelCli, CleansEveryFileItCanAndReportsTheOneItCannot) {
    writeText("a.txt", "A\r\nB\r\nA\r\nC\r\n");
    writeDocx("b.docx", {{"x"}, {"x", true}, {"y"}});
    writeText("bad.docx", "this is not a package");
    const QByteArray docxBefore = bytesOf(path("b.docx"));

    const Result r = run({"--lines", "--output-dir", "out", "a.txt", "bad.docx", "b.docx"});

    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, QStringList({"a.txt -> out/a.txt (1 paragraph removed)",
                                  "b.docx -> out/b.docx (1 paragraph removed)"}));
    EXPECT_EQ(bytesOf(path("out/a.txt")), "A\r\nB\r\nC\r\n");
    EXPECT_EQ(docxParagraphs("out/b.docx"), QStringList({"x", "y"}));
    EXPECT_FALSE(QFile::exists(path("out/bad.docx")));
    EXPECT_EQ(bytesOf(path("a.txt")), "A\r\nB\r\nA\r\nC\r\n");
    EXPECT_EQ(bytesOf(path("b.docx")), docxBefore);

    ASSERT_EQ(r.err.size(), 4) << r.err.join('\n').toStdString();
    for (const QString& line : r.err)
        EXPECT_TRUE(line.startsWith("bad.docx: ")) << line.toStdString();
    const QString tail = " | Please email screenshot of this message to support@vandrel.example";
    EXPECT_TRUE(
        r.err[0].endsWith(" | in Vandrel2021/08/31.Form1.PushButton2_Click at line 114" + tail));
    EXPECT_EQ(r.err[1], "bad.docx: Object variable or With block variable not set | in "
                        "Vandrel2021/08/31.Form1.PushButton2_Click at line 118" +
                            tail);
    EXPECT_TRUE(r.err[2].contains(" at line 120 | "));
    EXPECT_EQ(r.err[3], "bad.docx: not written: it cannot be opened");
}

TEST_F(VandrelCli, WordsModeKeepsTheSpacesAroundRemovedWords) {
    writeText("w.txt", "the cat and the dog\n");
    const Result r = run({"--words", "--output-dir", "out", "w.txt"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.err.isEmpty()) << r.err.join('\n').toStdString();
    EXPECT_EQ(bytesOf(path("out/w.txt")), "the cat and  dog\n");
    EXPECT_EQ(r.out, QStringList{"w.txt -> out/w.txt (1 word removed)"});
}

TEST_F(VandrelCli, TrackChangesWritesRemovalsAsDeletionsAndRefusesText) {
    writeDocx("d.docx", {{"x"}, {"y"}, {"x"}});
    writeText("t.txt", "x\nx\n");
    const Result r = run({"--lines", "--track-changes", "--output-dir", "out", "t.txt", "d.docx"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, QStringList{"d.docx -> out/d.docx (1 paragraph removed)"});
    EXPECT_EQ(r.err, QStringList{"t.txt: not written: a .txt file cannot hold tracked changes"});
    EXPECT_FALSE(QFile::exists(path("out/t.txt")));
    const auto tracked = wordproc::Document::open(path("out/d.docx"));
    const QByteArray xml = tracked->package().part("word/document.xml");
    EXPECT_EQ(xml.count(R"(<w:delText xml:space="preserve">x</w:delText>)"), 1)
        << xml.toStdString();
    EXPECT_EQ(xml.count("w:author=\"Vandrel\""), 2); // the run and the paragraph mark
    // The deleted paragraph is still there, empty of text, until the change is accepted.
    EXPECT_EQ(tracked->text(tracked->content()), "x\ry\r\r");
}

TEST_F(VandrelCli, ReportHasOneJsonLinePerInput) {
    writeText("a.txt", "one two\nthree\none two\n");
    writeText("bad.docx", "this is not a package");
    const Result r =
        run({"--lines", "--output-dir", "out", "--report", "run.jsonl", "a.txt", "bad.docx"});
    EXPECT_EQ(r.exitCode, 1);
    const QStringList lines = linesOf(bytesOf(path("run.jsonl")));
    ASSERT_EQ(lines.size(), 2);
    const QJsonObject written = QJsonDocument::fromJson(lines[0].toUtf8()).object();
    const QJsonObject expected{{"input", "a.txt"},
                               {"output", "out/a.txt"},
                               {"mode", "lines"},
                               {"before", QJsonObject{{"paragraphs", 3}, {"words", 5}}},
                               {"after", QJsonObject{{"paragraphs", 2}, {"words", 3}}},
                               {"removed", 1}};
    QJsonObject withoutTime = written;
    EXPECT_GE(withoutTime.take("seconds").toDouble(-1), 0.0);
    EXPECT_EQ(withoutTime, expected) << lines[0].toStdString();

    QJsonObject failed = QJsonDocument::fromJson(lines[1].toUtf8()).object();
    EXPECT_GE(failed.take("seconds").toDouble(-1), 0.0);
    EXPECT_EQ(
        failed,
        (QJsonObject{{"input", "bad.docx"}, {"reason", "it cannot be opened"}, {"mode", "lines"}}))
        << lines[1].toStdString();
}

TEST_F(VandrelCli, AReportThatCannotBeWrittenStopsBeforeAnyInput) {
    writeText("a.txt", "x\nx\n");
    const Result r =
        run({"--lines", "--output-dir", "out", "--report", "missing/dir/r.jsonl", "a.txt"});
    EXPECT_EQ(r.exitCode, 2);
    ASSERT_EQ(r.err.size(), 1);
    EXPECT_TRUE(r.err[0].startsWith("The report missing/dir/r.jsonl cannot be written"))
        << r.err[0].toStdString();
    EXPECT_FALSE(QFile::exists(path("out/a.txt")));
}

TEST_F(VandrelCli, StepByStepWritesWhatTheDefaultPathWrites) {
    writeDocx("d.docx", {{"A"}, {"B"}, {"A"}, {""}, {"B"}, {"B"}, {"the cat and the dog"}});
    for (const char* mode : {"--lines", "--words"}) {
        const Result fast = run({mode, "--force", "--output-dir", "fast", "d.docx"});
        const Result literal =
            run({mode, "--step-by-step", "--force", "--output-dir", "literal", "d.docx"});
        EXPECT_EQ(fast.exitCode, 0);
        EXPECT_EQ(literal.exitCode, 0);
        EXPECT_EQ(bytesOf(path("fast/d.docx")), bytesOf(path("literal/d.docx"))) << mode;
    }
    EXPECT_EQ(docxParagraphs("literal/d.docx"),
              QStringList({"A", "B", "", "", "", "", "the cat and  dog"}));
    EXPECT_TRUE(run({"--help"}).out.join('\n').contains("--step-by-step"));
}

TEST_F(VandrelCli, AProtectedDocumentIsReportedAndNotWritten) {
    writeDocx("locked.docx", {{"A"}, {"A"}}, {.edit = "readOnly", .password = true});
    writeDocx("open.docx", {{"A"}, {"A"}}, {.edit = "readOnly", .password = false});
    const Result r = run({"--lines", "--output-dir", "out", "locked.docx", "open.docx"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, QStringList({"locked.docx: Document1 is protected. | Please remove "
                                  "read-only protection",
                                  "locked.docx: not written: its working copy stays protected"}));
    EXPECT_EQ(r.out, QStringList{"open.docx -> out/open.docx (1 paragraph removed)"});
    EXPECT_FALSE(QFile::exists(path("out/locked.docx")));
    EXPECT_EQ(docxParagraphs("out/open.docx"), QStringList{"A"});
}

struct OverwriteCase {
    const char* name;
    QStringList arguments; // after the mode; the input is in/a.txt
    int exitCode;
    QByteArray outputAfter; // the content of the output path afterwards
};

class Overwriting : public VandrelCli, public ::testing::WithParamInterface<OverwriteCase> {};

TEST_P(Overwriting, NeverWritesAnInputAndReplacesOnlyWithForce) {
    const OverwriteCase& c = GetParam();
    writeText("in/a.txt", "A\nA\n");
    writeText("out/a.txt", "old\n");
    ASSERT_TRUE(QFile::link(path("in"), path("alias")));
    const Result r = run(QStringList{"--lines"} + c.arguments);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err.join('\n').toStdString();
    EXPECT_EQ(bytesOf(path("in/a.txt")), c.arguments.contains("out") ? "A\nA\n" : c.outputAfter);
    if (c.arguments.contains("out")) {
        EXPECT_EQ(bytesOf(path("out/a.txt")), c.outputAfter);
    }
    EXPECT_EQ(r.out.isEmpty(), c.exitCode != 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Overwriting,
    ::testing::Values(
        OverwriteCase{"ExistingOutputIsKept", {"--output-dir", "out", "in/a.txt"}, 1, "old\n"},
        OverwriteCase{"ForceReplacesIt", {"--force", "--output-dir", "out", "in/a.txt"}, 0, "A\n"},
        OverwriteCase{
            "TheInputIsNeverTheOutput", {"--force", "--output-dir", "in", "in/a.txt"}, 1, "A\nA\n"},
        OverwriteCase{"NotThroughALinkEither",
                      {"--force", "--output-dir", "alias", "in/a.txt"},
                      1,
                      "A\nA\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VandrelCli, TwoInputsWithOneNameDoNotOverwriteEachOther) {
    writeText("one/a.txt", "1\n1\n");
    writeText("two/a.txt", "2\n");
    const Result r = run({"--lines", "--force", "--output-dir", "out", "one/a.txt", "two/a.txt"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(bytesOf(path("out/a.txt")), "1\n");
}

struct UsageCase {
    const char* name;
    QStringList arguments;
    int exitCode;
};

class Usage : public VandrelCli, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(Usage, BadUsageExitsWith2AndHelpWith0) {
    const UsageCase& c = GetParam();
    writeText("a.txt", "A\n");
    const Result r = run(c.arguments);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_TRUE((c.exitCode == 0 ? r.out : r.err).join('\n').contains("--output-dir"));
    EXPECT_FALSE(QFile::exists(path("out")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Usage,
    ::testing::Values(
        UsageCase{"Help", {"--help"}, 0}, UsageCase{"NoMode", {"--output-dir", "out", "a.txt"}, 2},
        UsageCase{"BothModes", {"--lines", "--words", "--output-dir", "out", "a.txt"}, 2},
        UsageCase{"NoOutputDir", {"--lines", "a.txt"}, 2},
        UsageCase{"NoFile", {"--words", "--output-dir", "out"}, 2},
        UsageCase{"UnknownOption", {"--lines", "--fast", "--output-dir", "out", "a.txt"}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
