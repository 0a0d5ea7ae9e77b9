// Find and replace over the story. Text is searched paragraph by paragraph unless the find
// text can match a paragraph mark.

#include "document_state.h"
#include "find_pattern.h"

namespace wordproc {

namespace {

// Characters of context a whole-word test reads on either side of a match.
constexpr Position context = 2;

std::optional<Span> searchAcross(const Document& document, const FindPattern& pattern,
                                 Span within) {
    const Position from = std::max<Position>(0, within.start - context);
    const QString text =
        document.text({from, std::min(document.storyLength(), within.end + context)});
    for (qsizetype at = within.start - from; from + at < within.end; ++at) {
        const qsizetype length = pattern.matchAt(text, at);
        if (length > 0 && from + at + length <= within.end)
            return Span{static_cast<Position>(from + at),
                        static_cast<Position>(from + at + length)};
    }
    return std::nullopt;
}

std::optional<Span> searchByParagraph(const Document::State& d, const FindPattern& pattern,
                                      Span within) {
    for (Position position = within.start; position < within.end;) {
        const int slot = d.slotAt(position);
        const Position start = d.slotStart(slot);
        const QString& text = d.slotText(slot);
        const qsizetype last = std::min<qsizetype>(text.size(), within.end - start);
        for (qsizetype at = position - start; at < last; ++at) {
            const qsizetype length = pattern.matchAt(text, at);
            if (length > 0 && at + length <= last)
                return Span{static_cast<Position>(start + at),
                            static_cast<Position>(start + at + length)};
        }
        position = start + static_cast<Position>(text.size());
    }
    return std::nullopt;
}

std::optional<Span> searchForward(const Document& document, const Document::State& d,
                                  const FindPattern& pattern, Span within) {
    // A live range may have been handed an end past the story; searching past it never ends.
    within = d.clamp(within);
    if (within.start >= within.end)
        return std::nullopt;
    return pattern.spansParagraphs() ? searchAcross(document, pattern, within)
                                     : searchByParagraph(d, pattern, within);
}

} // namespace

std::optional<Span> Document::findFirst(Span within, const QString& findText,
                                        const FindOptions& options) const {
    const FindPattern pattern(findText, options);
    within = d_->clamp(within);
    std::optional<Span> match = searchForward(*this, *d_, pattern, within);
    if (options.forward || !match)
        return match;
    for (std::optional<Span> next = match; next;
         next = searchForward(*this, *d_, pattern, {next->end, within.end}))
        match = next;
    return match;
}

int Document::replaceAll(Span within, const QString& findText, const QString& replaceWith,
                         const FindOptions& options) {
    const FindPattern pattern(findText, options);
    expandReplacement(replaceWith, {}); // an invalid replacement fails before any change
    if (pattern.isEmpty())
        return 0;
    d_->ensureXml();
    const std::shared_ptr<LiveSpan> range = track(within);
    int count = 0;
    Position position = range->start();
    while (const std::optional<Span> match =
               searchForward(*this, *d_, pattern, {position, range->end()})) {
        const QString replacement = expandReplacement(replaceWith, text(*match));
        const std::shared_ptr<LiveSpan> done = track(*match);
        d_->erase(*match);
        d_->insertText(match->start, replacement);
        ++count;
        // Characters a deletion must keep (cell and final marks) are passed, not found again.
        position = std::max(done->end(), match->start + static_cast<Position>(replacement.size()));
    }
    return count;
}

} // namespace wordproc
