#pragma once

// Accepting or rejecting every tracked change of a .docx body at the XML level, and an
// outline of what a body shows: each paragraph's text with the containers each piece of it
// lies in (hyperlinks, fields, content controls, insertions ...), so that a result that keeps
// the text but loses a container differs.

#include <QByteArray>
#include <QStringList>
#include <pugixml.hpp>
#include <string>

namespace wordproc::test {

// Deleted content goes, inserted and moved-in content stays unwrapped; a paragraph whose
// mark was deleted joins the next paragraph of its cell (or of the body) unless a table
// comes between.
void acceptAllChanges(pugi::xml_node body);
// Inserted and moved-in content goes, deleted content comes back as ordinary text, changed
// paragraph properties as they were.
void rejectAllChanges(pugi::xml_node body);

// One line per paragraph, in document order: the tables and block controls it lies in, then
// its text in pieces, each with the inline containers holding it (numbered in order of their
// first character, with their attributes). Field characters and codes show as <begin>,
// {code} ...; tabs, breaks and hyphen elements as the characters they stand for.
QStringList outline(pugi::xml_node body);

// An outline as one text, a line per paragraph.
std::string joinedOutline(const QStringList& outline);

// The body of the main part of a .docx file's bytes after `change`, outlined.
QStringList changedOutline(const QByteArray& documentXml, void (*change)(pugi::xml_node));

} // namespace wordproc::test
