/*
 * Tests the in-memory Package: looking parts up, resolving content types, keeping
 * [Content_Types].xml in step as parts are set and removed, and finding the main part. It also
 * covers reading, resolving and adding relationships. Packages are built with fromParts from the
 * shared minimal entries or from literal parts, so no zip file is involved. The last two tests
 * check that blankDocument is consistent with itself.
 */
#include "package.h"
#include "test_support.h"
#include "xml.h"

namespace wordproc {
namespace {

const QString mainType = QStringLiteral(
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");
const QString imageRelationship =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/image");
const QString hyperlinkRelationship =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink");

// The same three parts as the minimal test zip, handed over as a name-to-bytes map.
Package minimalPackage() {
    std::map<QString, QByteArray> parts;
    for (const test::ZipEntry& entry : test::minimalPackageEntries())
        parts.emplace(entry.name, entry.bytes);
    return Package::fromParts(std::move(parts));
}

TEST(PackageParts, AnswersForPartsItHasAndEmptyForOthers) {
    Package package = minimalPackage();
    EXPECT_TRUE(package.hasPart("word/document.xml"));
    // Part names carry no leading slash.
    EXPECT_FALSE(package.hasPart("/word/document.xml"));
    // Absent parts give empty bytes and an empty content type rather than an error.
    EXPECT_TRUE(package.part("word/missing.xml").isEmpty());
    EXPECT_EQ(package.contentType("word/missing.bin"), QString());
    // The expected order matches the byte order of the names, where [ sorts before _ and _ before
    // w.
    EXPECT_EQ(package.partNames(),
              (std::vector<QString>{"[Content_Types].xml", "_rels/.rels", "word/document.xml"}));
}

TEST(PackageParts, ContentTypeComesFromOverrideThenDefault) {
    const Package package = minimalPackage();
    EXPECT_EQ(package.contentType("word/document.xml"), mainType);
    // The Override matches regardless of case.
    EXPECT_EQ(package.contentType("WORD/Document.XML"), mainType);
    // There is no Override for this name, so the Default for the xml extension applies.
    EXPECT_EQ(package.contentType("word/other.xml"), "application/xml");
    EXPECT_EQ(package.contentType("word/_rels/document.xml.rels"),
              "application/vnd.openxmlformats-package.relationships+xml");
}

TEST(PackageParts, SetPartRegistersContentTypesKeepingTheRestOfThePart) {
    Package package = minimalPackage();
    // The setPart calls below cover each rule: a repeated extension, a new Override, a type equal
    // to the xml Default, a name without an extension, and an existing Override replaced.
    const QByteArray before = package.part("[Content_Types].xml");
    package.setPart("word/media/image1.png", "png", "image/png");
    package.setPart("word/media/image2.png", "png", "image/png");
    package.setPart("word/styles.xml", "<w:styles/>", "application/styles+xml");
    package.setPart("word/plain.xml", "<x/>", "application/xml");
    package.setPart("word/noext", "bytes", "application/octet-stream");
    package.setPart("word/document.xml", "<w:document/>", "application/macro+xml");

    EXPECT_EQ(package.contentType("word/media/image2.png"), "image/png");
    EXPECT_EQ(package.contentType("word/styles.xml"), "application/styles+xml");
    EXPECT_EQ(package.contentType("word/noext"), "application/octet-stream");
    EXPECT_EQ(package.contentType("word/document.xml"), "application/macro+xml");
    const QByteArray after = package.part("[Content_Types].xml");
    // Two png parts but one Default, so the second setPart found it already present.
    EXPECT_EQ(after.count("Extension=\"png\""), 1) << after.toStdString();
    EXPECT_FALSE(after.contains("/word/plain.xml")) << "a matching Default needs no Override";
    EXPECT_EQ(after.count("/word/document.xml"), 1) << "the Override is updated, not repeated";
    // Everything the part held before is still there.
    EXPECT_TRUE(after.contains(R"(<Default Extension="rels")"));
}

TEST(PackageParts, RemovePartDropsItsOverride) {
    Package package = minimalPackage();
    package.setPart("word/extra.xml", "<x/>", "application/extra+xml");
    ASSERT_EQ(package.contentType("word/extra.xml"), "application/extra+xml");
    package.removePart("word/extra.xml");
    EXPECT_FALSE(package.hasPart("word/extra.xml"));
    // Once the Override is gone, the name falls back to the xml Default.
    EXPECT_EQ(package.contentType("word/extra.xml"), "application/xml");
    EXPECT_FALSE(package.part("[Content_Types].xml").contains("extra"));
}

TEST(PackageParts, MainPartFollowsTheOfficeDocumentRelationship) {
    EXPECT_EQ(minimalPackage().mainPartName(), "word/document.xml");
    // The strict officeDocument relationship type is recognised too, and the leading slash of an
    // absolute target is dropped from the part name.
    Package strict = Package::fromParts(
        {{"_rels/.rels",
          R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
          R"(<Relationship Id="a" Type="http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument" Target="/doc/main.xml"/>)"
          R"(</Relationships>)"}});
    EXPECT_EQ(strict.mainPartName(), "doc/main.xml");
    // With no package relationships there is no main part, and the answer is empty rather than an
    // error.
    EXPECT_EQ(Package::fromParts({}).mainPartName(), QString());
}

TEST(PackageParts, RelationshipsResolveAndExternalOnesDoNot) {
    Package package = minimalPackage();
    const QString image =
        package.addRelationship("word/document.xml", imageRelationship, "media/image1.png");
    const QString link = package.addRelationship("word/document.xml", hyperlinkRelationship,
                                                 "https://example.org/a?b=1&c=2", true);
    EXPECT_NE(image, link);
    // A relative target resolves against the source part's folder: word/ plus media/image1.png.
    EXPECT_EQ(package.resolveTarget("word/document.xml", image), "word/media/image1.png");
    // External targets and unknown ids both resolve to an empty name.
    EXPECT_EQ(package.resolveTarget("word/document.xml", link), QString());
    EXPECT_EQ(package.resolveTarget("word/document.xml", "rId99"), QString());

    const std::vector<Relationship> relationships = package.relationships("word/document.xml");
    ASSERT_EQ(relationships.size(), 2u);
    // The query string with & comes back intact from the relationships XML.
    EXPECT_EQ(relationships[1].target, "https://example.org/a?b=1&c=2");
    EXPECT_TRUE(relationships[1].external);
    EXPECT_EQ(package.findRelationship("word/document.xml", hyperlinkRelationship).id, link);
    // When no relationship has the type, the result has an empty id.
    EXPECT_TRUE(package.findRelationship("word/document.xml", "urn:none").id.isEmpty());
    EXPECT_TRUE(package.relationships("word/nothing.xml").empty());
}

TEST(PackageParts, NewRelationshipIdsAreUnused) {
    Package package = Package::fromParts(
        {{"word/_rels/document.xml.rels",
          R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
          R"(<Relationship Id="rId7" Type="t" Target="a.xml"/><Relationship Id="rId8x" Type="t" Target="b.xml"/>)"
          R"(<Relationship Id="custom" Type="t" Target="c.xml"/></Relationships>)"}});
    // The results fit taking one past the highest rId followed only by digits. rId7 gives rId8 and
    // then rId9; rId8x and custom are not counted.
    EXPECT_EQ(package.addRelationship("word/document.xml", "t", "d.xml"), "rId8");
    EXPECT_EQ(package.addRelationship("word/document.xml", "t", "e.xml"), "rId9");
    // Three read from the part plus the two added.
    EXPECT_EQ(package.relationships("word/document.xml").size(), 5u);
}

TEST(PackageParts, ReplacingARelationshipsPartIsSeenAtOnce) {
    Package package = minimalPackage();
    EXPECT_EQ(package.mainPartName(), "word/document.xml");
    package.setPart(
        "_rels/.rels",
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/main.xml"/>)"
        R"(</Relationships>)");
    // The replaced package relationships part is used at once, so nothing read from it earlier is
    // kept stale.
    EXPECT_EQ(package.mainPartName(), "word/main.xml");
}

TEST(PackageParts, BrokenRelationshipsPartRaisesAnError) {
    const Package package =
        Package::fromParts({{"word/_rels/document.xml.rels", "<Relationships>"}});
    // The unclosed element passes fromParts and only fails when the relationships are read.
    EXPECT_THROW(package.relationships("word/document.xml"), automation::Error);
}

TEST(BlankDocument, IsAWordPackageWithOneEmptyParagraph) {
    const Package package = Package::blankDocument();
    ASSERT_EQ(package.mainPartName(), "word/document.xml");
    EXPECT_EQ(package.contentType("word/document.xml"), mainType);
    const auto document = parseXmlPart(package.part("word/document.xml"), "blank", "document");
    const pugi::xml_node body = document->document_element().child("w:body");
    // Exactly one paragraph with no children, and the section properties as the body's last child.
    EXPECT_EQ(std::distance(body.children("w:p").begin(), body.children("w:p").end()), 1);
    EXPECT_FALSE(body.child("w:p").first_child());
    EXPECT_TRUE(body.last_child().name() == std::string("w:sectPr"));
    for (const QString& name : package.partNames()) {
        EXPECT_NO_THROW(parseXmlPart(package.part(name), "blank", name)) << name.toStdString();
        if (!name.endsWith(".rels") && name != "[Content_Types].xml") {
            EXPECT_FALSE(package.contentType(name).isEmpty()) << name.toStdString();
        }
    }
}

TEST(BlankDocument, EveryRelationshipLeadsToAPart) {
    const Package package = Package::blankDocument();
    for (const QString& source : {QString(), QStringLiteral("word/document.xml")}) {
        for (const Relationship& relationship : package.relationships(source))
            EXPECT_TRUE(package.hasPart(package.resolveTarget(source, relationship.id)))
                << relationship.target.toStdString();
    }
    const auto styles = parseXmlPart(package.part("word/styles.xml"), "blank", "styles");
    // find_child_by_attribute looks only at direct children, so both styles must sit at the top
    // level of the styles part.
    EXPECT_TRUE(styles->document_element().find_child_by_attribute("w:styleId", "Normal"));
    EXPECT_TRUE(styles->document_element().find_child_by_attribute("w:styleId", "Heading1"));
}

} // namespace
} // namespace wordproc
