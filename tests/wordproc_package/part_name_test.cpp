/*
 * Checks the helpers that turn relationship targets into part names and back, continue a numbered
 * series of names, and name a part's relationships part. Each test walks a table of cases and
 * prints its inputs when one fails.
 */
#include "part_name.h"

#include <gtest/gtest.h>

namespace wordproc {
namespace {

// In the resolving test `target` is a relationship target and `expected` a part name; in the
// relative test `target` is a part name and `expected` the relative target.
struct NameCase {
    const char* source;
    const char* target;
    const char* expected;
};

TEST(PartName, ResolvesTargetsAgainstTheSourceFolder) {
    // An empty source stands for the package root, a leading slash starts from the root, and
    // "../../outside.xml" from "word/document.xml" climbs past the root, which yields an empty
    // name.
    const NameCase cases[] = {
        {"", "word/document.xml", "word/document.xml"},
        {"word/document.xml", "media/image1.png", "word/media/image1.png"},
        {"word/document.xml", "./styles.xml", "word/styles.xml"},
        {"word/document.xml", "../customXml/item1.xml", "customXml/item1.xml"},
        {"word/document.xml", "/word/media/a.png", "word/media/a.png"},
        {"word/sub/a.xml", "../../b.xml", "b.xml"},
        {"word/document.xml", "../../outside.xml", ""},
        {"word/document.xml", "media//image1.png", "word/media/image1.png"},
    };
    for (const auto& [source, target, expected] : cases)
        EXPECT_EQ(resolvePartName(source, target), QString::fromUtf8(expected))
            << source << " + " << target;
}

TEST(PartName, RelativeTargetLeadsBackToThePart) {
    const NameCase cases[] = {
        {"word/document.xml", "word/media/image1.png", "media/image1.png"},
        {"word/document.xml", "customXml/item1.xml", "../customXml/item1.xml"},
        {"word/glossary/document.xml", "word/media/x.png", "../media/x.png"},
        {"", "word/document.xml", "word/document.xml"},
        {"a.xml", "b.xml", "b.xml"},
    };
    for (const auto& [source, targetPart, expected] : cases) {
        const QString relative = relativeTarget(source, targetPart);
        EXPECT_EQ(relative, QString::fromUtf8(expected)) << source << " -> " << targetPart;
        // Resolving the produced target against the same source must give back the part, so the
        // two helpers stay inverses on these cases.
        EXPECT_EQ(resolvePartName(source, relative), QString::fromUtf8(targetPart));
    }
}

TEST(PartName, NextNameContinuesTheNumberedSeries) {
    // A trailing number before the extension is incremented as a whole (9 becomes 10); a name
    // without one gets 2. A dot in a folder or a leading dot does not start an extension.
    const std::pair<const char*, const char*> cases[] = {
        {"word/media/image1.png", "word/media/image2.png"},
        {"word/media/image9.png", "word/media/image10.png"},
        {"word/styles.xml", "word/styles2.xml"},
        {"word/header", "word/header2"},
        {"word/v1.2/part.xml", "word/v1.2/part2.xml"},
        {"word/.hidden", "word/.hidden2"},
    };
    for (const auto& [name, next] : cases)
        EXPECT_EQ(nextNameInSeries(name), QString::fromUtf8(next)) << name;
}

// The "_rels" folder sits beside the source, and the file is the source's name plus ".rels"; the
// empty source gives the package's own "_rels/.rels".
TEST(PartName, RelationshipsPartSitsInTheSourceFolder) {
    EXPECT_EQ(relationshipsPartName(""), "_rels/.rels");
    EXPECT_EQ(relationshipsPartName("word/document.xml"), "word/_rels/document.xml.rels");
    EXPECT_EQ(relationshipsPartName("a.xml"), "_rels/a.xml.rels");
}

} // namespace
} // namespace wordproc
