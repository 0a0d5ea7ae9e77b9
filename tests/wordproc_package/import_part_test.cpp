/*
 * Tests Package::importPart, which copies a part from another package together with every part its
 * relationships reach, and returns the name the part got in the target. A caller-held map records
 * source-to-target names, so parts already copied are reused across calls and cycles end. Names
 * already taken in the target get the next free number. Relationship targets are rewritten to the
 * new names, and external or missing targets are kept as written.
 */
#include "package.h"
#include "test_support.h"

namespace wordproc {
namespace {

const QString imageType =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/image");
const QString headerType =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/header");
const QString linkType =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink");

// A source with a header that shows a picture also used by a footer, a link, and a
// relationship whose part is absent.
Package sourcePackage() {
    Package source = Package::blankDocument();
    source.setPart("word/header1.xml", "<w:hdr/>",
                   "application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml");
    source.setPart("word/footer1.xml", "<w:ftr/>",
                   "application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml");
    source.setPart("word/media/image1.png", "source picture", "image/png");
    source.addRelationship("word/header1.xml", imageType, "media/image1.png");
    source.addRelationship("word/header1.xml", linkType, "https://example.org/", true);
    source.addRelationship("word/header1.xml", imageType, "media/missing.png");
    source.addRelationship("word/footer1.xml", imageType, "/word/media/image1.png");
    source.addRelationship("word/footer1.xml", headerType, "header1.xml");
    return source;
}

// The target already holds header1.xml and image1.png, so importing the source's parts of those
// names must pick new ones.
Package targetWithClashes() {
    Package target = Package::blankDocument();
    target.setPart("word/header1.xml", "<w:hdr>target's own</w:hdr>",
                   "application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml");
    target.setPart("word/media/image1.png", "target picture", "image/png");
    return target;
}

TEST(ImportPart, CopiesRelatedPartsRenamingOnClash) {
    const Package source = sourcePackage();
    Package target = targetWithClashes();
    std::map<QString, QString> copied;
    const QString header = target.importPart(source, "word/header1.xml", copied);

    // header1 is taken, so the import lands on header2, while the target's own header stays
    // untouched.
    EXPECT_EQ(header, "word/header2.xml");
    EXPECT_EQ(target.part(header), "<w:hdr/>");
    EXPECT_EQ(target.part("word/header1.xml"), "<w:hdr>target's own</w:hdr>");
    EXPECT_EQ(target.contentType(header), source.contentType("word/header1.xml"));

    const std::vector<Relationship> relationships = target.relationships(header);
    ASSERT_EQ(relationships.size(), 3u);
    // The relative target follows the renamed picture: image1 is taken in the target, so the copy
    // became image2.
    EXPECT_EQ(relationships[0].target, "media/image2.png");
    EXPECT_EQ(target.part(target.resolveTarget(header, relationships[0].id)), "source picture");
    EXPECT_EQ(target.contentType("word/media/image2.png"), "image/png");
    EXPECT_EQ(relationships[1].target, "https://example.org/");
    EXPECT_TRUE(relationships[1].external);
    // A target with no part behind it is kept as is, and nothing is copied for it.
    EXPECT_EQ(relationships[2].target, "media/missing.png");
    EXPECT_EQ(target.part("word/media/image1.png"), "target picture");
}

TEST(ImportPart, SharedPartsAreCopiedOnceAcrossCalls) {
    const Package source = sourcePackage();
    Package target = targetWithClashes();
    std::map<QString, QString> copied;
    target.importPart(source, "word/header1.xml", copied);
    const QString footer = target.importPart(source, "word/footer1.xml", copied);
    // Because the same map is passed, a repeat import returns the earlier name instead of copying
    // again.
    EXPECT_EQ(target.importPart(source, "word/header1.xml", copied), "word/header2.xml");

    EXPECT_EQ(footer, "word/footer1.xml");
    const std::vector<Relationship> relationships = target.relationships(footer);
    ASSERT_EQ(relationships.size(), 2u);
    // The footer's absolute reference to the picture, already copied by the header's import, is
    // rewritten to that copy's absolute name.
    EXPECT_EQ(relationships[0].target, "/word/media/image2.png")
        << "absolute targets stay absolute";
    // Resolves to header2, the copy made by the first call.
    EXPECT_EQ(target.resolveTarget(footer, relationships[1].id), "word/header2.xml");
    // Neither the shared picture nor the header was copied a second time.
    EXPECT_FALSE(target.hasPart("word/media/image3.png"));
    EXPECT_FALSE(target.hasPart("word/header3.xml"));
}

TEST(ImportPart, FollowsCyclesWithoutLoopingAndIntoOtherFolders) {
    Package source = Package::blankDocument();
    source.setPart("word/a.xml", "<a/>");
    source.setPart("custom/b.xml", "<b/>");
    // a and b refer to each other across folders. b clashes with a part already in the target, so
    // it becomes custom/b2.xml.
    source.addRelationship("word/a.xml", "t", "../custom/b.xml");
    source.addRelationship("custom/b.xml", "t", "../word/a.xml");
    Package target = Package::blankDocument();
    target.setPart("custom/b.xml", "<mine/>");
    std::map<QString, QString> copied;
    EXPECT_EQ(target.importPart(source, "word/a.xml", copied), "word/a.xml");
    EXPECT_EQ(target.resolveTarget("word/a.xml", "rId1"), "custom/b2.xml");
    EXPECT_EQ(target.resolveTarget("custom/b2.xml", "rId1"), "word/a.xml");
    EXPECT_EQ(target.part("custom/b2.xml"), "<b/>");
}

TEST(ImportPart, ChainsOfThousandsOfPartsDoNotExhaustTheStack) {
    // A bare package with each relationships part written directly. Part i points to i+1, and the
    // last part points to 20000.xml, which does not exist.
    Package source;
    constexpr int length = 20000;
    for (int i = 0; i < length; ++i) {
        source.setPart(QStringLiteral("p/%1.xml").arg(i), "<x/>");
        source.setPart(QStringLiteral("p/_rels/%1.xml.rels").arg(i),
                       QStringLiteral("<Relationships><Relationship Id=\"r\" Type=\"t\" "
                                      "Target=\"%1.xml\"/></Relationships>")
                           .arg(i + 1)
                           .toUtf8());
    }
    Package target;
    std::map<QString, QString> copied;
    target.importPart(source, "p/0.xml", copied);
    // 20000 map entries: one for each existing part, and none for the missing 20000.xml at the
    // end.
    EXPECT_EQ(copied.size(), static_cast<std::size_t>(length));
}

} // namespace
} // namespace wordproc
