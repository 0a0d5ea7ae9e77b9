// Live spans: spans the document moves over every edit, held weakly so that those nobody
// holds any more are forgotten as it goes.

#include "document_state.h"

#include <algorithm>

namespace wordproc {

namespace {

Position mapPosition(Position p, const Edit& edit, bool isEnd) {
    if (p <= edit.start)
        return p;
    if (p >= edit.end)
        return p - (edit.end - edit.start) + edit.inserted;
    return edit.start + (isEnd ? edit.inserted : 0);
}

} // namespace

void LiveSpan::setStart(Position start) {
    span_.start = start;
    span_.end = std::max(span_.end, start);
}

void LiveSpan::setEnd(Position end) {
    span_.end = end;
    span_.start = std::min(span_.start, end);
}

std::shared_ptr<LiveSpan> Document::track(Span span) {
    return d_->track(span);
}

std::shared_ptr<LiveSpan> Document::State::track(Span span) {
    auto live = std::make_shared<LiveSpan>(clamp(span));
    liveSpans.push_back(live);
    // Callers drop most spans at once (a range per visited paragraph), and a walk without
    // edits never reaches the pruning of applyToLiveSpans: forget the dead ones here too,
    // whenever their list has doubled, so the cost stays amortised O(1).
    if (liveSpans.size() >= 2 * liveSpansAfterPrune) {
        pruneLiveSpans();
        liveSpansAfterPrune = std::max<std::size_t>(liveSpans.size(), 32);
    }
    return live;
}

std::size_t Document::liveSpanCount() const {
    return d_->liveSpans.size();
}

void Document::State::pruneLiveSpans() {
    std::erase_if(liveSpans, [](const std::weak_ptr<LiveSpan>& weak) { return weak.expired(); });
}

void Document::State::applyToLiveSpans(const std::vector<Edit>& edits) {
    pruneLiveSpans();
    for (const std::weak_ptr<LiveSpan>& weak : liveSpans) {
        const std::shared_ptr<LiveSpan> live = weak.lock();
        Span span = live->span();
        for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit)
            span = {mapPosition(span.start, *edit, false), mapPosition(span.end, *edit, true)};
        live->set(span);
    }
}

} // namespace wordproc
