// A save with the removals as tracked changes, read by another office suite: LibreOffice
// must see every removal as a deletion by "Vandrel", and accepting or rejecting them there
// must give the cleaned text or the source text, in the same hyperlinks, fields and
// controls. Skipped when LibreOffice is not installed.

#include "docx_package.h"
#include "model_fixture.h"
#include "tracked_fixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <pugixml.hpp>
#include <set>

using namespace wordproc;
using namespace wordproc::test;

namespace {

// The text of a flat OpenDocument file, CR as "|", and which characters lie in a deletion.
struct ReadBack {
    QString text;
    // One flag per character of text, true when it was read between a change-start and a
    // change-end; add grows both together, so their indexes match.
    std::vector<bool> deleted;
    std::map<std::string, std::string> creators; // change id -> author of its deletion

    // The text with every deletion accepted: flagged characters are dropped, so text "ab|" with
    // flags {false, true, false} gives "a|".
    QString accepted() const {
        QString kept;
        for (qsizetype i = 0; i < text.size(); ++i)
            if (!deleted[i])
                kept += text[i];
        return kept;
    }
};

// Walks a flat document's body in order into a ReadBack: blocks descends through containers and
// adds each paragraph's CR, inline_ reads paragraph contents, and both share inDeletion_ and the
// same add.
class FlatDocumentReader {
public:
    // With `showElements`, table cells and inline elements other than formatting, spaces,
    // tabs, breaks and marks show as <name>...</name> around what they hold.
    explicit FlatDocumentReader(ReadBack& out, bool showElements = false)
        : out_(out), showElements_(showElements) {}

    void blocks(const pugi::xml_node& node) {
        for (pugi::xml_node child : node.children()) {
            const std::string name = child.name();
            // The CR is added after the contents and takes the current deletion flag, so a
            // paragraph whose mark lies inside a deletion counts its CR as deleted.
            if (name == "text:p" || name == "text:h") {
                inline_(child);
                add(u'|');
            } else if (name == "text:tracked-changes") {
                // The change list holds authors, not text, so it fills creators and adds no
                // characters.
                changes(child);
            } else if (name == "table:table-cell" && showElements_) {
                // In the element view a cell is bracketed by its name and read as blocks, so cell
                // boundaries show in the compared text.
                element(child, &FlatDocumentReader::blocks);
            } else if (child.type() == pugi::node_element) {
                blocks(child);
            }
        }
    }

private:
    // Keeps the author of each changed region that has a text:deletion child, keyed by text:id;
    // other regions are skipped, so creators counts deletions only.
    void changes(const pugi::xml_node& list) {
        for (pugi::xml_node region : list.children("text:changed-region"))
            if (pugi::xml_node deletion = region.child("text:deletion"))
                out_.creators[region.attribute("text:id").value()] =
                    deletion.child("office:change-info").child_value("dc:creator");
    }

    void inline_(const pugi::xml_node& node) {
        for (pugi::xml_node child : node.children()) {
            const std::string name = child.name();
            // A text:s stands for text:c spaces, with std::max turning a missing or zero count
            // into one; change-start and change-end only switch the flag, and elements that reach
            // the last branch without children, such as a line break, add nothing.
            if (child.type() == pugi::node_pcdata)
                for (QChar c : QString::fromUtf8(child.value()))
                    add(c);
            else if (name == "text:s")
                for (int i = 0; i < std::max(1, child.attribute("text:c").as_int()); ++i)
                    add(u' ');
            else if (name == "text:tab")
                add(u'\t');
            else if (name == "text:change-start")
                inDeletion_ = true;
            else if (name == "text:change-end")
                inDeletion_ = false;
            else if (child.type() == pugi::node_element && shown(name))
                element(child, &FlatDocumentReader::inline_);
            else if (child.type() == pugi::node_element)
                inline_(child);
        }
    }

    // Bracketing applies only with showElements_ and never to spans, breaks, bookmarks, change
    // marks or annotations, whose contents are read through as plain inline text.
    bool shown(const std::string& name) const {
        static const std::set<std::string> plain = {
            "text:span",     "text:line-break",     "text:soft-page-break",
            "text:bookmark", "text:bookmark-start", "text:bookmark-end",
            "text:change",   "office:annotation",   "office:annotation-end"};
        return showElements_ && !plain.contains(name);
    }

    // The brackets go through add, so they take the current deletion flag; taking the walker as a
    // member pointer lets cells use blocks and inline elements use inline_.
    void element(const pugi::xml_node& node,
                 void (FlatDocumentReader::*content)(const pugi::xml_node&)) {
        for (QChar c : QStringLiteral("<%1>").arg(QString::fromUtf8(node.name())))
            add(c);
        (this->*content)(node);
        for (QChar c : QStringLiteral("</%1>").arg(QString::fromUtf8(node.name())))
            add(c);
    }

    void add(QChar c) {
        out_.text += c;
        out_.deleted.push_back(inDeletion_);
    }

    ReadBack& out_;
    bool showElements_;
    // Lives across calls and paragraphs, since a deletion's start and end marks can lie in
    // different paragraphs.
    bool inDeletion_ = false;
};

} // namespace

TEST(OfficeSuiteTrackedChanges, LibreOfficeSeesEveryRemovalAsADeletion) {
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed: the tracked save is not checked "
                        "against it";

    // The duplicates make the removals: the second "Intro", the last "alpha" and the second "end";
    // source keeps the text before any of them, which rejecting every change must give back.
    const auto document =
        documentOfParagraphs({"Intro", "alpha beta alpha", "Intro", "end", "end"});
    const QString source = visibleText(*document);
    document->erase(document->paragraph(2));
    // After the first erase paragraph 1 is "alpha beta alpha|", starting at 6; start + 6 skips
    // "alpha " so only the last "alpha" is replaced by nothing.
    document->replaceAll({document->paragraph(1).start + 6, document->storyLength()},
                         QStringLiteral("alpha"), {}, {.matchWholeWord = true});
    document->erase(document->paragraph(3));
    ASSERT_EQ(visibleText(*document), QStringLiteral("Intro|alpha beta |end|"));

    QTemporaryDir folder;
    const QString tracked = folder.filePath(QStringLiteral("tracked.docx"));
    document->saveWithRemovalsTracked(tracked, QStringLiteral("Vandrel"));
    QProcess convert;
    // A profile folder inside the temporary folder keeps the run apart from any other profile;
    // with --outdir the output is tracked.fodt beside the input.
    convert.start(office,
                  {QStringLiteral("-env:UserInstallation=") +
                       QUrl::fromLocalFile(folder.filePath(QStringLiteral("profile"))).toString(),
                   QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                   QStringLiteral("fodt"), QStringLiteral("--outdir"), folder.path(), tracked});
    ASSERT_TRUE(convert.waitForFinished(120000)) << "LibreOffice did not finish";
    pugi::xml_document flat;
    ASSERT_TRUE(
        flat.load_file(folder.filePath(QStringLiteral("tracked.fodt")).toUtf8().constData()))
        << convert.readAllStandardError().toStdString();

    ReadBack read;
    // read.text keeps every character, deleted or not, with the flags marking deletions, so one
    // reading checks both the rejected text and, through accepted, the accepted one.
    FlatDocumentReader(read).blocks(flat.child("office:document").child("office:body"));
    EXPECT_EQ(read.creators.size(), 3u); // the paragraph, the word, the final paragraph
    for (const auto& [id, creator] : read.creators)
        EXPECT_EQ(creator, "Vandrel") << id;
    EXPECT_EQ(read.text, source);                                         // every change rejected
    EXPECT_EQ(read.accepted(), QStringLiteral("Intro|alpha beta |end|")); // every change accepted
}

namespace {

// Accept All and Reject All in LibreOffice itself: a macro in a profile of its own opens each
// .docx of a folder and stores it, once with every change accepted and once with every change
// rejected, as flat OpenDocument files beside it.
const char macro[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE script:module PUBLIC "-//OpenOffice.org//DTD OfficeDocument 1.0//EN" "module.dtd">
<script:module xmlns:script="http://openoffice.org/2000/script" script:name="Module1" script:language="StarBasic">
Sub ApplyAll(folder As String)
  Dim names(0) As String
  Dim count As Integer
  Dim name As String
  name = Dir(folder &amp; "/*.docx")
  Do While name &lt;&gt; ""
    ReDim Preserve names(count)
    names(count) = name
    count = count + 1
    name = Dir()
  Loop
  For i = 0 To count - 1
    SaveChanged folder &amp; "/" &amp; names(i), ".uno:AcceptAllTrackedChanges", ".accepted.fodt"
    SaveChanged folder &amp; "/" &amp; names(i), ".uno:RejectAllTrackedChanges", ".rejected.fodt"
  Next
End Sub

Sub SaveChanged(path As String, command As String, suffix As String)
  Dim load(0) As New com.sun.star.beans.PropertyValue
  load(0).Name = "Hidden"
  load(0).Value = True
  doc = StarDesktop.loadComponentFromURL(ConvertToURL(path), "_blank", 0, load())
  dispatcher = createUnoService("com.sun.star.frame.DispatchHelper")
  dispatcher.executeDispatch(doc.CurrentController.Frame, command, "", 0, Array())
  Dim store(0) As New com.sun.star.beans.PropertyValue
  store(0).Name = "FilterName"
  store(0).Value = "OpenDocument Text Flat XML"
  doc.storeToURL(ConvertToURL(path &amp; suffix), store())
  doc.close(True)
End Sub
</script:module>
)";

// Waits up to five minutes; a normal exit counts as run whatever its exit code, and a crash or
// timeout gives false.
bool run(const QString& office, const QStringList& arguments) {
    QProcess process;
    process.start(office, arguments);
    return process.waitForFinished(300000) && process.exitStatus() == QProcess::NormalExit;
}

// Every change accepted and rejected by LibreOffice for each .docx in the folder; false when
// it could not be run.
bool acceptAndRejectAll(const QString& office, const QString& folder) {
    const QString profile = folder + QStringLiteral("/profile");
    const QString installation =
        QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString();
    // The first start lays out the profile, its macro library included; the macro goes in after.
    if (!run(office, {installation, QStringLiteral("--headless"),
                      QStringLiteral("--terminate_after_init")}))
        return false;
    // The Standard library's folder comes from the first run and QFile makes no folders, so
    // without that run this open fails; Truncate replaces any module already there.
    QFile module(profile + QStringLiteral("/user/basic/Standard/Module1.xba"));
    if (!module.open(QIODevice::WriteOnly | QIODevice::Truncate) || module.write(macro) < 0)
        return false;
    module.close();
    // The macro URL passes the folder to ApplyAll, which writes .accepted.fodt and .rejected.fodt
    // beside each .docx.
    return run(office, {installation, QStringLiteral("--headless"),
                        QStringLiteral("macro:///Standard.Module1.ApplyAll(\"%1\")").arg(folder)});
}

// Reads with elements shown; a missing file gives a message naming its path, so two failed
// conversions never compare equal.
QString readBack(const QString& path) {
    pugi::xml_document flat;
    if (!flat.load_file(path.toUtf8().constData()))
        return QStringLiteral("(no file %1)").arg(path);
    ReadBack read;
    FlatDocumentReader(read, true).blocks(flat.child("office:document").child("office:body"));
    return read.text;
}

} // namespace

TEST(OfficeSuiteTrackedChanges, LibreOfficeAcceptsToThePlainResultAndRejectsToTheSource) {
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed: the tracked save is not checked "
                        "against it";

    QTemporaryDir folder;
    std::vector<TrackedFixture> fixtures = trackedFixtures();
    // Each case gives .source.docx from the untouched body, .plain.docx as edited and
    // .tracked.docx with removals tracked; the macro then makes accepted and rejected files of
    // each.
    const auto write = [&](const char* fixtureName, const QString& body, Document& document) {
        const QString name = folder.filePath(QString::fromUtf8(fixtureName));
        writeDocx(name + QStringLiteral(".source.docx"), {.body = body});
        document.save(name + QStringLiteral(".plain.docx"), SaveFormat::Docx);
        document.saveWithRemovalsTracked(name + QStringLiteral(".tracked.docx"),
                                         QStringLiteral("Vandrel"));
    };
    for (const TrackedFixture& fixture : fixtures) {
        const auto document = documentFromBody(fixture.body);
        removeAsTheFixtureSays(*document, fixture);
        write(fixture.name, fixture.body, *document);
    }
    // A choice of removals, some put back: saved as decided, tracked with the others alone.
    struct Choice {
        const char* name;
        QString body;
        std::vector<Span> erased;
        std::set<int> restored;
    };
    const QString words = QStringLiteral(R"(<w:p><w:r><w:t>x y x y x</w:t></w:r></w:p>)");
    const QString lines =
        QStringLiteral(R"(<w:p><w:r><w:t>x</w:t></w:r></w:p><w:p><w:r><w:t>y</w:t></w:r></w:p>)"
                       R"(<w:p><w:r><w:t>x</w:t></w:r></w:p><w:p><w:r><w:t>y</w:t></w:r></w:p>)"
                       R"(<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>x</w:t></w:r></w:p>)");
    // Each erase works on the text the earlier ones left, so one span removes different text in
    // turn; in lines, {4, 6} covers a whole one-letter paragraph with its mark each time.
    const std::vector<Choice> choices = {
        {"ChosenWords", words, {{4, 6}, {6, 7}, {4, 6}}, {2}},
        {"ChosenLinesMiddle", lines, {{4, 6}, {4, 6}, {4, 6}}, {2}},
        {"ChosenLinesLast", lines, {{4, 6}, {4, 6}, {4, 6}}, {3}},
    };
    for (const Choice& choice : choices) {
        const auto document = documentFromBody(choice.body);
        for (const Span& span : choice.erased)
            document->erase(span);
        // The plain save holds the choice as decided and the tracked save marks only the removals
        // left out, so both files are compared like the fixtures'.
        write(choice.name, choice.body, *document->withRemovalsRestored(choice.restored));
        fixtures.push_back({choice.name, choice.body});
    }
    ASSERT_TRUE(acceptAndRejectAll(office, folder.path())) << "LibreOffice did not finish";

    for (const TrackedFixture& fixture : fixtures) {
        const QString name = folder.filePath(QString::fromUtf8(fixture.name));
        if (!fixture.aFieldValueInLibreOffice)
            EXPECT_EQ(readBack(name + QStringLiteral(".tracked.docx.accepted.fodt")).toStdString(),
                      readBack(name + QStringLiteral(".plain.docx.accepted.fodt")).toStdString())
                << fixture.name;
        // Rejecting every change must read as the untouched source read the same way, elements
        // included, so each removal must come back inside the hyperlink, field or control it came
        // from.
        EXPECT_EQ(readBack(name + QStringLiteral(".tracked.docx.rejected.fodt")).toStdString(),
                  readBack(name + QStringLiteral(".source.docx.rejected.fodt")).toStdString())
            << fixture.name;
    }
}
