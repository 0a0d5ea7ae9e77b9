#pragma once

#include "object.h"

#include <QString>
#include <cstdint>
#include <variant>

namespace automation {

enum class VariantType { Empty, Null, Boolean, Integer, Long, Double, String, Object };

// A value passed to or returned by a late-bound call. Conversions follow the classic
// automation rules: a failed conversion raises 13 "Type mismatch", an integer out of range
// raises 6 "Overflow".
class Variant {
public:
    Variant() = default;                   // Empty
    Variant(bool value) : value_(value) {} // Boolean (True = -1)
    Variant(std::int16_t value) : value_(value) {}
    Variant(std::int32_t value) : value_(value) {}
    Variant(double value) : value_(value) {}
    Variant(const QString& text) : value_(text) {}
    Variant(const char16_t* text) : value_(QString::fromUtf16(text)) {}
    Variant(const char* text) : value_(QString::fromUtf8(text)) {}
    Variant(const Object& object) : value_(object) {}

    static Variant null();
    static Variant integer(int value);           // 16-bit; raises 6 when out of range
    static Variant longInteger(long long value); // 32-bit; raises 6 when out of range

    VariantType type() const;
    bool isEmpty() const { return type() == VariantType::Empty; }
    bool isNull() const { return type() == VariantType::Null; }
    bool isObject() const { return type() == VariantType::Object; }
    // True for an Object variant that holds Nothing.
    bool isNothing() const;

    // Boolean: True/False (any case), or a number (non-zero is True); Empty is False.
    bool toBool() const;
    // Text: Booleans read "True"/"False", numbers in decimal, Empty "".
    QString toText() const;
    std::int16_t toInteger() const;
    std::int32_t toLong() const;
    double toDouble() const;
    // The object held; Nothing for Empty; anything else raises 13.
    Object toObject() const;


private:
    struct NullTag {
        bool operator==(const NullTag&) const = default;
    };
    using Value = std::variant<std::monostate, NullTag, bool, std::int16_t, std::int32_t, double,
                               QString, Object>;
    Value value_;
    // The value of an object's default member, for conversions of objects.
    Variant defaultValue() const;
};

} // namespace automation
