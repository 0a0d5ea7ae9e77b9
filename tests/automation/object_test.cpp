/*
 * Tests the automation call layer through Sample, a Dispatch whose members come from one static
 * MemberMap of named readable and writable lambdas. Object wraps a shared Dispatch, and get, put,
 * call, callNamed and defaultValue each reach invoke with a member name, a call kind and the
 * arguments, where the map picks the entry. Member and named-argument names match in any case, and
 * the empty name is the default member. Failures throw automation::Error: 91 on an empty Object,
 * 438 for an unknown member or a read-only one written, 449 for Item read without its argument, 13
 * for a value of the wrong type.
 */
#include "automation/dispatch.h"
#include "automation/error.h"
#include "error_number.h"

#include <gtest/gtest.h>

using namespace automation;

namespace {

// An object with a name, a writable flag, an indexed item and a method with named arguments.
class Sample : public Dispatch {
public:
    // Every call kind goes through the one shared map, which chooses the readable or the writable
    // entry by the kind passed in.
    Variant invoke(const QString& m, CallKind k, const Arguments& a) override {
        return members().invoke(*this, m, k, a);
    }
    bool visible = false;

private:
    static const MemberMap<Sample>& members() {
        // The immediately invoked lambda fills the map once, on the first call; C++ initialises a
        // function-local static only once, even across threads.
        static const auto map = [] {
            MemberMap<Sample> m;
            m.readable("Name", [](Sample&, const Arguments&) { return Variant("Sample"); })
                .readable("", [](Sample&, const Arguments&) { return Variant("Sample default"); })
                .readable("Visible", [](Sample& s, const Arguments&) { return Variant(s.visible); })
                .writable("Visible",
                          [](Sample& s, const Arguments& a) { s.visible = a.at(0).toBool(); })
                .readable("Item", [](Sample&,
                                     const Arguments& a) { return Variant(a.at(0).toLong() * 10); })
                .readable("Execute", [](Sample&, const Arguments& a) {
                    // find gives null for a named argument that was not passed, and "-" then
                    // stands in its place; FindText "a" with ReplaceWith "" gives "a/".
                    const Variant* find = a.find("FindText");
                    const Variant* with = a.find("ReplaceWith");
                    return Variant((find ? find->toText() : "-") + "/" +
                                   (with ? with->toText() : "-"));
                });
            return m;
        }();
        return map;
    }
};

TEST(ObjectCalls, MembersAnswerByNameInAnyCase) {
    Object o(std::make_shared<Sample>());
    EXPECT_EQ(o.get("name").toText(), "Sample");
    EXPECT_EQ(o.get("NAME").toText(), "Sample");
    o.put("visible", true);
    EXPECT_TRUE(o.get("Visible").toBool());
    // The 16-bit argument 3 reaches Item through toLong and comes back as 30.
    EXPECT_EQ(o.call("item", {Variant(std::int16_t(3))}).toLong(), 30);
    EXPECT_EQ(o.defaultValue().toText(), "Sample default");
    EXPECT_EQ(o.callNamed("execute", {{"findtext", "a"}, {"ReplaceWith", ""}}).toText(), "a/");
}

TEST(ObjectCalls, FailuresCarryTheAutomationNumbers) {
    Object o(std::make_shared<Sample>());
    Object nothing;
    EXPECT_EQ(errorNumberOf([&] { nothing.get("Name"); }), 91);
    EXPECT_EQ(errorNumberOf([&] { nothing.put("Visible", true); }), 91);
    EXPECT_EQ(errorNumberOf([&] { o.get("Colour"); }), 438);
    EXPECT_EQ(errorNumberOf([&] { o.put("Name", "x"); }), 438);
    EXPECT_EQ(errorNumberOf([&] { o.get("Item"); }), 449);
    EXPECT_EQ(errorNumberOf([&] { o.put("Visible", "maybe"); }), 13);
}

TEST(ObjectCalls, AnObjectConvertsThroughItsDefaultMember) {
    Variant v(Object(std::make_shared<Sample>()));
    EXPECT_EQ(v.toText(), "Sample default");
    EXPECT_EQ(errorNumberOf([&] { v.toBool(); }), 13);
}

} // namespace
