// A document written by an office suite (see data/make_libreoffice_fixture.sh): headers and
// footers, a footnote, a comment, tracked changes, a hyperlink, a bookmark, a field, a table
// and a text box, as that program lays them out.

#include "model_fixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace wordproc;
using wordproc::test::dataPath;
using wordproc::test::visibleText;

std::shared_ptr<Document> openFixture() {
    return Document::open(dataPath(QStringLiteral("libreoffice_features.docx")));
}

TEST(OfficeSuiteDocument, TextFollowsTheWordProcessorsRules) {
    // The suite writes the text box's drawing after the paragraph's text; the tracked deletion,
    // the comment's text and the field code are not in the story.
    EXPECT_EQ(visibleText(*openFixture()).toStdString(),
              "Feature test|A note here\x02 and more.|Kept text with inserted words.|"
              "A link and a bookmark.|Comment here.|Date field: 12/13/26 end.|"
              "Tab\tand\vbreak.|c1|#c2|c2b|#Bold after table.|Box:  done.\x01|Feature test|");
}

TEST(OfficeSuiteDocument, WorkingCopyKeepsEveryPartThroughDeleteAndSave) {
    const auto source = openFixture();
    const auto copy = Document::createBlank();
    copy->replaceWithFormattedCopy(copy->content(), *source, source->content());
    copy->erase(copy->paragraph(copy->paragraphCount() - 1));

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("copy.docx"));
    copy->save(path, SaveFormat::Docx);
    const auto reloaded = Document::open(path);

    QString expected = visibleText(*source);
    expected.chop(QStringLiteral("Feature test|").size());
    EXPECT_EQ(visibleText(*reloaded), expected);
    for (const char* part : {"word/comments.xml", "word/footnotes.xml", "word/header1.xml",
                             "word/footer1.xml", "word/numbering.xml", "word/styles.xml"})
        EXPECT_EQ(reloaded->package().part(QString::fromUtf8(part)),
                  source->package().part(QString::fromUtf8(part)))
            << part;
}

} // namespace
