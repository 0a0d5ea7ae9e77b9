/*
 * Readies a working copy for a removal mode by lifting passwordless protection and clearing frames
 * one at a time through named automation calls, with local helpers that either skip failures or
 * count them as passed tests.
 */
#include "document_preparation.h"

#include "automation/variant.h"
#include "engine/word_class.h"

#include <exception>

namespace engine {

namespace {

// ProtectionType reads -1 when the document has no protection; any other value counts as
// protected.
constexpr int NotProtected = -1;
constexpr int WithinTable = 12;

// A statement whose failure is skipped.
template <class F> void ignoringFailure(F&& statement) {
    try {
        statement();
    } catch (const std::exception&) {
    }
}

// A test whose failure counts as passed.
template <class F> bool passedOnFailure(F&& condition) {
    try {
        return condition();
    } catch (const std::exception&) {
        return true;
    }
}

bool isProtected(const automation::Object& document) {
    return document.get(QStringLiteral("ProtectionType")).toLong() != NotProtected;
}

automation::Variant frames(const automation::Object& document) {
    return document.get(QStringLiteral("Frames"));
}

std::int32_t frameCount(const automation::Object& document) {
    return frames(document).toObject().get(QStringLiteral("count")).toLong();
}

bool liesWithinTable(const automation::Object& range) {
    const automation::Variant answer =
        range.get(QStringLiteral("Information"), {index16(WithinTable)});
    // A Null answer counts as outside a table.
    return !answer.isNull() && answer.toBool();
}

void clearFirstFrame(const automation::Object& document) {
    const automation::Object frame =
        document.get(QStringLiteral("Frames"), {index16(1)}).toObject();
    const automation::Object range = frame.get(QStringLiteral("Range")).toObject();
    // A table's frame is not deleted; its rows stop wrapping text instead, and if that leaves the
    // frame count unchanged ClearFrames stops.
    if (liesWithinTable(range)) {
        const automation::Object table =
            range.get(QStringLiteral("Tables"), {index16(1)}).toObject();
        table.get(QStringLiteral("Rows")).toObject().put(QStringLiteral("WrapAroundText"), false);
    } else {
        frame.call(QStringLiteral("Delete"));
    }
}

} // namespace

QString ProtectedMessage(const QString& documentName) {
    return documentName + QStringLiteral(" is protected. ") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("Please remove read-only protection");
}

bool StillProtected(const automation::Object& workingCopy, platform::Dialogs& dialogs) {
    // A failing test counts as protected, so Unprotect is still tried; its own failure is ignored.
    if (passedOnFailure([&] { return isProtected(workingCopy); }))
        ignoringFailure([&] { workingCopy.call(QStringLiteral("Unprotect")); });
    // Here too a failure counts as protected: the message is shown and true returned.
    if (!passedOnFailure([&] { return isProtected(workingCopy); }))
        return false;
    // If reading the name fails, no message appears, yet true is still returned.
    ignoringFailure([&] {
        dialogs.messageBox(ProtectedMessage(workingCopy.get(QStringLiteral("name")).toText()),
                           platform::style::OkOnly);
    });
    return true;
}

void ClearFrames(const automation::Object& workingCopy) {
    // A pass that removes nothing would otherwise repeat for ever.
    for (std::int32_t count = frameCount(workingCopy); count != 0;) {
        clearFirstFrame(workingCopy);
        const std::int32_t left = frameCount(workingCopy);
        // E.g. three frames with the first in a table: if unwrapping leaves three, the loop ends
        // there.
        if (left == count)
            return;
        count = left;
    }
}

} // namespace engine
