/*
 * Tests ClassRegistry, which maps a program name and a class identifier to a factory. create and
 * createByClassId run the factory on every call, and a name with nothing registered raises 429.
 * registerActive and revokeActive keep a list per name, and activeObject returns the first entry
 * not yet revoked. Named answers only its default member, with its name.
 */
#include "automation/dispatch.h"
#include "automation/error.h"
#include "automation/registry.h"
#include "error_number.h"

#include <gtest/gtest.h>

using namespace automation;

namespace {

class Named : public Dispatch {
public:
    explicit Named(QString name) : name_(std::move(name)) {}
    Variant invoke(const QString& m, CallKind, const Arguments&) override {
        if (m.isEmpty())
            return Variant(name_);
        throw memberNotSupported();
    }

private:
    QString name_;
};

class Registry : public testing::Test {
protected:
    void SetUp() override {
        // The factory captures the fixture to count its calls in created, which shows whether a
        // lookup made a new object.
        registry.registerClass("Sample.Application", "{1234}", [this] {
            ++created;
            return Object(std::make_shared<Named>("Sample"));
        });
    }
    ClassRegistry registry;
    int created = 0;
};

TEST_F(Registry, CreatesByNameOrClassIdentifierEachTimeANewObject) {
    Object a = registry.create("sample.application");
    Object b = registry.createByClassId("{1234}");
    EXPECT_FALSE(a.isNothing());
    // Two lookups, one by each key, give two different objects and two factory calls.
    EXPECT_FALSE(a == b);
    EXPECT_EQ(created, 2);
    EXPECT_EQ(errorNumberOf([&] { registry.create("Other.Application"); }), 429);
    EXPECT_EQ(errorNumberOf([&] { registry.createByClassId("{9999}"); }), 429);
}

TEST_F(Registry, ActiveObjectIsTheFirstStillRunning) {
    EXPECT_EQ(errorNumberOf([&] { registry.activeObject("Sample.Application"); }), 429);
    Object first = registry.create("Sample.Application");
    Object second = registry.create("Sample.Application");
    registry.registerActive("Sample.Application", first);
    registry.registerActive("Sample.Application", second);
    EXPECT_TRUE(registry.activeObject("Sample.Application") == first);
    // After the first is revoked, the next one registered becomes the active object; once both are
    // gone it is 429 again.
    registry.revokeActive(first);
    EXPECT_TRUE(registry.activeObject("Sample.Application") == second);
    registry.revokeActive(second);
    EXPECT_EQ(errorNumberOf([&] { registry.activeObject("Sample.Application"); }), 429);
}

TEST_F(Registry, EmptyRegistryCreatesNothing) {
    // clear drops the registered class too, so the name SetUp registered is unknown again.
    registry.clear();
    EXPECT_EQ(errorNumberOf([&] { registry.create("Sample.Application"); }), 429);
}

} // namespace
