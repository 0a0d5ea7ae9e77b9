// Removals put back as tracked changes where containers and tables make it hard: accepting
// every change must give the plain result and rejecting them the source, text and containers
// alike (accepted and rejected at the XML level here; office_suite_tracked_test.cpp has
// another office suite do it).

#include "model_fixture.h"
#include "tracked_changes.h"
#include "tracked_fixtures.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <sstream>

using namespace wordproc;
using namespace wordproc::test;

namespace {

class TrackedFixtureTest : public testing::TestWithParam<TrackedFixture> {};

TEST_P(TrackedFixtureTest, AcceptingGivesThePlainResultAndRejectingTheSource) {
    const auto document = documentFromBody(GetParam().body);
    const QByteArray source = mainPartXml(*document);
    removeAsTheFixtureSays(*document, GetParam());
    const QByteArray tracked =
        mainPartXml(*document->withRemovalsTracked(QStringLiteral("Vandrel")));
    EXPECT_EQ(joinedOutline(changedOutline(tracked, rejectAllChanges)),
              joinedOutline(changedOutline(source, rejectAllChanges)))
        << tracked.toStdString();
    EXPECT_EQ(joinedOutline(changedOutline(tracked, acceptAllChanges)),
              joinedOutline(changedOutline(mainPartXml(*document), acceptAllChanges)))
        << tracked.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Fixtures, TrackedFixtureTest, testing::ValuesIn(trackedFixtures()),
                         [](const auto& info) { return std::string(info.param.name); });

std::string rawProperties(const pugi::xml_node& body, int paragraph) {
    pugi::xml_node p = body.child("w:p");
    for (int n = 0; n < paragraph; ++n)
        p = p.next_sibling("w:p");
    std::ostringstream out;
    p.child("w:pPr").print(out, "", pugi::format_raw);
    return out.str();
}

// The mark before the table stays, so that the other office suite can accept; the text that
// ends up before the table keeps its own paragraph's properties.
TEST(TrackedFixtures, ParagraphBeforeATableLeavesTheTextBeforeTheTableItsProperties) {
    const TrackedFixture fixture = trackedFixtures().back();
    ASSERT_STREQ(fixture.name, "ParagraphBeforeATable");
    const auto document = documentFromBody(fixture.body);
    removeAsTheFixtureSays(*document, fixture);
    const QByteArray tracked =
        mainPartXml(*document->withRemovalsTracked(QStringLiteral("Vandrel")));
    struct Outcome {
        void (*change)(pugi::xml_node);
        const char* properties; // of the paragraph just before the table
    };
    for (const Outcome& outcome :
         {Outcome{acceptAllChanges, R"(<w:pPr><w:jc w:val="center"/></w:pPr>)"},
          Outcome{rejectAllChanges, R"(<w:pPr><w:ind w:left="720"/></w:pPr>)"}}) {
        pugi::xml_document xml;
        xml.load_buffer(tracked.constData(), tracked.size());
        const pugi::xml_node body = xml.document_element().child("w:body");
        outcome.change(body);
        const bool rejected = outcome.change == rejectAllChanges;
        EXPECT_EQ(joinedOutline(outline(body)), rejected ? ":[]x\n:[]y\n:[]x\ntbl/tr/tc/:[]c\n:[]z"
                                                         : ":[]x\n:[]y\ntbl/tr/tc/:[]c\n:[]z")
            << tracked.toStdString();
        EXPECT_EQ(rawProperties(body, rejected ? 2 : 1), outcome.properties)
            << tracked.toStdString();
    }
}

} // namespace
