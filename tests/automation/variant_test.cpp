/*
 * Tests automation::Variant conversions: Booleans from text, numbers, the empty value and null,
 * through a parameterised table; the text that Booleans and numbers give; narrowing to the 16-bit
 * Integer and the 32-bit Long, where a value out of range raises 6, text that is no number raises
 * 13 and null raises 94; and that a Variant keeps the type it was made with. errorNumberOf turns
 * each raised error into its number.
 */
#include "automation/variant.h"
#include "error_number.h"

#include <gtest/gtest.h>
#include <optional>

using automation::Variant;

namespace {

struct BoolCase {
    Variant value;
    std::optional<bool> expected; // nullopt: the conversion fails with the given error
    // Read only when expected is empty; it stays 0 for rows that convert.
    int error = 0;
};

class BooleanConversion : public testing::TestWithParam<BoolCase> {};

TEST_P(BooleanConversion, FollowsAutomationRules) {
    const BoolCase& c = GetParam();
    if (c.expected)
        EXPECT_EQ(c.value.toBool(), *c.expected) << c.value.toText().toStdString();
    else
        EXPECT_EQ(errorNumberOf([&] { c.value.toBool(); }), c.error);
}

// Numeric text converts by its value, so "-1" and " 2.5 " are true and "0" is false; the empty
// text and "maybe" raise 13, the empty Variant is false and null raises 94.
INSTANTIATE_TEST_SUITE_P(
    Table, BooleanConversion,
    testing::Values(BoolCase{Variant("True"), true}, BoolCase{Variant("False"), false},
                    BoolCase{Variant("true"), true}, BoolCase{Variant("1"), true},
                    BoolCase{Variant("-1"), true}, BoolCase{Variant("0"), false},
                    BoolCase{Variant(" 2.5 "), true}, BoolCase{Variant("maybe"), std::nullopt, 13},
                    BoolCase{Variant(""), std::nullopt, 13},
                    BoolCase{Variant(std::int16_t(0)), false},
                    BoolCase{Variant(std::int32_t(7)), true}, BoolCase{Variant(), false},
                    BoolCase{Variant::null(), std::nullopt, 94}));

TEST(VariantText, BooleansAndNumbersReadAsTheirAutomationText) {
    EXPECT_EQ(Variant(true).toText(), "True");
    EXPECT_EQ(Variant(false).toText(), "False");
    EXPECT_EQ(Variant(std::int16_t(-12)).toText(), "-12");
    EXPECT_EQ(Variant(std::int32_t(1)).toText(), "1");
    EXPECT_EQ(Variant(0.5).toText(), "0.5");
    EXPECT_EQ(Variant().toText(), "");
    // A Boolean read back from its text is the same Boolean.
    EXPECT_TRUE(Variant(Variant(true).toText()).toBool());
    EXPECT_FALSE(Variant(Variant(false).toText()).toBool());
}

TEST(VariantIntegers, NarrowingOutOfRangeOverflows) {
    EXPECT_EQ(Variant(std::int32_t(32767)).toInteger(), 32767);
    // 32768 is one past the 16-bit maximum of 32767, so narrowing it overflows.
    EXPECT_EQ(errorNumberOf([] { Variant(std::int32_t(32768)).toInteger(); }), 6);
    EXPECT_EQ(errorNumberOf([] { Variant(3e9).toLong(); }), 6);
    // 2147483648 is one past the 32-bit maximum, so the Long cannot even be made.
    EXPECT_EQ(errorNumberOf([] { Variant::longInteger(2147483648ll); }), 6);
    EXPECT_EQ(errorNumberOf([] { Variant::integer(-32769); }), 6);
    // True narrows to -1, the automation value of True.
    EXPECT_EQ(Variant(true).toInteger(), -1);
    EXPECT_EQ(Variant("12").toLong(), 12);
    EXPECT_EQ(errorNumberOf([] { Variant("twelve").toLong(); }), 13);
    // Half-way values round to even, as automation narrows them.
    EXPECT_EQ(Variant(2.5).toInteger(), 2);
    EXPECT_EQ(Variant(3.5).toInteger(), 4);
}

TEST(VariantTypes, KeepTheWidthTheyWereMadeWith) {
    EXPECT_EQ(Variant(std::int16_t(1)).type(), automation::VariantType::Integer);
    EXPECT_EQ(Variant(std::int32_t(1)).type(), automation::VariantType::Long);
    EXPECT_EQ(Variant::integer(12).type(), automation::VariantType::Integer);
    EXPECT_EQ(Variant(true).type(), automation::VariantType::Boolean);
    // Text is no object and raises 13, while the empty Variant reads as Nothing.
    EXPECT_EQ(errorNumberOf([] { Variant("x").toObject(); }), 13);
    EXPECT_TRUE(Variant().toObject().isNothing());
}

} // namespace
