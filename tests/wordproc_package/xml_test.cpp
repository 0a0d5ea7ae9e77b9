/*
 * Checks that parseXmlPart refuses document type declarations, malformed input, and nesting or
 * element and paragraph counts beyond their limits. Each refusal goes through expectFileError,
 * which checks for the file name and a reason. It also checks that serializeXml writes one
 * declaration, keeps comments and processing instructions, and reproduces its own output. nested
 * builds trees on both sides of maxXmlDepth.
 */
#include "test_support.h"
#include "xml.h"

namespace wordproc {
namespace {

using test::expectFileError;

// Writes depth opening tags, then depth closing tags, at seven bytes per level. So nested(100000)
// is 700000 bytes of input.
QByteArray nested(int depth) {
    return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
}

TEST(ParseXmlPart, RefusesHostileOrBrokenXmlNamingFileAndPart) {
    // Each pair holds input bytes and a fragment the error must contain. Empty input and bare text
    // both count as not well-formed. Nesting one level past the limit fails the same way as
    // nesting far past it.
    const std::pair<QByteArray, const char*> cases[] = {
        {R"(<?xml version="1.0"?><!DOCTYPE lolz [<!ENTITY lol "lol">)"
         R"(<!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">]>)"
         R"(<lolz>&lol2;</lolz>)",
         "document type declaration"},
        {R"(<!DOCTYPE r SYSTEM "file:///etc/passwd"><r/>)", "document type declaration"},
        {"<a><b></a>", "not well-formed"},
        {"", "not well-formed"},
        {"just text", "not well-formed"},
        {nested(maxXmlDepth + 1), "levels deep"},
        {nested(100000), "levels deep"},
    };
    for (const auto& [bytes, reason] : cases) {
        const QByteArray& xml = bytes; // a lambda may not capture a structured binding in Clang
        expectFileError([&] { parseXmlPart(xml, "/tmp/report.docx", "word/document.xml"); },
                        "report.docx", QString::fromUtf8(reason));
    }
}

TEST(ParseXmlPart, RefusesADoctypeInUtf16) {
    const QString text = QStringLiteral("<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>");
    // A UTF-16 byte order mark comes ahead of the string's raw code units, which interleave zero
    // bytes with the ASCII text. The declaration must still be found and refused.
    QByteArray utf16("\xFF\xFE", 2);
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    expectFileError([&] { parseXmlPart(utf16, "a.docx", "p.xml"); }, "a.docx",
                    "document type declaration");
}

TEST(ParseXmlPart, AcceptsNestingUpToTheLimit) {
    EXPECT_NO_THROW(parseXmlPart(nested(maxXmlDepth), "a.docx", "p.xml"));
}

// Elements are counted before the tree is built; closing tags do not count.
TEST(ParseXmlPart, RefusesMoreElementsThanTheLimitBeforeBuildingThem) {
    // One body plus three repeats of p, p and r gives 1 + 3 × 3 = 10 elements. A limit of 10
    // passes and 9 fails.
    const QByteArray paragraphs = "<body>" + QByteArray("<p/><p><r/></p>").repeated(3) + "</body>";
    EXPECT_NO_THROW(parseXmlPart(paragraphs, "a.docx", "p.xml", {.elements = 10}));
    expectFileError(
        [&] { parseXmlPart(paragraphs, "/tmp/small.docx", "word/document.xml", {.elements = 9}); },
        "small.docx", "more than 9 elements");
}

// Paragraphs, whatever their prefix, are counted in the same pass when a bound is given.
TEST(ParseXmlPart, RefusesMoreParagraphsThanTheBoundBeforeBuildingThem) {
    // The paragraphs are w:p twice, x:p with a newline before its slash, and a bare p, which makes
    // four. w:pPr and w:pict do not count. The trailing <broken makes the whole input malformed.
    const QByteArray body = "<w:body><w:p/><w:p><w:pPr/><w:r><w:t>p</w:t></w:r></w:p>"
                            "<x:p\n/><p>\t</p><w:pict/></w:body><broken";
    // A bound of 4 is never exceeded, so parsing reaches the broken tail.
    expectFileError([&] { parseXmlPart(body, "a.docx", "p.xml", {.paragraphs = 4}); }, "a.docx",
                    "not well-formed");
    // A bound of 3 trips on the fourth paragraph before the malformed tail is read.
    expectFileError([&] { parseXmlPart(body, "/tmp/long.docx", "p.xml", {.paragraphs = 3}); },
                    "long.docx", "more than 3 paragraphs");
    // chopped(7) drops the seven characters of "<broken", leaving well-formed input with exactly
    // four paragraphs.
    EXPECT_NO_THROW(parseXmlPart(body.chopped(7), "a.docx", "p.xml", {.paragraphs = 4}));
}

TEST(ParseXmlPart, NamesThePartInTheError) {
    expectFileError([] { parseXmlPart("<a>", "x.docx", "word/styles.xml"); }, "x.docx",
                    "\"word/styles.xml\"");
}

TEST(ParseXmlPart, KeepsWhitespaceOnlyText) {
    const auto document =
        parseXmlPart(R"(<w:t xmlns:w="urn:w" xml:space="preserve">   </w:t>)", "a.docx", "p.xml");
    // The three spaces survive as the element's text.
    EXPECT_STREQ(document->document_element().text().get(), "   ");
}

TEST(SerializeXml, WritesTheDeclarationOnceAndAddsNoIndentation) {
    const QByteArray source = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<r a=\"1\"><s> x </s><t/>\n<u>é</u></r>";
    const QByteArray out = serializeXml(*parseXmlPart(source, "a.docx", "p.xml"));
    // The source's declaration is replaced by one with standalone="yes" that ends in CR LF. The
    // spaces inside s and the newline before u pass through unchanged.
    EXPECT_EQ(out, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                   "<r a=\"1\"><s> x </s><t/>\n<u>é</u></r>");
}

TEST(SerializeXml, KeepsCommentsAndProcessingInstructions) {
    const QByteArray xml =
        serializeXml(*parseXmlPart(R"(<r><!-- kept note --><?app hint?><t>x</t></r>)", "a", "p"));
    EXPECT_TRUE(xml.contains("<!-- kept note -->")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<?app hint?>")) << xml.toStdString();
}

TEST(SerializeXml, RoundTripsItsOwnOutput) {
    const QByteArray once = serializeXml(*parseXmlPart(
        R"(<r xmlns:w="urn:w"><w:t xml:space="preserve"> a &amp; b &lt; </w:t></r>)", "a", "p"));
    // A second round gives identical bytes, so &amp; and &lt; are escaped the same way each time.
    EXPECT_EQ(serializeXml(*parseXmlPart(once, "a", "p")), once);
}

} // namespace
} // namespace wordproc
