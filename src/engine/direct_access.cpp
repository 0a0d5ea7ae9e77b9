/*
 * Builds the direct view of a document's text for one mode run, paces message-loop yields, and
 * checks direct spans before use.
 */
#include "direct_access.h"

#include "automation/dispatch.h"
#include "automation/error.h"
#include "automation/variant.h"

namespace engine {

namespace {
constexpr int YieldIntervalMs = 20;
} // namespace

DirectAccess DirectAccess::of(const automation::Object& document, RemovalPath path) {
    DirectAccess access;
    // StepByStep never queries the document, leaving the access empty.
    if (path == RemovalPath::StepByStep)
        return access;
    try {
        access.holder_ = document.get(QStringLiteral("DirectStory")).toObject();
        access.story_ = access.holder_.as<automation::DirectStory>();
    } catch (const automation::Error&) {
        access.holder_ = {};
        access.story_ = nullptr;
    }
    return access;
}

PacedYield::PacedYield(platform::MessageLoop& loop) : loop_(loop) {}

void PacedYield::operator()() {
    // An unstarted timer is invalid, so the first call always yields; restart() begins each 20 ms
    // window.
    if (sinceLast_.isValid() && sinceLast_.elapsed() < YieldIntervalMs)
        return;
    loop_.yield();
    sinceLast_.restart();
}

automation::TextSpan checked(const DirectSpan& span) {
    if (!span)
        throw automation::objectNotSet();
    return *span;
}

} // namespace engine
