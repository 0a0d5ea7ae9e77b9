#pragma once

// Parsing of package XML with the bounds hostile files need: no DTD, no entity expansion,
// limited nesting. Whitespace-only text is kept, so runs of spaces survive a round trip.

#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <memory>
#include <optional>
#include <pugixml.hpp>

namespace wordproc {

inline constexpr int maxXmlDepth = 512;
// Elements one part may hold: a few bytes each, they compress almost to nothing, and each
// costs a tree node. The largest real documents hold a few million.
inline constexpr qsizetype maxXmlElements = 8'000'000;

// What one part may hold, counted in one pass over its bytes before anything is built.
struct XmlPartBounds {
    qsizetype elements = maxXmlElements;
    // Elements named "p", whatever their prefix: a main part's paragraphs, of which each costs
    // far more than an element once read. Not counted when negative.
    qsizetype paragraphs = -1;
};

// Parses a part. Raises automation::Error naming `fileName` (and `partName`) when the XML is
// malformed, holds a DTD, nests deeper than maxXmlDepth or holds more than the bounds allow.
std::unique_ptr<pugi::xml_document> parseXmlPart(const QByteArray& bytes, const QString& fileName,
                                                 const QString& partName,
                                                 XmlPartBounds bounds = {});
// The checks parseXmlPart makes before parsing (no DTD, the bounds).
void checkXmlPartBounds(const QByteArray& bytes, const QString& fileName, const QString& partName,
                        XmlPartBounds bounds = {});

// Parses content (elements and text, as between a start tag and its end tag) as parseXmlPart
// would, into the children of `parent`; false when it is not well-formed on its own.
bool appendXmlContent(pugi::xml_node parent, QByteArrayView bytes);

// Parses XML this program wrote from parts parseXmlPart accepted, given in pieces, without
// checking it again. Raises automation::Error as parseXmlPart does when it is not well-formed.
std::unique_ptr<pugi::xml_document> parseWrittenXml(std::initializer_list<QByteArrayView> pieces,
                                                    const QString& fileName,
                                                    const QString& partName);

// Serialises a document as a part, UTF-8 with the XML declaration, without added
// indentation. `expectedSize` is room reserved up front, such as the size the part had when
// read: a buffer grown as it fills holds its old and new blocks at once for a moment.
QByteArray serializeXml(const pugi::xml_document& document, qsizetype expectedSize = 0);

// Appends the node as serializeXml writes it inside its document.
void appendSerializedXml(QByteArray& out, pugi::xml_node node);

// The first character XML 1.0 has no place for in XML as serializeXml writes it: a control
// character other than tab, line feed and carriage return (written as a character reference)
// or U+FFFE, U+FFFF; nullopt when there is none.
std::optional<char32_t> unwritableCharacter(const QByteArray& xml);

} // namespace wordproc
