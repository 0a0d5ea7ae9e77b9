/*
 * Implements a range's Find object: properties hold the search text, the option flags and the wrap
 * mode, and Execute runs a search. Arguments passed to Execute overwrite the stored settings, so
 * they carry over into later calls. A plain find moves the range onto the match. Replacing one
 * match sets the range to the replaced text, while replacing all changes the model within the
 * range or the whole content.
 */
#include "find.h"

#include "arguments.h"
#include "object_errors.h"
#include "range.h"

namespace wordproc::objects {

using automation::Arguments;
using automation::Variant;

namespace {

// Accepts codes 0 through last; for Wrap, last is WrapAsk, so 3 or -1 raises valueOutOfRange with
// a message such as "Wrap 3".
int enumerated(const Variant& value, int last, const QString& what) {
    const int code = value.toLong();
    if (code < 0 || code > last)
        throw valueOutOfRange(QStringLiteral("%1 %2").arg(what).arg(code));
    return code;
}

// Registers a get and a put for one boolean option through a pointer to member, so each flag needs
// a single call here.
void addFlag(automation::MemberMap<Find>& m, const QString& name, bool FindOptions::*flag) {
    m.readable(name, [flag](Find& f, const Arguments&) { return Variant(f.options.*flag); });
    m.writable(name, [flag](Find& f, const Arguments& args) {
        f.options.*flag = assignedValue(args).toBool();
    });
}

const automation::MemberMap<Find>& members() {
    static const auto map = [] {
        automation::MemberMap<Find> m;
        addFlag(m, QStringLiteral("MatchCase"), &FindOptions::matchCase);
        addFlag(m, QStringLiteral("MatchWholeWord"), &FindOptions::matchWholeWord);
        addFlag(m, QStringLiteral("MatchWildcards"), &FindOptions::matchWildcards);
        addFlag(m, QStringLiteral("Forward"), &FindOptions::forward);
        m.readable("Text", [](Find& f, const Arguments&) { return Variant(f.text); });
        m.writable("Text",
                   [](Find& f, const Arguments& args) { f.text = assignedValue(args).toText(); });
        m.readable("Wrap", [](Find& f, const Arguments&) { return Variant(std::int32_t(f.wrap)); });
        m.writable("Wrap", [](Find& f, const Arguments& args) {
            f.wrap = enumerated(assignedValue(args), Find::WrapAsk, QStringLiteral("Wrap"));
        });
        m.readable("Execute",
                   [](Find& f, const Arguments& args) { return Variant(f.execute(args)); });
        return m;
    }();
    return map;
}

// A flag that is not passed by name keeps its stored value; flags are read only by name, never by
// position.
void applyFlag(const Arguments& args, const QString& name, bool& flag) {
    if (const Variant* value = args.find(name))
        flag = value->toBool();
}

} // namespace

Find::Find(std::shared_ptr<Range> range) : range_(std::move(range)) {}

Variant Find::invoke(const QString& member, automation::CallKind kind, const Arguments& args) {
    return members().invoke(*this, member, kind, args);
}

bool Find::execute(const Arguments& args) {
    checkNamedArguments(args, {QStringLiteral("FindText"), QStringLiteral("ReplaceWith"),
                               QStringLiteral("Replace"), QStringLiteral("Wrap"),
                               QStringLiteral("MatchCase"), QStringLiteral("MatchWholeWord"),
                               QStringLiteral("MatchWildcards"), QStringLiteral("Forward")});
    if (args.positional.size() > 1)
        throw automation::Error(automation::errors::WrongArgumentCount,
                                QStringLiteral("Wrong number of arguments or invalid property "
                                               "assignment"));
    if (const Variant* findText = argument(args, 0, QStringLiteral("FindText")))
        text = findText->toText();
    applyFlag(args, QStringLiteral("MatchCase"), options.matchCase);
    applyFlag(args, QStringLiteral("MatchWholeWord"), options.matchWholeWord);
    applyFlag(args, QStringLiteral("MatchWildcards"), options.matchWildcards);
    applyFlag(args, QStringLiteral("Forward"), options.forward);
    if (const Variant* value = args.find(QStringLiteral("Wrap")))
        wrap = enumerated(*value, WrapAsk, QStringLiteral("Wrap"));
    const Variant* replaceArgument = args.find(QStringLiteral("Replace"));
    // Without Replace the call only finds; Replace is checked against the range 0..ReplaceAll.
    const int replace =
        replaceArgument ? enumerated(*replaceArgument, ReplaceAll, QStringLiteral("Replace")) : 0;
    const Variant* replaceWith = args.find(QStringLiteral("ReplaceWith"));
    const QString replacement = replaceWith ? replaceWith->toText() : QString();
    // An empty search text returns false, but only after the passed settings have already been
    // stored.
    if (text.isEmpty())
        return false;
    // WrapAsk behaves like WrapContinue: any mode except WrapStop wraps.
    const bool wrapping = wrap != WrapStop;
    switch (replace) {
    case ReplaceOne:
        return replaceFirst(replacement, wrapping);
    case ReplaceAll:
        return replaceEvery(replacement, wrapping);
    default:
        if (const auto match = locate(wrapping)) {
            // The range's live span is set, so the range itself moves onto the match.
            range_->live()->set(*match);
            return true;
        }
        return false;
    }
}

// Wrapping goes on from the range to the end of the text in the search direction, then
// from the other end back to the range.
std::vector<Span> Find::searchAreas(bool wrapping) const {
    // Example: a wrapping forward search from 40..60 in a 100-character story tries 40..100 and
    // then 0..40; backward, it tries 0..60 and then 60..100.
    const Span own = range_->span();
    if (!wrapping)
        return {own};
    const Position length = range_->model().storyLength();
    if (options.forward)
        return {{own.start, length}, {0, own.start}};
    return {{0, own.end}, {own.end, length}};
}

std::optional<Span> Find::locate(bool wrapping) const {
    // Areas are tried in order, and the first match in the first area that has one wins.
    for (const Span area : searchAreas(wrapping))
        if (const auto match = range_->model().findFirst(area, text, options))
            return match;
    return std::nullopt;
}

bool Find::replaceFirst(const QString& replacement, bool wrapping) {
    const auto match = locate(wrapping);
    if (!match)
        return false;
    auto& model = range_->model();
    // The replacement runs replaceAll limited to the match, and the change in story length gives
    // the new text's length: replacing "cat" at 10..13 with "tiger" grows the story by 2, so the
    // range becomes 10..15.
    const Position before = model.storyLength();
    model.replaceAll(*match, text, replacement, options);
    const Position replacedLength = match->end - match->start + model.storyLength() - before;
    range_->live()->set({match->start, match->start + replacedLength});
    return true;
}

bool Find::replaceEvery(const QString& replacement, bool wrapping) {
    auto& model = range_->model();
    // Wrapping replaces throughout the whole content, otherwise only within the range; the result
    // says whether any replacement was made.
    const Span within = wrapping ? model.content() : range_->span();
    return model.replaceAll(within, text, replacement, options) > 0;
}

} // namespace wordproc::objects
