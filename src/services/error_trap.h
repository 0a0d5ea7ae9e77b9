#pragma once

#include "error_report.h"

#include <QString>
#include <exception>
#include <utility>

namespace app {

// The error trap of one run of one handler. Each labelled statement runs through it; a
// failure is reported with the handler's tag and the statement's label, and the handler
// carries on with the next statement. Routines without a trap of their own just throw, so
// their failures are reported with the label of the calling statement.
class ErrorTrap {
public:
    ErrorTrap(QString locationTag, platform::Dialogs& dialogs)
        : tag_(std::move(locationTag)), dialogs_(dialogs) {}

    // Runs the statement; a failure is reported and not retried.
    template <class F> void step(int label, F&& statement) {
        guarded(label, [&] {
            std::forward<F>(statement)();
            return true;
        });
    }

    // The value of a condition; a failing test counts as passed, so its block is entered.
    template <class F> bool test(int label, F&& condition) {
        return guarded(label, std::forward<F>(condition));
    }

    // A test whose only action is to leave a loop: failing, it leaves the loop too.
    template <class F> bool exitTest(int label, F&& condition) {
        return guarded(label, std::forward<F>(condition));
    }

    int reports() const { return reports_; }

private:
    template <class F> bool guarded(int label, F&& condition) {
        try {
            return static_cast<bool>(condition());
        } catch (const std::exception& failure) {
            report(label, failure);
            return true;
        }
    }
    void report(int label, const std::exception& failure);

    QString tag_;
    platform::Dialogs& dialogs_;
    int reports_ = 0;
};

// The description a report shows for any failure.
QString describe(const std::exception& failure);

} // namespace app
