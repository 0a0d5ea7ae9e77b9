#include "bodies_ahead.h"

#include "word_bodies.h"

#include <algorithm>

namespace wordproc {

BodiesAhead::BodiesAhead(const Document::State& d, int slot)
    : d_(d), counts_(d.storyLength() - d.slotSpan(slot).end), passed_(slot), changes_(d.changes) {
    for (int next = d_.index.nextAlive(slot); next >= 0; next = d_.index.nextAlive(next))
        forEachBodyOf(next, [&](std::uint64_t hash) { counts_.add(hash); });
}

template <class Each> void BodiesAhead::forEachBodyOf(int slot, const Each& each) const {
    const QStringView text = d_.slotText(slot);
    forEachBody(text, 0, [&](qsizetype start, qsizetype end) {
        each(foldedHash(text.mid(start, end - start)));
    });
}

bool BodiesAhead::noneAfter(int slot, QStringView body) {
    if (slot < passed_)
        return false;
    // A body that was counted and is now behind is counted still, or was taken out since:
    // taking back what the paragraph holds now leaves every count at least as high as the
    // bodies ahead.
    for (int next = d_.index.nextAlive(passed_); next >= 0 && next <= slot;
         next = d_.index.nextAlive(next))
        forEachBodyOf(next, [&](std::uint64_t hash) { counts_.remove(hash); });
    passed_ = slot;
    return counts_.noneOf(foldedHash(body));
}

std::vector<std::uint64_t> BodiesAhead::bodiesOf(int slot) const {
    std::vector<std::uint64_t> hashes;
    forEachBodyOf(slot, [&](std::uint64_t hash) { hashes.push_back(hash); });
    return hashes;
}

void BodiesAhead::gained(int slot, std::vector<std::uint64_t> before) {
    std::sort(before.begin(), before.end());
    std::vector<std::uint64_t> now = bodiesOf(slot);
    std::sort(now.begin(), now.end());
    std::vector<std::uint64_t> added;
    std::set_difference(now.begin(), now.end(), before.begin(), before.end(),
                        std::back_inserter(added));
    for (const std::uint64_t hash : added)
        counts_.add(hash);
    edited();
}

} // namespace wordproc
