#include "backend_paragraphs.h"
#include "docx_package.h"
#include "docx_paragraphs.h"
#include "filename/native_name.h"
#include "tracked_changes.h"
#include "wordproc/model/document.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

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
    // Runs the program in the test's folder, so relative names stay short; a shell `script`
    // given runs first and then executes the program with the arguments ("$0" "$@").
    Result run(const QStringList& arguments, const QString& script = {}) {
        QProcess process;
        process.setWorkingDirectory(folder.path());
        const QString program = QStringLiteral(VANDREL_BIN_DIR "/vandrel-cli");
        if (script.isEmpty())
            process.start(program, arguments);
        else
            process.start("/bin/sh", QStringList{"-c", script, program} + arguments);
        // A guard against a hang (a program blocked for good), not a measure of speed.
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "vandrel-cli did not finish";
        }
        const QByteArray err = process.readAllStandardError();
        lastStderr = err;
        return {process.exitCode(), linesOf(process.readAllStandardOutput()), linesOf(err)};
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
    QStringList docxParagraphs(const QString& name) { return backendParagraphs(path(name)); }

    // QTemporaryDir removes what it lists by names decoded with loss, so it misses names
    // that are not UTF-8; the standard library removes by the bytes.
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder.path().toStdString(), ignored);
    }

    QTemporaryDir folder;
    QByteArray lastStderr;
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
    const QJsonObject expected{
        {"input", "a.txt"},
        {"output", "out/a.txt"},
        {"mode", "lines"},
        {"before", QJsonObject{{"paragraphs", 3}, {"words", 5}}},
        {"after", QJsonObject{{"paragraphs", 2}, {"words", 3}}},
        {"removed", 1},
        {"removals", QJsonArray{QJsonObject{
                         {"number", 1}, {"paragraph", 3}, {"text", "one two"}, {"kept", false}}}}};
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

struct ReportPathCase {
    const char* name;
    const char* setup; // shell commands run in the test's folder first; may be empty
    const char* report;
    bool force;
    int exitCode;
    const char* reason; // part of the refusal, when refused
    const char* outputDir = "out";
};

class ReportPath : public VandrelCli, public ::testing::WithParamInterface<ReportPathCase> {};

// The report obeys the rules of outputs: never an input by any path, never where a result of
// the run goes, an existing file replaced only with --force; a link at its name is refused
// even with --force. A refused report stops the run before anything is read or written.
TEST_P(ReportPath, IsWrittenOnlyWhereAnOutputMayBe) {
    const ReportPathCase& c = GetParam();
    writeText("in/a.txt", "A\nA\n");
    writeText("elsewhere/kept.txt", "keep\n");
    QDir().mkpath(path("out"));
    ASSERT_TRUE(QFile::link("out", path("alias")));
    const QStringList force = c.force ? QStringList{"--force"} : QStringList{};
    const QString script = QStringLiteral("%1 && exec \"$0\" \"$@\"")
                               .arg(*c.setup ? QLatin1String(c.setup) : QLatin1String("true"));
    const Result r = run(QStringList{"--lines", "--report", c.report} + force +
                             QStringList{"--output-dir", c.outputDir, "in/a.txt"},
                         script);

    EXPECT_EQ(r.exitCode, c.exitCode) << r.err.join('\n').toStdString();
    EXPECT_EQ(bytesOf(path("in/a.txt")), "A\nA\n");
    if (c.exitCode != 0) {
        EXPECT_EQ(bytesOf(path("elsewhere/kept.txt")), "keep\n");
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_NE(bytesOf(path("out/a.txt")), "A\n"); // no input was cleaned
        ASSERT_EQ(r.err.size(), 1) << r.err.join('\n').toStdString();
        EXPECT_TRUE(r.err[0].startsWith(
            QStringLiteral("The report %1 cannot be written: ").arg(QLatin1String(c.report))))
            << r.err[0].toStdString();
        EXPECT_TRUE(r.err[0].contains(QLatin1String(c.reason))) << r.err[0].toStdString();
        return;
    }
    EXPECT_EQ(bytesOf(path("out/a.txt")), "A\n");
    EXPECT_FALSE(QFileInfo(path(c.report)).isSymLink());
    const QStringList lines = linesOf(bytesOf(path(c.report)));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(lines[0].toUtf8()).object().value("output"), "out/a.txt");
    if (QString(c.report) != "elsewhere/kept.txt") {
        EXPECT_EQ(bytesOf(path("elsewhere/kept.txt")), "keep\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportPath,
    ::testing::Values(
        ReportPathCase{"AnInput", "", "in/a.txt", true, 2, "one of the input files"},
        ReportPathCase{"ALinkToAnInput", "ln -s in/a.txt r.jsonl", "r.jsonl", true, 2,
                       "one of the input"},
        ReportPathCase{"AHardLinkToAnInput", "ln in/a.txt r.jsonl", "r.jsonl", true, 2,
                       "one of the input"},
        ReportPathCase{"ALinkElsewhere", "ln -s elsewhere/kept.txt r.jsonl", "r.jsonl", false, 2,
                       "symbolic link"},
        ReportPathCase{"ALinkElsewhereEvenWithForce", "ln -s elsewhere/kept.txt r.jsonl", "r.jsonl",
                       true, 2, "symbolic link"},
        ReportPathCase{"AnExistingFile", "", "elsewhere/kept.txt", false, 2, "exists (--force"},
        ReportPathCase{"AnExistingFileIsReplacedWithForce", "", "elsewhere/kept.txt", true, 0, ""},
        ReportPathCase{"WhereAResultGoes", "", "out/a.txt", true, 2, "where the result out/a.txt"},
        ReportPathCase{"WhereAResultGoesByALinkedFolder", "", "alias/a.txt", true, 2,
                       "where the result out/a.txt"},
        ReportPathCase{"AHardLinkToAResult", "echo old > out/a.txt && ln out/a.txt r.jsonl",
                       "r.jsonl", true, 2, "where the result out/a.txt"},
        ReportPathCase{"TheOutputFolder", "", "out", true, 2, "is the output folder"},
        ReportPathCase{"AFolderTheOutputFolderWouldBeMadeIn", "", "r", true, 2,
                       "is the output folder or holds it", "r/out"},
        ReportPathCase{"AFolder", "", "elsewhere/", true, 2, "is a folder"},
        // The test holds the pipe open, so that a program that wrote into it would not block.
        ReportPathCase{"APipe", "mkfifo r.jsonl && exec 3<>r.jsonl", "r.jsonl", true, 2,
                       "not a regular file"},
        ReportPathCase{"InAMissingFolder", "", "missing/dir/r.jsonl", true, 2, "does not exist"},
        ReportPathCase{"BelowAFile", "", "elsewhere/kept.txt/r.jsonl", true, 2, "is not a folder"}),
    [](const auto& info) { return std::string(info.param.name); });

// A report that cannot be written whole (here the file size limit stands for a full disk) is
// an error naming it, after every input was still processed; the report it would have
// replaced stays, and neither a partial report nor a temporary is left.
TEST_F(VandrelCli, AReportThatFailsToBeWrittenIsAnErrorAndLeavesTheOldOne) {
    QStringList inputs;
    for (int n = 0; n < 12; ++n) {
        inputs << QStringLiteral("in/%1.txt").arg(n);
        writeText(inputs.back(), "A\nA\n");
    }
    writeText("r.jsonl", "old\n");
    const Result r = run(
        QStringList{"--lines", "--force", "--report", "r.jsonl", "--output-dir", "out"} + inputs,
        "trap '' XFSZ && ulimit -f 1 && exec \"$0\" \"$@\"");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out.size(), inputs.size());
    ASSERT_EQ(r.err.size(), 1) << r.err.join('\n').toStdString();
    EXPECT_EQ(r.err[0], "The report r.jsonl was not written: Cannot save \"r.jsonl\": File too "
                        "large.");
    EXPECT_EQ(bytesOf(path("r.jsonl")), "old\n");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"r.jsonl"});
}

// An output that cannot be written whole is not written, and none is left cut short.
TEST_F(VandrelCli, AnOutputThatFailsToBeWrittenIsNotLeftCutShort) {
    writeText("big.txt", QByteArray(64 * 1024, 'x') + "\n");
    const Result r = run({"--lines", "--output-dir", "out", "big.txt"},
                         "trap '' XFSZ && ulimit -f 16 && exec \"$0\" \"$@\"");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.join('\n').contains("out/big.txt\": File too large."))
        << r.err.join('\n').toStdString();
    EXPECT_EQ(QDir(path("out")).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

// A save that fails names the path that failed, not only the input's file name it shares,
// and why.
TEST_F(VandrelCli, AFailedSaveNamesTheOutputPathAndTheReason) {
    writeText("big.txt", "A\nA\n");
    writeText("notdir", "a file where the output folder should be\n");
    const Result r = run({"--lines", "--output-dir", "notdir", "big.txt"});
    EXPECT_EQ(r.exitCode, 1);
    const QString folderPath = QDir(folder.path()).absoluteFilePath("notdir");
    EXPECT_EQ(r.err, QStringList({QStringLiteral("big.txt: Cannot save \"%1/big.txt\": \"%1\" is "
                                                 "not a folder.")
                                      .arg(folderPath),
                                  "big.txt: not written: it could not be saved"}));
}

// Names reach stdout escaped like every message on stderr: no terminal control, one line.
TEST_F(VandrelCli, NamesOnStdoutAreShownEscaped) {
    writeText("x\x1B[31m\nred.txt", "A\nA\n");
    const Result r = run({"--lines", "--output-dir", "out", "x\x1B[31m\nred.txt"});
    EXPECT_EQ(r.exitCode, 0) << r.err.join('\n').toStdString();
    EXPECT_EQ(r.out, QStringList{"x\\x1B[31m\\x0Ared.txt -> out/x\\x1B[31m\\x0Ared.txt (1 "
                                 "paragraph removed)"});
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

// A page break and any other control character are part of a line's text: a line equals
// another only with the same ones, and every line that stays is written as it was read.
TEST_F(VandrelCli, LinesWithControlCharactersAreComparedOnTheirWholeText) {
    writeText("manual.txt", "Intro\r\n\fChapter\r\nIntro\f\r\n\fChapter\r\n\f\r\n\f\r\n"
                            "x\x1B[1m\r\nx\r\nx\x1B[1m\r\n\r\n\f\r\n");
    const QByteArray expected = "Intro\r\n\fChapter\r\nIntro\f\r\n\f\r\nx\x1B[1m\r\nx\r\n"
                                "\r\n\f\r\n";
    EXPECT_EQ(run({"--lines", "--output-dir", "fast", "manual.txt"}).exitCode, 0);
    EXPECT_EQ(bytesOf(path("fast/manual.txt")), expected);
    EXPECT_EQ(run({"--lines", "--step-by-step", "--output-dir", "literal", "manual.txt"}).exitCode,
              0);
    EXPECT_EQ(bytesOf(path("literal/manual.txt")), expected);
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

// A second path to an input (hard link, or the input's folder bind-mounted as the output
// folder) is still the input: compared by device and inode, it is never replaced.
TEST_F(VandrelCli, AnInputReachedByAnotherPathIsNeverTheOutput) {
    writeText("in/a.txt", "A\nA\n");
    QDir().mkpath(path("out"));
    ASSERT_EQ(::link(QFile::encodeName(path("in/a.txt")).constData(),
                     QFile::encodeName(path("out/a.txt")).constData()),
              0);
    const Result linked = run({"--lines", "--force", "--output-dir", "out", "in/a.txt"});
    EXPECT_EQ(linked.exitCode, 1);
    EXPECT_TRUE(linked.err.join('\n').contains("one of the input files"));
    EXPECT_EQ(bytesOf(path("in/a.txt")), "A\nA\n");
    ASSERT_TRUE(QFile::remove(path("out/a.txt")));

    // The mount lives in a private namespace of the shell, gone when it exits.
    if (QProcess::execute("unshare", {"--map-root-user", "--mount", "true"}) != 0)
        GTEST_SKIP() << "bind mounts are not permitted here; the hard link covered the rule";
    const Result mounted = run({"--lines", "--force", "--output-dir", "out", "in/a.txt"},
                               "unshare --map-root-user --mount sh -c "
                               "'mount --bind in out && exec \"$0\" \"$@\"' \"$0\" \"$@\"");
    EXPECT_EQ(mounted.exitCode, 1) << mounted.err.join('\n').toStdString();
    EXPECT_TRUE(mounted.err.join('\n').contains("one of the input files"));
    EXPECT_EQ(bytesOf(path("in/a.txt")), "A\nA\n");
}

struct LinkedOutputCase {
    const char* name;
    const char* linkTarget; // in the test's folder; "elsewhere/new.txt" does not exist
    bool force;
    int exitCode;
};

class LinkedOutput : public VandrelCli, public ::testing::WithParamInterface<LinkedOutputCase> {};

// A link at the output name is never followed: without --force it is refused, with it the
// link itself is replaced; what it points to is never created or changed.
TEST_P(LinkedOutput, IsNeverFollowed) {
    const LinkedOutputCase& c = GetParam();
    writeText("in/a.txt", "A\nA\n");
    writeText("elsewhere/kept.txt", "keep\n");
    QDir().mkpath(path("out"));
    ASSERT_TRUE(QFile::link(path(c.linkTarget), path("out/a.txt")));
    const QStringList force = c.force ? QStringList{"--force"} : QStringList{};
    const Result r =
        run(QStringList{"--lines"} + force + QStringList{"--output-dir", "out", "in/a.txt"});
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err.join('\n').toStdString();
    EXPECT_EQ(bytesOf(path("elsewhere/kept.txt")), "keep\n");
    EXPECT_FALSE(QFile::exists(path("elsewhere/new.txt")));
    EXPECT_EQ(QFileInfo(path("out/a.txt")).isSymLink(), !c.force);
    if (c.force) {
        EXPECT_EQ(bytesOf(path("out/a.txt")), "A\n");
    } else {
        EXPECT_TRUE(r.err.join('\n').contains("symbolic link"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkedOutput,
    ::testing::Values(LinkedOutputCase{"DanglingIsRefused", "elsewhere/new.txt", false, 1},
                      LinkedOutputCase{"DanglingIsReplacedWithForce", "elsewhere/new.txt", true, 0},
                      LinkedOutputCase{"ToAFileIsRefused", "elsewhere/kept.txt", false, 1},
                      LinkedOutputCase{"ToAFileIsReplacedWithForce", "elsewhere/kept.txt", true,
                                       0}),
    [](const auto& info) { return std::string(info.param.name); });

// A save renames over the output's name: a pipe or device there would be replaced as a whole
// (a device node, when run as root), so even --force never replaces one.
TEST_F(VandrelCli, AnOutputThatIsNotARegularFileIsNeverReplaced) {
    writeText("in/a.txt", "A\nA\n");
    QDir().mkpath(path("out"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("out/a.txt")).constData(), 0600), 0);
    const Result r = run({"--lines", "--force", "--output-dir", "out", "in/a.txt"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, QStringList{"in/a.txt: not written: out/a.txt is not a regular file"});
    struct stat status {};
    ASSERT_EQ(::lstat(QFile::encodeName(path("out/a.txt")).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// Only regular files are read: a pipe would block for ever, a device never ends.
TEST_F(VandrelCli, AnInputThatIsNotARegularFileIsRefusedByName) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.txt")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", path("zero.txt")));
    ASSERT_TRUE(QFile::link("/dev/null", path("null.docx")));
    const Result r = run({"--lines", "--output-dir", "out", "pipe.txt", "zero.txt", "null.docx"});
    EXPECT_EQ(r.exitCode, 1);
    for (const char* name : {"pipe.txt", "zero.txt", "null.docx"}) {
        EXPECT_TRUE(r.err.join('\n').contains(
            QStringLiteral("%1\": it is not a regular file").arg(QLatin1String(name))))
            << name << "\n"
            << r.err.join('\n').toStdString();
        EXPECT_FALSE(QFile::exists(path("out/") + name));
    }
}

// Opening reserves what the file holds, not the size limit: small files open in little
// address space.
TEST_F(VandrelCli, SmallFilesOpenInLittleAddressSpace) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves far more address space than any limit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the address sanitizer reserves far more address space than any limit";
#endif
#endif
    writeText("a.txt", "A\nA\n");
    writeDocx("b.docx", {{"x"}, {"x"}});
    const Result r = run({"--lines", "--output-dir", "out", "a.txt", "b.docx"},
                         "ulimit -v 900000 && exec \"$0\" \"$@\"");
    EXPECT_EQ(r.exitCode, 0) << r.err.join('\n').toStdString();
    EXPECT_EQ(bytesOf(path("out/a.txt")), "A\n");
    EXPECT_EQ(docxParagraphs("out/b.docx"), QStringList{"x"});
}

// Text from a document reaches the terminal escaped, never as control sequences.
TEST_F(VandrelCli, ControlCharactersFromADocumentAreShownEscaped) {
    wordproc::Package package = wordproc::test::docxPackage({.body = "<w:p/>"});
    package.setPart("word/document.xml", package.part("word/document.xml"),
                    "text/x\x1B[2J\xE2\x80\xAE");
    package.write(path("evil.docx"));
    const Result r = run({"--lines", "--output-dir", "out", "evil.docx"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(lastStderr.contains('\x1B'));
    EXPECT_FALSE(lastStderr.contains("\xE2\x80\xAE"));
    EXPECT_TRUE(r.err.join('\n').contains("text/x\\x1B[2J\\u202E"))
        << r.err.join('\n').toStdString();
}

// A shell word that gives the bytes back, whatever they are (printf's octal escapes).
QString shellBytes(const QByteArray& bytes) {
    QString escaped;
    for (const char c : bytes)
        escaped += QStringLiteral("\\%1").arg(static_cast<unsigned char>(c), 3, 8, QChar(u'0'));
    return QStringLiteral("\"$(printf '%1')\"").arg(escaped);
}

// The content of the file the bytes name; empty when it cannot be read.
QByteArray bytesAt(const QByteArray& native) {
    QFile file;
    const int descriptor = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0 || !file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return {};
    return file.readAll();
}

struct ByteName {
    QByteArray input; // as given on the command line, relative to the test's folder
    QString shown;    // the input as stdout and stderr show it
    QString shownOutput;
};

// Names are bytes: inputs whose names are not UTF-8, in folders whose names are not either
// (the current one too), are read, written under the same bytes and shown with their bytes
// escaped; the report, itself under such a name, holds each such byte as a JSON escape of the
// lone surrogate U+DC80 + byte.
TEST_F(VandrelCli, NamesThatAreNotUtf8AreReadWrittenAndReportedByTheirBytes) {
    const std::vector<ByteName> cases{
        {"caf\xE9.txt", "caf\\xE9.txt", "o\\xFE/caf\\xE9.txt"},
        {"\xC3\xA9t\xE9 \xF0\x9F\x98\x80.txt",
         QString::fromUtf8("\xC3\xA9t\\xE9 \xF0\x9F\x98\x80.txt"),
         QString::fromUtf8("o\\xFE/\xC3\xA9t\\xE9 \xF0\x9F\x98\x80.txt")},
        // U+10080: its low surrogate is the unit that escapes byte 0x80, yet it is no escape.
        {"\xF0\x90\x82\x80.txt", QString::fromUtf8("\xF0\x90\x82\x80.txt"),
         QString::fromUtf8("o\\xFE/\xF0\x90\x82\x80.txt")},
        {"d\xFF/\xED\xB3\xA9.txt", "d\\xFF/\\xED\\xB3\\xA9.txt", "o\\xFE/\\xED\\xB3\\xA9.txt"},
    };
    const QByteArray root = QFile::encodeName(folder.path()) + "/w\xE9/";
    ASSERT_EQ(::mkdir(root.constData(), 0755), 0);
    ASSERT_EQ(::mkdir(root + "d\xFF", 0755), 0);
    QString script = QStringLiteral("exec \"$0\" \"$@\"");
    for (const ByteName& c : cases) {
        const int file = ::open(root + c.input, O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(file, 0) << c.input.toStdString();
        ASSERT_EQ(::write(file, "A\nB\nA\n", 6), 6);
        ::close(file);
        script += u' ' + shellBytes(c.input);
    }
    const Result r =
        run({"--lines", "--output-dir"},
            QStringLiteral("cd %1 && set -- \"$@\" %2 --report %3 && %4")
                .arg(shellBytes("w\xE9"), shellBytes("o\xFE"), shellBytes("r\xE9.jsonl"), script));

    EXPECT_EQ(r.exitCode, 0) << r.err.join('\n').toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.join('\n').toStdString();
    const QStringList reportLines = linesOf(bytesAt(root + "r\xE9.jsonl"));
    ASSERT_EQ(r.out.size(), cases.size()) << r.out.join('\n').toStdString();
    ASSERT_EQ(reportLines.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const ByteName& c = cases[i];
        const QByteArray outputName = "o\xFE/" + c.input.mid(c.input.lastIndexOf('/') + 1);
        EXPECT_EQ(r.out[i], c.shown + " -> " + c.shownOutput + " (1 paragraph removed)");
        EXPECT_EQ(bytesAt(root + outputName), "A\nB\n") << outputName.toStdString();
        const QJsonObject line = QJsonDocument::fromJson(reportLines[i].toUtf8()).object();
        EXPECT_EQ(filename::encodeName(line["input"].toString()), c.input);
        EXPECT_EQ(filename::encodeName(line["output"].toString()), outputName);
    }
    EXPECT_TRUE(reportLines[0].contains(R"("input":"caf\udce9.txt")"))
        << reportLines[0].toStdString();
}

TEST_F(VandrelCli, AFailureNamesAnInputThatIsNotUtf8ByItsBytes) {
    ASSERT_TRUE(QFile(path("bad.docx")).open(QIODevice::WriteOnly));
    ASSERT_EQ(::rename(QFile::encodeName(path("bad.docx")),
                       QFile::encodeName(folder.path()) + "/b\xE9.docx"),
              0);
    const Result r = run({"--lines", "--output-dir", "out"},
                         QStringLiteral("exec \"$0\" \"$@\" %1").arg(shellBytes("b\xE9.docx")));
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_FALSE(r.err.isEmpty());
    for (const QString& line : r.err)
        EXPECT_TRUE(line.startsWith("b\\xE9.docx: ")) << line.toStdString();
    EXPECT_TRUE(r.err.join('\n').contains("Cannot open \"b\\xE9.docx\": the file is empty"))
        << r.err.join('\n').toStdString();
    EXPECT_EQ(r.err.back(), "b\\xE9.docx: not written: it cannot be opened");
}

// Workers in parallel give what one file after another gives: the same files, lines on stdout
// and stderr, report and exit status, on a batch with failures in it and with inputs whose
// outputs are one file (one name, or a link to another's output). The first of those inputs
// is long, so a worker taking the second at the same time would decide before it is written.
TEST_F(VandrelCli, ParallelWorkersGiveWhatOneAfterAnotherGives) {
    QByteArray longText;
    for (int i = 0; i < 60000; ++i)
        longText += "line " + QByteArray::number(i % 40000) + "\n";
    QStringList inputs;
    const auto add = [&](const QString& name, const QByteArray& bytes) {
        writeText(name, bytes);
        inputs << name;
    };
    add("long/same.txt", longText);
    add("short/same.txt", "s\ns\n");
    add("long/target.txt", longText);
    add("short/link.txt", "l\nl\n");
    add("broken/late.docx", "not a package");
    QDir().mkpath(path("fine"));
    writeDocx("fine/late.docx", {{"x"}, {"x"}, {"y"}});
    inputs << "fine/late.docx";
    writeDocx("locked.docx", {{"p"}, {"p"}}, {.edit = "readOnly", .password = true});
    inputs << "locked.docx";
    for (int i = 0; i < 30; ++i) {
        const QString name = QStringLiteral("many/%1.txt").arg(i);
        add(name, QByteArray::number(i) + "\nsame\nsame\n");
        if (i % 7 == 3)
            add(QStringLiteral("many/bad%1.docx").arg(i), "");
    }
    struct Outcome {
        Result result;
        QStringList report;
        std::map<QString, QByteArray> files;
    };
    const auto runWith = [&](const QString& jobs, const QString& out) {
        QDir().mkpath(path(out));
        EXPECT_TRUE(QFile::link("target.txt", path(out + "/link.txt")));
        Outcome outcome;
        outcome.result = run(QStringList{"-j", jobs, "--lines", "--force", "--output-dir", out,
                                         "--report", out + ".json"} +
                             inputs);
        const QRegularExpression seconds("\"seconds\":[^,}]*");
        for (QString line : QString::fromUtf8(bytesOf(path(out + ".json"))).split('\n'))
            outcome.report << line.remove(seconds).replace(out + "/", "OUT/");
        for (QString& line : outcome.result.out)
            line.replace(out + "/", "OUT/");
        for (QString& line : outcome.result.err)
            line.replace(out + "/", "OUT/");
        for (const QString& name : QDir(path(out)).entryList(QDir::Files | QDir::System))
            outcome.files[name] = bytesOf(path(out + "/" + name));
        return outcome;
    };
    const Outcome one = runWith("1", "one");
    const Outcome four = runWith("4", "four");
    EXPECT_EQ(one.result.exitCode, 1);
    EXPECT_EQ(four.result.exitCode, one.result.exitCode);
    EXPECT_EQ(four.result.out, one.result.out);
    EXPECT_EQ(four.result.err, one.result.err);
    EXPECT_EQ(four.report, one.report);
    EXPECT_EQ(four.files, one.files);
    // What one after another decides: the second of one name and the link to a result written
    // are refused, a name whose first input failed is written by the next.
    const QString refusedTwice = "short/same.txt: not written: OUT/same.txt was already written "
                                 "for another input";
    EXPECT_TRUE(one.result.err.contains(refusedTwice)) << one.result.err.join('\n').toStdString();
    EXPECT_TRUE(one.result.err.contains("short/link.txt: not written: OUT/link.txt was already "
                                        "written for another input"));
    EXPECT_TRUE(one.result.out.contains("fine/late.docx -> OUT/late.docx (1 paragraph removed)"));
}

struct KeepCase {
    const char* name;
    QStringList arguments; // besides --output-dir and the input
    const char* input;     // text, one paragraph per line
    QStringList expected;  // paragraphs written
    QList<bool> kept;      // the report's "kept", removal by removal
};

class Keep : public VandrelCli, public ::testing::WithParamInterface<KeepCase> {};

// The numbers are those the report of a run without --keep gives, in document order; a
// second run with --keep writes the result with those removals put back, .docx or tracked.
TEST_P(Keep, PutsBackTheRemovalsTheReportNumbers) {
    const KeepCase& c = GetParam();
    std::vector<wordproc::test::Paragraph> paragraphs;
    for (const QString& line : QString::fromUtf8(c.input).split(u'\n'))
        paragraphs.push_back({line});
    writeDocx("in.docx", paragraphs);
    const Result r =
        run(c.arguments + QStringList{"--output-dir", "out", "--report", "r.jsonl", "in.docx"});
    ASSERT_EQ(r.exitCode, 0) << r.err.join('\n').toStdString();
    QStringList written = docxParagraphs("out/in.docx");
    if (c.arguments.contains("--track-changes")) {
        const auto tracked = wordproc::Document::open(path("out/in.docx"));
        const QByteArray xml = tracked->package().part("word/document.xml");
        written = wordproc::test::changedOutline(xml, wordproc::test::acceptAllChanges);
        for (QString& line : written)
            line = line.section(u']', 1);
    }
    EXPECT_EQ(written, c.expected);
    const QJsonArray removals =
        QJsonDocument::fromJson(linesOf(bytesOf(path("r.jsonl")))[0].toUtf8())
            .object()
            .value("removals")
            .toArray();
    QList<bool> kept;
    for (const QJsonValue& removal : removals)
        kept << removal.toObject().value("kept").toBool();
    EXPECT_EQ(kept, c.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Keep,
    ::testing::Values(
        KeepCase{"LinesNone", {"--lines"}, "x\ny\nx\ny\nx", {"x", "y"}, {false, false, false}},
        KeepCase{"LinesSecond",
                 {"--lines", "--keep", "2"},
                 "x\ny\nx\ny\nx",
                 {"x", "y", "y"},
                 {false, true, false}},
        KeepCase{"LinesFirstAndLast",
                 {"--lines", "--keep", "1,3"},
                 "x\ny\nx\ny\nx",
                 {"x", "y", "x", "x"},
                 {true, false, true}},
        KeepCase{"LinesRepeatedOption",
                 {"--lines", "--keep", "1", "--keep", "3"},
                 "x\ny\nx\ny\nx",
                 {"x", "y", "x", "x"},
                 {true, false, true}},
        // The words mode removes every later "a" before any later "b": numbers follow the text.
        KeepCase{"WordsMiddle",
                 {"--words", "--keep", "2"},
                 "a b a b a",
                 {"a b  b "},
                 {false, true, false}},
        KeepCase{"TrackedLinesSecond",
                 {"--lines", "--track-changes", "--keep", "2"},
                 "x\ny\nx\ny\nx",
                 {"x", "y", "y"},
                 {false, true, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VandrelCli, KeepingARemovalAFileDoesNotHaveLeavesItNotWritten) {
    writeText("a.txt", "A\nB\nA\n");
    writeText("b.txt", "A\nA\nA\n");
    const Result r = run({"--lines", "--keep", "2", "--output-dir", "out", "a.txt", "b.txt"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, QStringList{"a.txt: not written: There is no removal 2: the document has 1 "
                                 "removals."});
    EXPECT_FALSE(QFile::exists(path("out/a.txt")));
    EXPECT_EQ(bytesOf(path("out/b.txt")), "A\nA\n");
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
        UsageCase{"UnknownOption", {"--lines", "--fast", "--output-dir", "out", "a.txt"}, 2},
        UsageCase{"NoJobs", {"-j", "0", "--lines", "--output-dir", "out", "a.txt"}, 2},
        UsageCase{"JobsNotANumber", {"-j", "two", "--lines", "--output-dir", "out", "a.txt"}, 2},
        UsageCase{"KeepZero", {"--lines", "--keep", "0", "--output-dir", "out", "a.txt"}, 2},
        UsageCase{
            "KeepNotANumber", {"--lines", "--keep", "1,two", "--output-dir", "out", "a.txt"}, 2},
        UsageCase{"ReportTwice",
                  {"--lines", "--report", "r", "--report", "s", "--output-dir", "out", "a.txt"},
                  2}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
