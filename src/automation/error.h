#pragma once

#include <QString>
#include <stdexcept>

namespace automation {

// A failed automation call: the number the caller may test and the description the error
// report shows.
class Error : public std::runtime_error {
public:
    Error(int number, const QString& description);

    int number() const { return number_; }
    const QString& description() const { return description_; }

private:
    int number_;
    QString description_;
};

// The classic errors of late-bound calls.
namespace errors {
inline constexpr int Overflow = 6;
inline constexpr int TypeMismatch = 13;
inline constexpr int ObjectNotSet = 91;
inline constexpr int InvalidUseOfNull = 94;
inline constexpr int CannotCreateObject = 429;
inline constexpr int MemberNotSupported = 438;
inline constexpr int WrongArgumentCount = 450;
inline constexpr int ArgumentNotOptional = 449;
inline constexpr int InvalidProcedureCall = 5;
inline constexpr int SubscriptOutOfRange = 9;
} // namespace errors

Error overflow();
Error typeMismatch();
Error objectNotSet();
Error invalidUseOfNull();
Error memberNotSupported();
Error argumentNotOptional();
Error cannotCreateObject();

} // namespace automation
