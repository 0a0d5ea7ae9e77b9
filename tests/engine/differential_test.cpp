// The faster removal paths against the literal steps: thousands of small random documents,
// each cleaned both ways from the same file and saved, plainly and with the removals as
// tracked changes; the saved files must be equal byte for byte, and the counts of what went
// and the errors reported the same. Accepting every tracked change must then give the plain
// result and rejecting them the source, text and containers alike.

#include "automation/registry.h"
#include "automation/variant.h"
#include "docx_package.h"
#include "docx_paragraphs.h"
#include "engine/document_steps.h"
#include "platform/doubles/scripted_dialogs.h"
#include "services/error_trap.h"
#include "services/location_tags.h"
#include "tracked_changes.h"
#include "wordproc/model/document.h"
#include "wordproc/objects/backend.h"
#include "wordproc/objects/document.h"
#include "wordproc/package/package.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <random>

namespace {

using engine::RemovalPath;

// Few distinct texts, so that copies are common; they mix case, trailing spaces, tabs,
// punctuation words, joiners, digits, a caret (which the find refuses) and blank ones.
const QStringList Texts = {
    "A",
    "B",
    "a",
    "A ",
    "C",
    "",
    "",
    "  ",
    "\t",
    "the cat and the dog",
    "The Cat",
    "cat category cat",
    "3 apples 3 pears",
    "3.5 and 3,5",
    "don't do it",
    "a_b a b",
    "x? y; x? z",
    "é É e",
    "^ caret",
    "end. end, end",
    "Ⓐ ⓐ",
    "mail@host @ host",
    "1.2.3 1 2",
    "’quoted’ word",
    "😀 x 😀x",
    "a\u00A0b a b",
    "zero\u200Bwidth zero",
    "e\u0301 é e",
    "co\u00ADop coop",
    "x 2 x",
};

// Two pictures hold the same image: objects are equal by what they hold.
const std::map<QString, QByteArray> Images = {
    {"rIdA", "first image"}, {"rIdB", "second image"}, {"rIdC", "first image"}};

struct Source {
    QString suffix;      // ".docx" or ".txt"
    QString description; // the body's XML or the file's text, to show when a case fails
    void write(const QString& path) const;
};

void Source::write(const QString& path) const {
    if (suffix == QStringLiteral(".txt"))
        wordproc::writeFileAtomically(path, description.toUtf8());
    else
        wordproc::test::writeDocx(path, {.body = description, .images = Images});
}

class RandomDocuments {
public:
    explicit RandomDocuments(unsigned seed) : random_(seed) {}

    Source next() {
        if (pick(4) == 0)
            return {QStringLiteral(".txt"), textFile()};
        return {QStringLiteral(".docx"), docxBody()};
    }

private:
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

    // Mostly short; now and then long enough for scans that run past a few paragraphs.
    int length() { return pick(5) == 0 ? 20 + pick(40) : 1 + pick(14); }

    QString text() {
        QString result = Texts[pick(Texts.size())];
        if (pick(6) == 0) // a long line made of a few texts
            result += QLatin1Char(' ') + Texts[pick(Texts.size())];
        return result;
    }

    QString textFile() {
        QStringList lines;
        for (int n = length(); n > 0; --n)
            lines << text();
        return lines.join(u'\n') + (pick(2) ? QStringLiteral("\n") : QString());
    }

    // The text cut into runs at random points, some bold, so that equal texts differ in XML;
    // now and then a few runs go into a container, or a field's result.
    QString paragraph(const QString& text) {
        QString runs;
        for (qsizetype at = 0; at < text.size();) {
            const qsizetype length = 1 + pick(static_cast<int>(text.size() - at));
            runs +=
                held(QStringLiteral(R"(<w:r>%1<w:t xml:space="preserve">%2</w:t></w:r>)")
                         .arg(pick(3) == 0 ? QStringLiteral("<w:rPr><w:b/></w:rPr>") : QString(),
                              text.mid(at, length).toHtmlEscaped()));
            at += length;
        }
        return QStringLiteral("<w:p>%1</w:p>").arg(runs);
    }

    QString held(const QString& run) {
        switch (pick(16)) {
        case 0:
            return QStringLiteral(R"(<w:hyperlink w:anchor="h%1">%2</w:hyperlink>)")
                .arg(pick(2))
                .arg(run);
        case 1:
            return QStringLiteral(R"(<w:ins w:id="%1" w:author="Else">%2</w:ins>)")
                .arg(pick(100))
                .arg(run);
        case 2:
            return QStringLiteral(R"(<w:moveTo w:id="%1" w:author="Else">%2</w:moveTo>)")
                .arg(pick(100))
                .arg(run);
        case 3:
            return QStringLiteral(R"(<w:fldSimple w:instr=" MERGEFIELD F ">%1</w:fldSimple>)")
                .arg(run);
        case 4:
            return QStringLiteral(R"(<w:sdt><w:sdtPr><w:id w:val="%1"/></w:sdtPr>)"
                                  R"(<w:sdtContent>%2</w:sdtContent></w:sdt>)")
                .arg(pick(3))
                .arg(run);
        case 5:
            return QStringLiteral(R"(<w:r><w:fldChar w:fldCharType="begin"/></w:r>)"
                                  R"(<w:r><w:instrText> PAGE </w:instrText></w:r>)"
                                  R"(<w:r><w:fldChar w:fldCharType="separate"/></w:r>%1)"
                                  R"(<w:r><w:fldChar w:fldCharType="end"/></w:r>)")
                .arg(run);
        default:
            return run;
        }
    }

    QString object() {
        static const char* const relationships[] = {"rIdA", "rIdB", "rIdC"};
        static const char* const equations[] = {"x=1", "y=2"};
        if (pick(2))
            return wordproc::test::pictureParagraphXml(relationships[pick(3)], ++drawings_);
        return wordproc::test::equationParagraphXml(equations[pick(2)]);
    }

    QString table() {
        QString rows;
        const int columns = 1 + pick(2);
        for (int r = 1 + pick(3); r > 0; --r) {
            QString cells;
            for (int c = 0; c < columns; ++c) {
                QString content = paragraph(pick(3) ? text() : QString());
                if (pick(4) == 0)
                    content += paragraph(text());
                cells += QStringLiteral("<w:tc>%1</w:tc>").arg(content);
            }
            rows += QStringLiteral("<w:tr>%1</w:tr>").arg(cells);
        }
        return QStringLiteral("<w:tbl>%1</w:tbl>").arg(rows);
    }

    QString docxBody() {
        QString body;
        for (int n = length(); n > 0; --n) {
            if (pick(10) == 0)
                body += table();
            else if (pick(8) == 0)
                body += QStringLiteral("<w:p/><w:p/>");
            else if (pick(12) == 0)
                body += object();
            else
                body += paragraph(text());
        }
        return body;
    }

    std::mt19937 random_;
    int drawings_ = 0;
};

class Differential : public ::testing::Test {
protected:
    Differential() { wordproc::objects::registerWordBackend(registry); }

    struct Result {
        QByteArray saved;
        QString tracked;          // the main part, without the dates
        QByteArray trackedPart;   // the main part as saved
        QStringList plainOutline; // of the plain result, every change accepted
        QString removed;
        QStringList reports;
    };

    QByteArray savedBytes(const QString& path) {
        QFile saved(path);
        EXPECT_TRUE(saved.open(QIODevice::ReadOnly));
        return saved.readAll();
    }

    Result clean(const QString& input, bool linesMode, RemovalPath path) {
        platform::ScriptedDialogs dialogs;
        platform::ScriptedMessageLoop loop;
        app::ErrorTrap trap(app::tags::PushButton2Click, dialogs);
        engine::DocumentSteps steps(trap, dialogs, loop, registry, path);
        const engine::WorkingCopy copy =
            steps.run([&] { return input; }, [&] { return linesMode; });
        const QString output = folder.filePath(QStringLiteral("out.") + input.section(u'.', -1));
        copy.document.call(QStringLiteral("SaveAs2"), {output});
        auto* document = copy.document.as<wordproc::objects::Document>();
        // A text file cannot tell a final empty line from a final line ending: its result is
        // read from the document.
        Result result{savedBytes(output),
                      {},
                      {},
                      input.endsWith(QStringLiteral(".txt"))
                          ? textOutline(document->model())
                          : outlineOf(output, wordproc::test::acceptAllChanges),
                      {},
                      {}};
        const wordproc::RemovalCounts counts = document->model().removalCounts(true);
        result.removed = QStringLiteral("%1 %2 %3")
                             .arg(counts.paragraphs)
                             .arg(counts.words)
                             .arg(counts.wordsInParagraphs);
        const QString tracked = folder.filePath(QStringLiteral("tracked.docx"));
        document->saveAs(tracked, wordproc::SaveFormat::Docx, true);
        // The removals are dated when they were made, and the two runs may straddle a second.
        result.trackedPart =
            wordproc::Package::read(tracked).part(QStringLiteral("word/document.xml"));
        result.tracked =
            QString::fromUtf8(result.trackedPart).remove(QRegularExpression(R"( w:date="[^"]*")"));
        copy.application.call(QStringLiteral("Quit"));
        for (const auto& call : dialogs.calls())
            result.reports << call.text;
        return result;
    }

    // A .docx file's body with every change accepted or rejected, outlined; a text file's
    // paragraphs as a .docx body without containers would be.
    static QStringList outlineOf(const QString& path, void (*change)(pugi::xml_node)) {
        if (path.endsWith(QStringLiteral(".txt")))
            return textOutline(*wordproc::Document::open(path));
        return wordproc::test::changedOutline(
            wordproc::Package::read(path).part(QStringLiteral("word/document.xml")), change);
    }

    // A document's paragraphs as the outline of a body without containers shows them.
    static QStringList textOutline(const wordproc::Document& document) {
        QStringList paragraphs = document.text(document.content()).split(u'\r');
        paragraphs.removeLast(); // after the last mark
        for (QString& paragraph : paragraphs)
            paragraph =
                paragraph.isEmpty() ? QStringLiteral(":") : QStringLiteral(":[]") + paragraph;
        return paragraphs;
    }

    // The source as this program reads it (a body ending in a table gets its final
    // paragraph), every change rejected.
    QStringList sourceOutline(const QString& input) {
        if (input.endsWith(QStringLiteral(".txt")))
            return outlineOf(input, wordproc::test::rejectAllChanges);
        const QString read = folder.filePath(QStringLiteral("read.docx"));
        wordproc::Document::open(input)->save(read, wordproc::SaveFormat::Docx);
        return outlineOf(read, wordproc::test::rejectAllChanges);
    }

    // Thousands of saves: in memory where the system offers it, since each save syncs.
    QTemporaryDir folder{QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                             ? QStringLiteral("/dev/shm/vandrel-differential-XXXXXX")
                             : QDir::tempPath() + QStringLiteral("/vandrel-differential-XXXXXX")};
    automation::ClassRegistry registry;
};

// Without this the comparison below could be of the literal steps with themselves.
TEST_F(Differential, TheBackendOffersTheDirectPathAndStepByStepDeclinesIt) {
    const QString input = folder.filePath(QStringLiteral("in.txt"));
    wordproc::test::writeParagraphsText(input, {"A", "B", "A"});
    const automation::Object document = registry.create(QStringLiteral("Word.Application"))
                                            .get(QStringLiteral("Documents"))
                                            .toObject()
                                            .call(QStringLiteral("Open"), {input})
                                            .toObject();
    EXPECT_TRUE(engine::DirectAccess::of(document, RemovalPath::Fastest));
    EXPECT_FALSE(engine::DirectAccess::of(document, RemovalPath::StepByStep));
}

TEST_F(Differential, FastPathsSaveWhatTheLiteralStepsSave) {
    RandomDocuments documents(20261213);
    for (int n = 0; n < 2000; ++n) {
        const Source source = documents.next();
        const QString input = folder.filePath(QStringLiteral("in") + source.suffix);
        source.write(input);
        for (const bool linesMode : {true, false}) {
            const Result fast = clean(input, linesMode, RemovalPath::Fastest);
            const Result literal = clean(input, linesMode, RemovalPath::StepByStep);
            ASSERT_EQ(fast.reports, literal.reports) << "document " << n << " lines " << linesMode;
            const std::string what = "document " + std::to_string(n) +
                                     (linesMode ? " lines mode: " : " words mode: ") +
                                     source.description.toStdString();
            ASSERT_TRUE(fast.saved == literal.saved) << what;
            ASSERT_TRUE(fast.tracked == literal.tracked) << "tracked, " << what;
            ASSERT_EQ(fast.removed, literal.removed) << what;
            const auto shown = [](const QStringList& lines) {
                return lines.join(u'\n').toStdString();
            };
            ASSERT_EQ(shown(wordproc::test::changedOutline(fast.trackedPart,
                                                           wordproc::test::acceptAllChanges)),
                      shown(fast.plainOutline))
                << "accepted, " << what;
            ASSERT_EQ(shown(wordproc::test::changedOutline(fast.trackedPart,
                                                           wordproc::test::rejectAllChanges)),
                      shown(sourceOutline(input)))
                << "rejected, " << what;
        }
    }
}

} // namespace
