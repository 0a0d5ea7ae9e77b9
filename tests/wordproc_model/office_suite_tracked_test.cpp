// A save with the removals as tracked changes, read by another office suite: LibreOffice
// must see every removal as a deletion by "Vandrel", and accepting or rejecting them there
// must give the cleaned text or the source text. Skipped when LibreOffice is not installed.

#include "model_fixture.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <pugixml.hpp>

using namespace wordproc;
using namespace wordproc::test;

namespace {

// The text of a flat OpenDocument file, CR as "|", and which characters lie in a deletion.
struct ReadBack {
    QString text;
    std::vector<bool> deleted;
    std::map<std::string, std::string> creators; // change id -> author of its deletion

    QString accepted() const {
        QString kept;
        for (qsizetype i = 0; i < text.size(); ++i)
            if (!deleted[i])
                kept += text[i];
        return kept;
    }
};

class FlatDocumentReader {
public:
    explicit FlatDocumentReader(ReadBack& out) : out_(out) {}

    void blocks(const pugi::xml_node& node) {
        for (pugi::xml_node child : node.children()) {
            const std::string name = child.name();
            if (name == "text:p" || name == "text:h") {
                inline_(child);
                add(u'|');
            } else if (name == "text:tracked-changes") {
                changes(child);
            } else if (child.type() == pugi::node_element) {
                blocks(child);
            }
        }
    }

private:
    void changes(const pugi::xml_node& list) {
        for (pugi::xml_node region : list.children("text:changed-region"))
            if (pugi::xml_node deletion = region.child("text:deletion"))
                out_.creators[region.attribute("text:id").value()] =
                    deletion.child("office:change-info").child_value("dc:creator");
    }

    void inline_(const pugi::xml_node& node) {
        for (pugi::xml_node child : node.children()) {
            const std::string name = child.name();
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
            else if (child.type() == pugi::node_element)
                inline_(child);
        }
    }

    void add(QChar c) {
        out_.text += c;
        out_.deleted.push_back(inDeletion_);
    }

    ReadBack& out_;
    bool inDeletion_ = false;
};

} // namespace

TEST(OfficeSuiteTrackedChanges, LibreOfficeSeesEveryRemovalAsADeletion) {
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed: the tracked save is not checked "
                        "against it";

    const auto document =
        documentOfParagraphs({"Intro", "alpha beta alpha", "Intro", "end", "end"});
    const QString source = visibleText(*document);
    document->erase(document->paragraph(2));
    document->replaceAll({document->paragraph(1).start + 6, document->storyLength()},
                         QStringLiteral("alpha"), {}, {.matchWholeWord = true});
    document->erase(document->paragraph(3));
    ASSERT_EQ(visibleText(*document), QStringLiteral("Intro|alpha beta |end|"));

    QTemporaryDir folder;
    const QString tracked = folder.filePath(QStringLiteral("tracked.docx"));
    document->saveWithRemovalsTracked(tracked, QStringLiteral("Vandrel"));
    QProcess convert;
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
    FlatDocumentReader(read).blocks(flat.child("office:document").child("office:body"));
    EXPECT_EQ(read.creators.size(), 3u); // the paragraph, the word, the final paragraph
    for (const auto& [id, creator] : read.creators)
        EXPECT_EQ(creator, "Vandrel") << id;
    EXPECT_EQ(read.text, source);                                         // every change rejected
    EXPECT_EQ(read.accepted(), QStringLiteral("Intro|alpha beta |end|")); // every change accepted
}
