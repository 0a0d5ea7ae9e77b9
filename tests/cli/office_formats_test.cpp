// vandrel-cli on the formats LibreOffice reads and writes. The fixtures are made once per
// program by LibreOffice from a .docx of ours; those tests skip when it is not installed. The
// missing converter and the hanging one need no LibreOffice (a stand-in plays the second).

#include "backend_paragraphs.h"
#include "docx_paragraphs.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <csignal>
#include <gtest/gtest.h>

namespace {

const QStringList SampleTexts{"alpha beta",  "beta gamma", "alpha beta", "",
                              "delta delta", "epsilon",    "epsilon",    "beta zeta"};

QString soffice() {
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// LibreOffice itself converting files to one format, as a user of it would.
void officeConverts(const QStringList& inputs, const QString& format, const QString& outdir,
                    const QString& profile) {
    QProcess process;
    process.start(soffice(), QStringList{QStringLiteral("-env:UserInstallation=") +
                                             QUrl::fromLocalFile(profile).toString(),
                                         "--headless", "--convert-to", format, "--outdir", outdir} +
                                 inputs);
    ASSERT_TRUE(process.waitForFinished(300000)) << "LibreOffice did not finish";
}

struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// The folder of a test: TMPDIR points inside, so the converter's own folder is seen.
class OfficeRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(temporary()));
        environment.insert("TMPDIR", temporary());
    }
    QString path(const QString& name) const { return folder.filePath(name); }
    QString temporary() const { return path("tmp"); }

    void start(QProcess& process, const QStringList& arguments) {
        process.setWorkingDirectory(folder.path());
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VANDREL_BIN_DIR "/vandrel-cli"), arguments);
    }
    CliRun run(const QStringList& arguments) {
        QProcess process;
        start(process, arguments);
        // A guard against a hang, not a measure of speed.
        if (!process.waitForFinished(300000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "vandrel-cli did not finish";
        }
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }
    // What the converter left in the temporary folder.
    QStringList leftovers() const {
        return QDir(temporary()).entryList({"vandrel-convert-*"}, QDir::AllEntries);
    }

    QTemporaryDir folder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

// ------------------------------------------------------------------- without LibreOffice

TEST_F(OfficeRun, WithoutLibreOfficeADocIsRefusedByNameWithWhatToInstall) {
    writeBytes(path("old.doc"), "not looked at");
    wordproc::test::writeParagraphsDocx(path("new.docx"), {{"one"}, {"one"}});
    environment.insert("PATH", path("no-office"));
    const CliRun result = run({"--lines", "--output-dir", "out", "old.doc", "new.docx"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(
        "Cannot open \"old.doc\": LibreOffice is needed to read .doc files and is not "
        "installed (install the package libreoffice-writer-nogui)"))
        << result.err.toStdString();
    EXPECT_TRUE(QFile::exists(path("out/new.docx")));
    EXPECT_FALSE(QFile::exists(path("out/old.doc")));
}

TEST_F(OfficeRun, WithoutLibreOfficeAnOdtResultIsRefusedByNameWithWhatToInstall) {
    wordproc::test::writeParagraphsDocx(path("new.docx"), {{"one"}, {"one"}});
    environment.insert("PATH", path("no-office"));
    const CliRun result = run({"--lines", "--format", "odt", "--output-dir", "out", "new.docx"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains("out/new.odt\": LibreOffice is needed to write .odt files"))
        << result.err.toStdString();
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
}

// ------------------------------------------------------------------- a converter that hangs

class StandInConverter : public OfficeRun {
protected:
    void SetUp() override {
        OfficeRun::SetUp();
        ASSERT_TRUE(QDir().mkpath(marks()));
        wordproc::test::writeParagraphsDocx(path("converted.docx"), {{"from"}, {"from"}});
        environment.insert("VANDREL_CONVERTER", VANDREL_TEST_DATA "/stand_in_converter.sh");
        environment.insert("STAND_IN_DOCX", path("converted.docx"));
        environment.insert("STAND_IN_MARKS", marks());
    }
    QString marks() const { return path("marks"); }
    // The converters started, by process id, that are still running.
    QStringList stillRunning() const {
        QStringList running;
        for (const QString& pid : QString::fromLatin1(bytesOf(marks() + "/pids")).split('\n'))
            if (!pid.isEmpty() && ::kill(pid.toInt(), 0) == 0)
                running << pid;
        return running;
    }
    // Whether processes stay in the group of a converter started (its children) once those
    // killed have had the time to be reaped.
    bool groupsAlive() const {
        const auto alive = [&] {
            for (const QString& pid : QString::fromLatin1(bytesOf(marks() + "/pids")).split('\n'))
                if (!pid.isEmpty() && ::kill(-pid.toInt(), 0) == 0)
                    return true;
            return false;
        };
        for (int i = 0; i < 100 && alive(); ++i)
            QThread::msleep(50);
        return alive();
    }
};

TEST_F(StandInConverter, AFileThatHangsItIsRefusedAfterTheLimitAndTheOthersGoOn) {
    environment.insert("VANDREL_CONVERTER_SECONDS", "1");
    writeBytes(path("first.doc"), "fine");
    writeBytes(path("stuck.doc"), "HANG");
    writeBytes(path("last.rtf"), "fine");
    const CliRun result = run({"--lines", "--format", "docx", "--output-dir", "out", "first.doc",
                               "stuck.doc", "last.rtf"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains("Cannot open \"stuck.doc\": LibreOffice did not finish "
                                    "converting it within 1 seconds"))
        << result.err.toStdString();
    EXPECT_EQ(backendParagraphs(path("out/first.docx")), QStringList{"from"});
    EXPECT_EQ(backendParagraphs(path("out/last.docx")), QStringList{"from"});
    EXPECT_FALSE(QFile::exists(path("out/stuck.docx")));
    EXPECT_TRUE(stillRunning().isEmpty());
    EXPECT_FALSE(groupsAlive());
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
}

TEST_F(StandInConverter, CtrlCDuringAConversionLeavesNoConverterAndNoFolder) {
    writeBytes(path("stuck.doc"), "HANG");
    QProcess process;
    start(process, {"--lines", "--output-dir", "out", "stuck.doc"});
    for (int i = 0; i < 600 && stillRunning().isEmpty(); ++i)
        QThread::msleep(50);
    ASSERT_FALSE(stillRunning().isEmpty()) << "the stand-in converter never started";
    ::kill(pid_t(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::CrashExit); // ended by the signal
    EXPECT_FALSE(groupsAlive());
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
}

// ------------------------------------------------------------------- with LibreOffice

// .doc, .rtf and .odt made by LibreOffice from one .docx of ours, and the .docx LibreOffice
// makes back of each: made once for the program, each format in one start.
class OfficeFixtures : public OfficeRun {
protected:
    static void SetUpTestSuite() {
        if (soffice().isEmpty())
            return;
        fixtures = new QTemporaryDir;
        const QString profile = fixtures->filePath("profile");
        QStringList made;
        for (const QString format : {"doc", "rtf", "odt"}) {
            const QString source = fixtures->filePath(format + ".docx");
            std::vector<wordproc::test::Paragraph> paragraphs;
            for (const QString& text : SampleTexts)
                paragraphs.push_back({text});
            wordproc::test::writeParagraphsDocx(source, paragraphs);
            officeConverts({source}, format, fixtures->path(), profile);
            made << fixtures->filePath(format + "." + format);
        }
        officeConverts(made, "docx", fixtures->filePath("office"), profile);
    }
    static void TearDownTestSuite() {
        delete fixtures;
        fixtures = nullptr;
    }
    void SetUp() override {
        if (soffice().isEmpty())
            GTEST_SKIP() << "LibreOffice (soffice) is not installed";
        OfficeRun::SetUp();
        profile = path("profile");
    }
    static QString fixture(const QString& name) { return fixtures->filePath(name); }

    static inline QTemporaryDir* fixtures = nullptr;
    QString profile;
};

bool isFormat(const QByteArray& bytes, const QString& format) {
    if (format == "doc")
        return bytes.startsWith("\xD0\xCF\x11\xE0");
    if (format == "rtf")
        return bytes.startsWith("{\\rtf");
    return bytes.startsWith("PK") && bytes.contains("application/vnd.oasis.opendocument.text");
}

class EachFormat : public OfficeFixtures, public ::testing::WithParamInterface<const char*> {};

// Each result comes back in its input's format, with the texts the same mode gives on the
// .docx LibreOffice makes of that input; no converter or folder of it is left.
TEST_P(EachFormat, ResultsAreInTheInputsFormatWithTheTextsOfLibreOfficesDocx) {
    const QString mode = GetParam();
    const QStringList formats{"doc", "rtf", "odt"};
    QStringList inputs;
    for (const QString& format : formats)
        inputs << fixture(format + "." + format) << fixture("office/" + format + ".docx");
    const CliRun result = run(QStringList{mode, "--output-dir", "out"} + inputs);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    QStringList results;
    for (const QString& format : formats) {
        const QString written = path("out/" + format + "." + format);
        EXPECT_TRUE(isFormat(bytesOf(written), format)) << format.toStdString();
        results << written;
    }
    officeConverts(results, "docx", path("back"), profile);
    for (const QString& format : formats) {
        const QStringList expected = backendParagraphs(path("out/" + format + ".docx"));
        EXPECT_NE(expected, backendParagraphs(fixture("office/" + format + ".docx")))
            << "nothing was removed";
        EXPECT_EQ(backendParagraphs(path("back/" + format + ".docx")), expected)
            << format.toStdString();
    }
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
    EXPECT_EQ(QProcess::execute("pgrep", {"-f", temporary()}), 1) << "a converter was left";
}

INSTANTIATE_TEST_SUITE_P(Modes, EachFormat, ::testing::Values("--lines", "--words"));

// Tracked removals survive the trip through LibreOffice: accepting them all there gives the
// cleaned text, rejecting them all the source text.
TEST_F(OfficeFixtures, TrackedRemovalsSurviveInOdtAndDoc) {
    const CliRun result = run({"--lines", "--track-changes", "--output-dir", "out",
                               fixture("doc.doc"), fixture("odt.odt")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    officeConverts({path("out/doc.doc"), path("out/odt.odt")}, "fodt", path("flat"), profile);
    for (const QString format : {"doc", "odt"}) {
        const QByteArray flat = bytesOf(path("flat/" + format + ".fodt"));
        // The second "alpha beta" and the second "epsilon".
        EXPECT_EQ(flat.count("<text:deletion>"), 2) << format.toStdString();
        EXPECT_EQ(flat.count("<dc:creator>Vandrel</dc:creator>"), 2) << format.toStdString();
    }
}

// Results whose untouched parts are copied as the file held them open in LibreOffice, from
// a file python-docx made and one LibreOffice made: its text of each is ours.
TEST_F(OfficeFixtures, ResultsWithPartsCopiedAsTheyWereOpenInLibreOffice) {
    const QString pythonDocx = VANDREL_TEST_DATA "/../../wordproc_package/data/python_docx.docx";
    const CliRun result =
        run({"--lines", "--output-dir", "out", pythonDocx, fixture("office/doc.docx")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    officeConverts({pythonDocx, path("out/python_docx.docx"), path("out/doc.docx")}, "txt",
                   path("text"), profile);
    const auto textOf = [&](const QString& name) {
        return QString::fromUtf8(bytesOf(path("text/" + name))).remove(QChar(0xFEFF));
    };
    // Nothing is removed from the python-docx file: LibreOffice reads the same text in both.
    officeConverts({pythonDocx}, "txt", path("source"), profile);
    EXPECT_FALSE(textOf("python_docx.txt").isEmpty());
    EXPECT_EQ(textOf("python_docx.txt"),
              QString::fromUtf8(bytesOf(path("source/python_docx.txt"))).remove(QChar(0xFEFF)));
    const QStringList expected = backendParagraphs(path("out/doc.docx"));
    EXPECT_NE(expected, backendParagraphs(fixture("office/doc.docx"))) << "nothing was removed";
    EXPECT_EQ(textOf("doc.txt").split(QRegularExpression("\\r?\\n"), Qt::SkipEmptyParts),
              QStringList(expected.begin(), expected.end()).filter(QRegularExpression(".")));
}

TEST_F(OfficeFixtures, FormatChoosesOneFormatForEveryResult) {
    wordproc::test::writeParagraphsDocx(path("plain.docx"), {{"a"}, {"a"}});
    const CliRun result = run(
        {"--words", "--format", "rtf", "--output-dir", "out", fixture("odt.odt"), "plain.docx"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(isFormat(bytesOf(path("out/odt.rtf")), "rtf"));
    EXPECT_TRUE(isFormat(bytesOf(path("out/plain.rtf")), "rtf"));
}

} // namespace
