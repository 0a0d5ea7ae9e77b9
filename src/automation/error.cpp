/*
 * Builds the automation errors. Each factory pairs one number from errors with the fixed
 * description a caller's error report shows, and that description also becomes what() of the
 * runtime_error base.
 */
#include "error.h"

namespace automation {

// The description is kept twice: converted to UTF-8 text for what() and as the QString that
// description() returns.
Error::Error(int number, const QString& description)
    : std::runtime_error(description.toStdString()), number_(number), description_(description) {}

Error overflow() {
    return {errors::Overflow, QStringLiteral("Overflow")};
}
Error typeMismatch() {
    return {errors::TypeMismatch, QStringLiteral("Type mismatch")};
}
Error objectNotSet() {
    return {errors::ObjectNotSet, QStringLiteral("Object variable or With block variable not set")};
}
Error invalidUseOfNull() {
    return {errors::InvalidUseOfNull, QStringLiteral("Invalid use of Null")};
}
Error memberNotSupported() {
    return {errors::MemberNotSupported,
            QStringLiteral("Object doesn't support this property or method")};
}
Error argumentNotOptional() {
    return {errors::ArgumentNotOptional, QStringLiteral("Argument not optional")};
}
Error cannotCreateObject() {
    return {errors::CannotCreateObject, QStringLiteral("ActiveX component can't create object")};
}

} // namespace automation
