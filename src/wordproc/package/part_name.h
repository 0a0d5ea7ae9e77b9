#pragma once

// Part names and relationship targets. Part names carry no leading "/"; the package's own
// relationships have the source "".

#include <QString>

namespace wordproc {

// "word/document.xml" -> "word/_rels/document.xml.rels"; "" -> "_rels/.rels".
QString relationshipsPartName(const QString& sourcePart);
bool isRelationshipsPart(const QString& name);
// "word/media/a.png" -> "word/media/"; "a.xml" -> "".
QString folderOf(const QString& name);
// Lower-case extension without the dot; empty when there is none.
QString extensionOf(const QString& name);
// A target resolved against the source's folder ("/x" from the root); empty when it climbs
// above the root or names nothing.
QString resolvePartName(const QString& sourcePart, const QString& target);
// The target that leads from `sourcePart` to `targetPart`, relative to the source's folder.
QString relativeTarget(const QString& sourcePart, const QString& targetPart);
// The next name in the series "image1.png" -> "image2.png", "styles.xml" -> "styles2.xml".
QString nextNameInSeries(const QString& name);

} // namespace wordproc
