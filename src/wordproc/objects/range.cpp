/*
 * Implements a range's automation members: reading text and content, moving Start and End,
 * stepping Next and Previous, deleting, asking whether it lies in a table, copying formatted text,
 * and handing out Find and the Paragraphs, Words and Tables scoped to it. Calls arrive at invoke
 * and go through a case-insensitive member map built once on first use. Members read the live span
 * at call time, so results follow edits made since the range was created. Ranges that members
 * return are new ranges tracking their own spans and are separate from the caller.
 */
#include "range.h"

#include "arguments.h"
#include "document.h"
#include "find.h"
#include "object_errors.h"
#include "paragraphs.h"
#include "tables.h"
#include "words.h"

#include <algorithm>

namespace wordproc::objects {

using automation::Arguments;
using automation::Object;
using automation::Variant;

namespace {

// Unit codes that Next and Previous accept; any other unit raises 4608 from stepOnce.
inline constexpr int UnitCharacter = 1;
inline constexpr int UnitWord = 2;
inline constexpr int UnitParagraph = 4;
// The only Information selector answered; every other selector raises 4608.
inline constexpr int InformationWithInTable = 12;

// Gives the unit next to `from` in the chosen direction, or nothing at an edge of the story. A
// character is one position wide: forward from [5,8) gives [8,9) while 8 is below the story
// length, and backward gives [4,5) because 5 > 0.
std::optional<Span> stepOnce(const wordproc::Document& model, Span from, int unit, bool forward) {
    switch (unit) {
    case UnitCharacter:
        if (forward)
            return from.end < model.storyLength() ? std::optional(Span{from.end, from.end + 1})
                                                  : std::nullopt;
        return from.start > 0 ? std::optional(Span{from.start - 1, from.start}) : std::nullopt;
    case UnitWord:
        return forward ? model.nextWord(from) : model.previousWord(from);
    case UnitParagraph:
        return forward ? model.nextParagraph(from) : model.previousParagraph(from);
    default:
        throw valueOutOfRange(QStringLiteral("the unit %1 is not supported").arg(unit));
    }
}

// Next and Previous: Nothing past either end of the document.
Variant step(Range& range, const Arguments& args, bool forward) {
    checkNamedArguments(args, {QStringLiteral("Unit"), QStringLiteral("Count")});
    // Each argument may come by position (0 and 1) or by name. An omitted unit means characters
    // and an omitted count means 1.
    const Variant* unitArgument = argument(args, 0, QStringLiteral("Unit"));
    const Variant* countArgument = argument(args, 1, QStringLiteral("Count"));
    const int unit = unitArgument ? unitArgument->toLong() : UnitCharacter;
    const int count = countArgument ? countArgument->toLong() : 1;
    // A count of zero or less raises 4608 rather than returning the range itself.
    if (count < 1)
        throw valueOutOfRange(QStringLiteral("the count %1 is not supported").arg(count));
    const auto& model = range.model();
    std::optional<Span> found = range.span();
    // Each step starts from the previous result, so Count 3 with words moves three words. Once a
    // step runs off the end, found is empty and the loop stops, so the result is Nothing even if
    // earlier steps succeeded.
    for (int i = 0; i < count && found; ++i)
        found = stepOnce(model, *found, unit, forward);
    if (!found)
        return Variant(Object());
    return Variant(Object(Range::create(range.document(), *found)));
}

// Clamps the assigned position to the story: with a story length of 100, -5 becomes 0 and 250
// becomes 100.
Position assignedPosition(Range& range, const Arguments& args) {
    return std::clamp(assignedValue(args).toLong(), Position(0), range.model().storyLength());
}

Variant information(Range& range, const Arguments& args) {
    // The selector is read only by position. The answer depends only on whether the range's start
    // lies in a table, whatever its end.
    const int selector = args.at(0).toInteger();
    if (selector != InformationWithInTable)
        throw valueOutOfRange(
            QStringLiteral("the information type %1 is not supported").arg(selector));
    return Variant(range.model().isInTable(range.span().start));
}

// Gives 1 when something was removed, 0 when nothing could be.
Variant erase(Range& range, const Arguments&) {
    return Variant(std::int32_t(range.model().erase(range.span()) > 0 ? 1 : 0));
}

void assignFormattedText(Range& range, const Arguments& args) {
    // Only a Range may be assigned; any other value or object raises a type mismatch.
    const Object value = assignedValue(args).toObject();
    const Range* source = value.as<Range>();
    if (!source)
        throw automation::typeMismatch();
    range.copyFormattedFrom(*source);
}

const automation::MemberMap<Range>& members() {
    static const auto map = [] {
        automation::MemberMap<Range> m;
        const auto text = [](Range& r, const Arguments&) {
            return Variant(r.model().text(r.span()));
        };
        const auto duplicate = [](Range& r, const Arguments&) {
            return Variant(Object(Range::create(r.document(), r.span())));
        };
        // Registering the empty name makes a call with no member name return the text, just as
        // Text does.
        m.readable({}, text).readable("Text", text);
        m.readable("ObjectContent", [](Range& r, const Arguments&) {
            return Variant(r.model().objectContent(r.span()));
        });
        // Range and FormattedText both give a new range over the same span, so moving the copy's
        // Start leaves this range alone.
        m.readable("Range", duplicate).readable("FormattedText", duplicate);
        // Assigning another range to FormattedText replaces this range's content with a formatted
        // copy of it.
        m.writable("FormattedText", assignFormattedText);
        m.readable("Start", [](Range& r, const Arguments&) { return Variant(r.span().start); });
        m.readable("End", [](Range& r, const Arguments&) { return Variant(r.span().end); });
        m.writable("Start", [](Range& r, const Arguments& args) {
            r.live()->setStart(assignedPosition(r, args));
        });
        m.writable("End", [](Range& r, const Arguments& args) {
            r.live()->setEnd(assignedPosition(r, args));
        });
        m.readable("Next", [](Range& r, const Arguments& args) { return step(r, args, true); });
        m.readable("Previous",
                   [](Range& r, const Arguments& args) { return step(r, args, false); });
        // Delete and Information are registered as readable, so method calls and property gets
        // reach them alike.
        m.readable("Delete", erase).readable("Information", information);
        // Find receives this very range, not a copy.
        m.readable("Find", [](Range& r, const Arguments&) {
            return Variant(Object(std::make_shared<Find>(r.shared_from_this())));
        });
        // The collections get this range's live span, so their counts and items follow later edits
        // to the range.
        m.readable("Paragraphs", [](Range& r, const Arguments& args) {
            return Paragraphs::getOrItem(r.document(), r.live(), args);
        });
        m.readable("Words", [](Range& r, const Arguments& args) {
            return Words::getOrItem(r.document(), r.live(), args);
        });
        m.readable("Tables", [](Range& r, const Arguments& args) {
            return Tables::getOrItem(r.document(), r.live(), args);
        });
        return m;
    }();
    return map;
}

} // namespace

// The span is registered with the model before the Range exists, so every edit from here on moves
// it.
std::shared_ptr<Range> Range::create(std::shared_ptr<Document> document, Span span) {
    auto live = document->model().track(span);
    return std::make_shared<Range>(std::move(document), std::move(live));
}

Range::Range(std::shared_ptr<Document> document, std::shared_ptr<LiveSpan> span)
    : document_(std::move(document)), span_(std::move(span)) {}

Variant Range::invoke(const QString& member, automation::CallKind kind, const Arguments& args) {
    return members().invoke(*this, member, kind, args);
}

wordproc::Document& Range::model() const {
    return document_->model();
}

void Range::copyFormattedFrom(const Range& source) {
    auto& target = model();
    // Taken before the replacement, since that edit may move the live span.
    const Span replaced = span();
    const Position before = target.storyLength();
    target.replaceWithFormattedCopy(replaced, source.model(), source.span());
    // The copy's length comes from the change in story length. Replacing 4 characters with a
    // 10-character copy in a 100-character story gives 106, so copied = 106 − 100 + 4 = 10 and the
    // range becomes [start, start+10).
    const Position copied = target.storyLength() - before + (replaced.end - replaced.start);
    // The end is capped at the story length so the span cannot point past the text.
    span_->set({replaced.start, std::min(replaced.start + copied, target.storyLength())});
}

} // namespace wordproc::objects
