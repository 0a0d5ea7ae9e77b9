#include "variant.h"

#include "dispatch.h"
#include "error.h"

#include <cmath>
#include <limits>
#include <optional>

namespace automation {

namespace {

// Merges the lambdas below into one visitor whose call operator overloads on each alternative of
// the variant.
template <class... F> struct Overloaded : F... {
    using F::operator()...;
};
template <class... F> Overloaded(F...) -> Overloaded<F...>;

// A text read as a number the way automation coerces it: surrounding blanks allowed.
std::optional<double> parseNumber(const QString& text) {
    bool ok = false;
    // Text is trimmed first, so " 12.5 " gives 12.5; text that is not a number, such as "abc",
    // gives nullopt.
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

double roundForInteger(double value) {
    // Automation rounds half to even when it narrows to an integer.
    return std::nearbyint(value);
}

template <class Int> Int narrow(double value) {
    // NaN would fail neither range comparison below and slip through, so it is refused here.
    if (std::isnan(value))
        throw overflow();
    const double rounded = roundForInteger(value);
    // Rounding comes before the range check: for int16_t, 32767.4 becomes 32767 and passes, while
    // 32767.5 becomes 32768 and raises 6. Infinities fail the check too.
    if (rounded < std::numeric_limits<Int>::min() || rounded > std::numeric_limits<Int>::max())
        throw overflow();
    return static_cast<Int>(rounded);
}

} // namespace

Variant Variant::null() {
    Variant v;
    v.value_ = NullTag{};
    return v;
}

Variant Variant::integer(int value) {
    return Variant(narrow<std::int16_t>(value));
}

Variant Variant::longInteger(long long value) {
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        throw overflow();
    return Variant(static_cast<std::int32_t>(value));
}

VariantType Variant::type() const {
    // The index of the alternative is used as the enum value, so Value's alternatives must stay in
    // VariantType's order.
    return static_cast<VariantType>(value_.index());
}

bool Variant::isNothing() const {
    const auto* object = std::get_if<Object>(&value_);
    return object && object->isNothing();
}

Variant Variant::defaultValue() const {
    return std::get<Object>(value_).defaultValue();
}

bool Variant::toBool() const {
    return std::visit(Overloaded{[](std::monostate) { return false; },
                                 [](NullTag) -> bool { throw invalidUseOfNull(); },
                                 [](bool b) { return b; }, [](std::int16_t i) { return i != 0; },
                                 [](std::int32_t i) { return i != 0; },
                                 [](double d) { return d != 0.0; },
                                 [](const QString& s) {
                                     // " true " gives true and "0.0" gives false; text that is
                                     // neither a Boolean word nor a number, such as "yes", raises
                                     // 13.
                                     const QString t = s.trimmed();
                                     if (t.compare(u"True", Qt::CaseInsensitive) == 0)
                                         return true;
                                     if (t.compare(u"False", Qt::CaseInsensitive) == 0)
                                         return false;
                                     if (auto number = parseNumber(t))
                                         return *number != 0.0;
                                     throw typeMismatch();
                                 },
                                 [this](const Object&) { return defaultValue().toBool(); }},
                      value_);
}

QString Variant::toText() const {
    // Doubles keep 15 significant digits and are upper-cased so that an exponent reads E: 1e20
    // becomes "1E+20".
    return std::visit(
        Overloaded{[](std::monostate) { return QString(); },
                   [](NullTag) -> QString { throw invalidUseOfNull(); },
                   [](bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); },
                   [](std::int16_t i) { return QString::number(i); },
                   [](std::int32_t i) { return QString::number(i); },
                   [](double d) { return QString::number(d, 'g', 15).toUpper(); },
                   [](const QString& s) { return s; },
                   [this](const Object&) { return defaultValue().toText(); }},
        value_);
}

double Variant::toDouble() const {
    // True converts to -1, the Boolean's classic value, so toInteger of True is -1 as well.
    return std::visit(
        Overloaded{[](std::monostate) { return 0.0; },
                   [](NullTag) -> double { throw invalidUseOfNull(); },
                   [](bool b) { return b ? -1.0 : 0.0; }, [](std::int16_t i) { return double(i); },
                   [](std::int32_t i) { return double(i); }, [](double d) { return d; },
                   [](const QString& s) {
                       if (auto number = parseNumber(s))
                           return *number;
                       throw typeMismatch();
                   },
                   [this](const Object&) { return defaultValue().toDouble(); }},
        value_);
}

std::int16_t Variant::toInteger() const {
    return narrow<std::int16_t>(toDouble());
}

std::int32_t Variant::toLong() const {
    return narrow<std::int32_t>(toDouble());
}

Object Variant::toObject() const {
    // Empty is accepted as Nothing; Null and every non-object value raise 13.
    if (isEmpty())
        return {};
    if (const auto* object = std::get_if<Object>(&value_))
        return *object;
    throw typeMismatch();
}

} // namespace automation
