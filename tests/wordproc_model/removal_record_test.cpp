// The record of removals: what it counts, and the document it puts back as tracked deletions,
// checked by accepting and rejecting those deletions in the XML.

#include "automation/error.h"
#include "docx_package.h"
#include "model_fixture.h"
#include "wordproc/package/package.h"

#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <pugixml.hpp>
#include <set>
#include <sstream>

using namespace wordproc;
using namespace wordproc::test;

namespace {

// ---------------------------------------------------------------- reading the XML

bool named(const pugi::xml_node& node, const char* local) {
    const char* name = node.name();
    const char* colon = std::strchr(name, ':');
    return std::strcmp(colon ? colon + 1 : name, local) == 0;
}

// Returns the first direct child with that local name, or an empty node when there is none;
// pugixml lookups on an empty node give empty nodes again, which lets markDeleted chain three
// lookups without checking each step.
pugi::xml_node child(const pugi::xml_node& node, const char* local) {
    for (pugi::xml_node c : node.children())
        if (named(c, local))
            return c;
    return {};
}

// Collects every element below root with that local name, in document order. The predicate always
// returns false, so find_node never stops early and walks the whole subtree. Because the list is
// built before callers change the tree, rejectAll and acceptAll can move or remove nodes while
// going through it.
std::vector<pugi::xml_node> all(pugi::xml_node root, const char* local) {
    std::vector<pugi::xml_node> found;
    root.find_node([&](const pugi::xml_node& n) {
        if (n.type() == pugi::node_element && named(n, local))
            found.push_back(n);
        return false;
    });
    return found;
}

// Starts at the parent and climbs to the root, so the node itself is never counted and a deletion
// any number of levels up still is.
bool insideDeletion(pugi::xml_node node) {
    for (pugi::xml_node n = node.parent(); n; n = n.parent())
        if (named(n, "del"))
            return true;
    return false;
}

// A paragraph's mark is deleted when its pPr holds an rPr that holds a del; if any of the three is
// missing, the chain ends in an empty node and the result is false.
bool markDeleted(pugi::xml_node paragraph) {
    return bool(child(child(child(paragraph, "pPr"), "rPr"), "del"));
}

// The story with CR as "|" and every tracked deletion as [-...-].
QString markedText(const Document& document) {
    // Builds the story text and, next to it, one deleted flag per character; text from both t and
    // delText counts, and each paragraph adds a "|" flagged by its mark's own deletion. Paragraphs
    // inside table cells are found too, because all searches the whole body.
    QString text;
    std::vector<bool> deleted;
    auto add = [&](const QString& s, bool gone) {
        text += s;
        deleted.insert(deleted.end(), s.size(), gone);
    };
    const pugi::xml_node body = child(document.mainXml().document_element(), "body");
    for (pugi::xml_node p : all(body, "p")) {
        for (pugi::xml_node run : all(p, "r"))
            for (pugi::xml_node c : run.children())
                if (named(c, "t") || named(c, "delText"))
                    add(QString::fromUtf8(c.text().get()), insideDeletion(run));
        add(QStringLiteral("|"), markDeleted(p));
    }
    QString marked;
    // Wraps each longest stretch of flagged characters in one pair of brackets. Example: text
    // "ab|c|" with flags 0,1,1,0,0 gives "a[-b|-]c|".
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (deleted[i] && (i == 0 || !deleted[i - 1]))
            marked += QStringLiteral("[-");
        marked += text[i];
        if (deleted[i] && (i + 1 == text.size() || !deleted[i + 1]))
            marked += QStringLiteral("-]");
    }
    return marked;
}

// Printed without indentation or line breaks, so equal XML always gives equal strings and can be
// compared as text.
std::string raw(const pugi::xml_node& node) {
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

// Each paragraph's properties and its runs' properties and text, equal neighbours joined, so
// a run split in two reads as one.
std::vector<std::string> signature(const pugi::xml_node& body, bool paragraphProperties = true) {
    // Text comes only from t and tab, so delText runs and runs without text are skipped and cannot
    // split the neighbours around them. previousRun starts with a character no properties print
    // as, so the first run always writes its braces. Example: plain runs "ab" and "c" give "
    // {}abc", the same as one plain run "abc".
    std::vector<std::string> paragraphs;
    for (pugi::xml_node p : all(body, "p")) {
        pugi::xml_node properties = child(p, "pPr");
        std::string line =
            paragraphProperties && properties && properties.first_child() ? raw(properties) : "";
        std::string previousRun = "\x01";
        for (pugi::xml_node run : all(p, "r")) {
            std::string text;
            for (pugi::xml_node c : run.children())
                text += named(c, "t") ? std::string(c.text().get()) : named(c, "tab") ? "\t" : "";
            if (text.empty())
                continue;
            const std::string runProperties = raw(child(run, "rPr"));
            if (runProperties != previousRun)
                line += " {" + runProperties + "}";
            previousRun = runProperties;
            line += text;
        }
        paragraphs.push_back(line);
    }
    return paragraphs;
}

void renameAll(pugi::xml_node root, const char* from, const char* to) {
    for (pugi::xml_node n : all(root, from))
        n.set_name(to);
}

// Takes the del out of the mark's properties, then drops the mark's rPr if nothing is left, so a
// rejected paragraph matches one whose mark was never deleted.
void dropEmptyMarkProperties(pugi::xml_node p) {
    pugi::xml_node properties = child(p, "pPr");
    pugi::xml_node markProperties = child(properties, "rPr");
    markProperties.remove_child(child(markProperties, "del"));
    if (markProperties && !markProperties.first_child())
        properties.remove_child(markProperties);
}

// Rejecting every change: the deleted content stays.
void rejectAll(pugi::xml_node body) {
    // A del inside an rPr is a deleted paragraph mark, not content; those are handled by
    // dropEmptyMarkProperties below.
    for (pugi::xml_node deletion : all(body, "del")) {
        if (named(deletion.parent(), "rPr"))
            continue;
        // The next sibling is saved before the move, because moving c out of the deletion would
        // change what follows it. The children keep their order in front of the deletion, which is
        // then removed.
        for (pugi::xml_node c = deletion.first_child(); c;) {
            const pugi::xml_node next = c.next_sibling();
            deletion.parent().insert_move_before(c, deletion);
            c = next;
        }
        deletion.parent().remove_child(deletion);
    }
    // Renamed so that signature, which reads only t, sees the restored text.
    renameAll(body, "delText", "w:t");
    for (pugi::xml_node p : all(body, "p"))
        dropEmptyMarkProperties(p);
}

// Accepting every change: deleted content goes, a deleted mark joins its paragraph's content
// to the next one, which keeps its own properties.
void acceptAll(pugi::xml_node body) {
    // Content deletions go first. Deleted marks are handled next, so their paragraphs hold only
    // the content that is kept.
    for (pugi::xml_node deletion : all(body, "del"))
        if (!named(deletion.parent(), "rPr"))
            deletion.parent().remove_child(deletion);
    // Consecutive deleted marks chain: the first paragraph's content moves into the second, and
    // when the second's turn comes it carries both on into the third, since the list of paragraphs
    // was taken in document order before any move.
    for (pugi::xml_node p : all(body, "p")) {
        if (!markDeleted(p))
            continue;
        pugi::xml_node next = p.next_sibling();
        // Skips any sibling that is not a paragraph, such as a table, and finds the next paragraph
        // at the same level.
        while (next && !named(next, "p"))
            next = next.next_sibling();
        // Walks backward from the last child and puts each one just after the next paragraph's pPr
        // (or first, when it has none), so the moved content keeps its order. The removed
        // paragraph's own pPr is left behind and goes with it.
        for (pugi::xml_node c = p.last_child(); c && next;) {
            const pugi::xml_node previous = c.previous_sibling();
            if (!named(c, "pPr")) {
                pugi::xml_node nextProperties = child(next, "pPr");
                nextProperties ? next.insert_move_after(c, nextProperties) : next.prepend_move(c);
            }
            c = previous;
        }
        p.parent().remove_child(p);
    }
}

// Works on a copy of the main XML, so the document passed in is never changed; the reject or
// accept step is applied and the resulting signature returned.
std::vector<std::string> changed(const Document& tracked,
                                 const std::function<void(pugi::xml_node)>& change,
                                 bool paragraphProperties = true) {
    pugi::xml_document copy;
    copy.reset(tracked.mainXml());
    const pugi::xml_node body = child(copy.document_element(), "body");
    change(body);
    return signature(body, paragraphProperties);
}

std::vector<std::string> signatureOf(const Document& document, bool paragraphProperties = true) {
    return signature(child(document.mainXml().document_element(), "body"), paragraphProperties);
}

// ---------------------------------------------------------------- cases

struct Step {
    int paragraph = -1; // erase this paragraph (index at the time), or
    Span span{};        // this span, or
    const char* word{}; // remove later whole-word occurrences of this word after `span.start`
};

// One tracked-save case: the body, the removals made in order, the expected markedText of the
// tracked save, and the counts compared member by member with removalCounts.
struct RecordCase {
    const char* name;
    const char* body;
    std::vector<Step> steps;
    const char* marked;
    RemovalCounts counts;
    // Accepting gives the plain result's runs but not its paragraph properties: a join keeps
    // the first paragraph's properties where accepting keeps the second's, and a section
    // break goes with its deleted paragraph mark.
    bool acceptedPropertiesDiffer = false;
};

const char* const bold = "<w:rPr><w:b/></w:rPr>";

// One paragraph with one run per text; xml:space="preserve" keeps spaces at the ends of the text.
QString paragraphs(std::initializer_list<const char*> texts) {
    QString body;
    for (const char* text : texts)
        body += QStringLiteral(R"(<w:p><w:r><w:t xml:space="preserve">%1</w:t></w:r></w:p>)")
                    .arg(QLatin1String(text));
    return body;
}

std::vector<RecordCase> recordCases() {
    const QString cell =
        QStringLiteral(R"(<w:tc><w:tcPr><w:tcW w:w="2000" w:type="dxa"/></w:tcPr>%1</w:tc>)");
    // RecordCase stores raw char pointers, so each body's UTF-8 bytes are kept in a
    // function-static list that lives as long as the returned cases.
    static std::vector<QByteArray> bodies;
    auto keep = [](const QString& body) {
        bodies.push_back(body.toUtf8());
        return bodies.back().constData();
    };
    // When the story's last paragraph is removed, its text and the mark before it are shown as
    // deleted and the final mark stays, as in "[-|two-]|".
    return {
        {"DuplicateParagraphsIncludingTheLast",
         keep(paragraphs({"one", "two", "one", "three", "two"})),
         {{2}, {3}},
         "one|two|[-one|-]three[-|two-]|",
         {2, 0, 2}},
        {"NeighboursRemovedOneAfterTheOther",
         keep(paragraphs({"a", "b", "b", "b", "c"})),
         {{2}, {2}},
         "a|b|[-b|b|-]c|",
         {2, 0, 2}},
        {"FirstParagraph", keep(paragraphs({"x", "y"})), {{0}}, "[-x|-]y|", {1, 0, 1}},
        {"WordsFromFormattedRuns",
         keep(QStringLiteral(R"(<w:p><w:r><w:t xml:space="preserve">the cat and </w:t></w:r>)"
                             R"(<w:r>%1<w:t xml:space="preserve">the cat</w:t></w:r></w:p>)")
                  .arg(QLatin1String(bold))),
         {{-1, {4, 4}, "the"}, {-1, {8, 8}, "cat"}},
         "the cat and [-the-] [-cat-]|",
         {0, 2}},
        {"WordsInTwoParagraphs",
         keep(paragraphs({"red fox red", "red hen"})),
         {{-1, {4, 4}, "red"}},
         "red fox [-red-]|[-red-] hen|",
         {0, 2}},
        {"InTableCells",
         keep(QStringLiteral("<w:tbl><w:tr>") + cell.arg(paragraphs({"a", "b"})) +
              cell.arg(paragraphs({"c"})) + QStringLiteral("</w:tr></w:tbl>") + paragraphs({"d"})),
         {{0}, {1}},
         "[-a|-]b|[-c-]|d|",
         {2, 0, 2}},
        {"AcrossARemovedSectionBreak",
         keep(paragraphs({"a"}) +
              QStringLiteral(R"(<w:p><w:pPr><w:sectPr><w:pgSz w:w="11906" w:h="16838"/></w:sectPr>)"
                             R"(</w:pPr><w:r><w:t>b</w:t></w:r></w:p>)") +
              paragraphs({"c", "b"})),
         {{1}, {2}},
         "a|[-b|-]c[-|b-]|",
         {2, 0, 2},
         true},
        {"AfterATable",
         keep(QStringLiteral("<w:tbl><w:tr>") + cell.arg(paragraphs({"t"})) +
              QStringLiteral("</w:tr></w:tbl>") + paragraphs({"x"}) +
              QStringLiteral("<w:tbl><w:tr>") + cell.arg(paragraphs({"u"})) +
              QStringLiteral("</w:tr></w:tbl>") + paragraphs({"end"})),
         {{1}},
         "t|[-x|-]u|end|",
         {1, 0, 1}},
        // The last paragraph's removal deletes the mark before it, which another author had
        // already deleted: that deletion stands for both.
        {"LastParagraphAfterAMarkDeletedByAnotherAuthor",
         keep(paragraphs({"x"}) +
              QStringLiteral(R"(<w:p><w:pPr><w:rPr><w:del w:id="4" w:author="Else" )"
                             R"(w:date="2020-01-01T00:00:00Z"/></w:rPr></w:pPr>)"
                             R"(<w:r><w:t>y</w:t></w:r></w:p>)") +
              paragraphs({"x"})),
         {{2}},
         "x|y[-|x-]|",
         {1, 0, 1},
         true},
        {"SpanJoiningParagraphs",
         keep(paragraphs({"one", "two", "three"})),
         {{-1, {2, 6}}},
         "on[-e|tw-]o|three|",
         {0, 2},
         true},
    };
}

class RemovalRecordTest : public testing::TestWithParam<RecordCase> {};

// A word step replaces every whole-word match from span.start to the end of the story with
// nothing. Example: in "the cat and the cat" with start 4, only the second "the" goes.
void apply(Document& document, const Step& step) {
    if (step.paragraph >= 0)
        document.erase(document.paragraph(step.paragraph));
    else if (step.word)
        document.replaceAll({step.span.start, document.storyLength()}, QString::fromUtf8(step.word),
                            {}, {.matchWholeWord = true});
    else
        document.erase(step.span);
}

TEST_P(RemovalRecordTest, CountsAndPutsBackEveryRemovalAsATrackedDeletion) {
    const RecordCase& c = GetParam();
    const auto document = documentFromBody(QString::fromUtf8(c.body));
    // The source is taken through the same reject step that is applied to the tracked save, so
    // both are read the same way before they are compared.
    const std::vector<std::string> source = changed(*document, rejectAll);
    EXPECT_FALSE(document->hasRemovals());
    for (const Step& step : c.steps)
        apply(*document, step);

    EXPECT_TRUE(document->hasRemovals());
    EXPECT_EQ(document->removalCounts().paragraphs, c.counts.paragraphs);
    EXPECT_EQ(document->removalCounts().words, c.counts.words);
    // wordsInParagraphs is compared only as removalCounts(true) gives it.
    EXPECT_EQ(document->removalCounts(true).wordsInParagraphs, c.counts.wordsInParagraphs);

    const auto tracked = document->withRemovalsTracked(QStringLiteral("Vandrel"));
    EXPECT_EQ(markedText(*tracked), QString::fromUtf8(c.marked));
    // No mark's properties may hold two deletions, even where another author had already deleted
    // that mark.
    for (const pugi::xml_node& markProperties : all(tracked->mainXml().document_element(), "rPr"))
        EXPECT_LE(all(markProperties, "del").size(), 1u) << raw(markProperties);
    EXPECT_EQ(changed(*tracked, rejectAll), source);
    const bool properties = !c.acceptedPropertiesDiffer;
    EXPECT_EQ(changed(*tracked, acceptAll, properties), signatureOf(*document, properties));
}

INSTANTIATE_TEST_SUITE_P(Cases, RemovalRecordTest, testing::ValuesIn(recordCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RemovalRecord, RevisionsCarryAuthorDateAndDistinctIds) {
    // The bookmark's id 7 sits in the same body as the new deletions, so the ids given to them can
    // be checked against it.
    const auto document = documentFromBody(
        paragraphs({"a", "b", "a"}) +
        QStringLiteral(R"(<w:p><w:bookmarkStart w:id="7" w:name="m"/><w:r><w:t>b</w:t></w:r>)"
                       R"(<w:bookmarkEnd w:id="7"/></w:p>)"));
    document->erase(document->paragraph(2));
    document->erase(document->paragraph(2));
    const auto tracked = document->withRemovalsTracked(QStringLiteral("Vandrel"));
    const auto deletions = all(tracked->mainXml().document_element(), "del");
    ASSERT_EQ(deletions.size(), 4u); // two runs and two paragraph marks
    std::set<int> ids;
    for (const pugi::xml_node& deletion : deletions) {
        EXPECT_STREQ(deletion.attribute("w:author").value(), "Vandrel");
        // The date must equal removalTime in UTC with its milliseconds cut off, so w:date is
        // expected to carry whole seconds.
        EXPECT_EQ(QDateTime::fromString(QString::fromUtf8(deletion.attribute("w:date").value()),
                                        Qt::ISODate),
                  document->removalTime().toUTC().addMSecs(-document->removalTime().time().msec()));
        ids.insert(deletion.attribute("w:id").as_int());
    }
    EXPECT_EQ(ids.size(), 4u);
    EXPECT_FALSE(ids.count(7)); // not the bookmark's id
}

struct IdCase {
    const char* name;
    std::vector<const char*> bodyIds;   // each given to a tracked insertion in the body
    std::vector<const char*> headerIds; // ... and in a header
};

class RevisionIdTest : public testing::TestWithParam<IdCase> {};

// Each id goes to another author's tracked insertion in a paragraph of its own, so that id is
// already in use in the part that holds it.
QString insertionsWithIds(const std::vector<const char*>& ids) {
    QString xml;
    for (const char* id : ids)
        xml += QStringLiteral(R"(<w:p><w:ins w:id="%1" w:author="Else"><w:r><w:t>i</w:t></w:r>)"
                              R"(</w:ins></w:p>)")
                   .arg(QLatin1String(id));
    return xml;
}

TEST_P(RevisionIdTest, NewIdsAreFreeAndInRange) {
    const IdCase& c = GetParam();
    Package package =
        docxPackage({.body = paragraphs({"a", "b", "a"}) + insertionsWithIds(c.bodyIds)});
    // A header part is added and linked from the main part, so ids used in the header count as
    // taken too.
    if (!c.headerIds.empty()) {
        const QString main = package.mainPartName();
        package.setPart(
            QStringLiteral("word/header1.xml"),
            (R"(<w:hdr xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)" +
             insertionsWithIds(c.headerIds) + "</w:hdr>")
                .toUtf8(),
            QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml."
                           "header+xml"));
        package.addRelationship(main,
                                QStringLiteral("http://schemas.openxmlformats.org/officeDocument/"
                                               "2006/relationships/header"),
                                QStringLiteral("header1.xml"));
    }
    const auto document = Document::fromPackage(package, QStringLiteral("ids.docx"));
    // Removing paragraph 2 and then paragraph 0 gives two deleted runs and two deleted marks,
    // which the four fresh ids checked below must match.
    document->erase(document->paragraph(2));
    document->erase(document->paragraph(0));
    std::set<long long> taken;
    // Taken ids are read as long long, so values outside int, such as 99999999999 and -5, are kept
    // as written and do not wrap.
    for (const auto* ids : {&c.bodyIds, &c.headerIds})
        for (const char* id : *ids)
            taken.insert(std::strtoll(id, nullptr, 10));
    std::set<long long> fresh;
    const auto tracked = document->withRemovalsTracked(QStringLiteral("Vandrel"));
    // Each new id must be between 0 and the largest int, must not be in use in the body or the
    // header, and must differ from the others.
    for (const pugi::xml_node& node : all(tracked->mainXml(), "del")) {
        const long long id = std::strtoll(node.attribute("w:id").value(), nullptr, 10);
        EXPECT_GE(id, 0);
        EXPECT_LE(id, std::numeric_limits<int>::max());
        EXPECT_FALSE(taken.count(id)) << id;
        EXPECT_TRUE(fresh.insert(id).second) << id;
    }
    EXPECT_EQ(fresh.size(), 4u);
}

// HighestPossible takes the largest int, so a new id cannot be one above the highest taken; the
// other cases take both ends of the range, put ids outside the range, or take ids in a header.
INSTANTIATE_TEST_SUITE_P(
    Cases, RevisionIdTest,
    testing::ValuesIn(std::vector<IdCase>{
        {"HighestPossible", {"2147483647"}, {}},
        {"LowestAndHighestTaken", {"0", "1", "2", "3", "2147483646", "2147483647"}, {}},
        {"PastTheRangeAndNegative", {"99999999999", "-5"}, {}},
        {"InAHeader", {"7"}, {"8", "9"}},
    }),
    [](const auto& info) { return std::string(info.param.name); });

// Erasing one of the two spaces counts as a removal but as no word, and it is still put back as a
// deletion of that space.
TEST(RemovalRecord, BlanksAloneAreARemovalButNoWord) {
    const auto document = documentOfParagraphs({"a  b"});
    document->erase({1, 2});
    EXPECT_TRUE(document->hasRemovals());
    EXPECT_EQ(document->removalCounts().words, 0);
    EXPECT_EQ(markedText(*document->withRemovalsTracked(QStringLiteral("V"))),
              QStringLiteral("a[- -] b|"));
}

// After a whole formatted copy the copy has no record and no valid removalTime; a later erase
// starts a record of its own that counts only that paragraph.
TEST(RemovalRecord, StartsAfreshWithAWholeFormattedCopy) {
    const auto source = documentOfParagraphs({"a", "a"});
    const auto copy = Document::createBlank();
    copy->replaceWithFormattedCopy(copy->content(), *source, source->content());
    EXPECT_FALSE(copy->hasRemovals());
    EXPECT_FALSE(copy->removalTime().isValid());
    copy->erase(copy->paragraph(1));
    EXPECT_EQ(copy->removalCounts().paragraphs, 1);
    EXPECT_EQ(markedText(*copy->withRemovalsTracked(QStringLiteral("V"))),
              QStringLiteral("a[-|a-]|"));
}

// Replacing the later "cat" with "cow" inserts text as well as removing it; making the tracked
// save is expected to throw automation::Error.
TEST(RemovalRecord, TextInsertedAfterRemovalsCannotBePutBack) {
    const auto document = documentOfParagraphs({"cat dog cat"});
    document->replaceAll({4, document->storyLength()}, QStringLiteral("cat"),
                         QStringLiteral("cow"));
    EXPECT_THROW(document->withRemovalsTracked(QStringLiteral("V")), automation::Error);
}

TEST(RemovalRecord, TrackedSaveReopensWithTheSameRevisions) {
    const auto document = documentOfParagraphs({"a", "b", "a"});
    document->erase(document->paragraph(2));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tracked.docx"));
    // Saving with removals tracked is expected to mark the document as saved; reopening the file
    // reads the deletions back from the XML.
    document->saveWithRemovalsTracked(path, QStringLiteral("Vandrel"));
    EXPECT_TRUE(document->isSaved());
    const auto reopened = Document::open(path);
    EXPECT_EQ(markedText(*reopened), QStringLiteral("a|b[-|a-]|"));
    // Deleted text is not part of the text: the story is the plain result's.
    EXPECT_EQ(visibleText(*reopened), QStringLiteral("a|b||"));
}

} // namespace
