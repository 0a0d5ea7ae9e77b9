#include "word_bodies.h"

#include "find_pattern.h"

namespace wordproc {

qsizetype bodyEnd(QStringView text, qsizetype start) {
    qsizetype end = start + 1;
    while (end < text.size() && continuesWord(text, end))
        ++end;
    return end;
}

bool isOneBody(QStringView text) {
    return !text.isEmpty() && isWordCharacterAt(text, 0) && bodyEnd(text, 0) == text.size() &&
           isWordCharacterAt(text, text.size() - 1);
}

void fold(QStringView text, std::u16string& out) {
    out.resize(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i)
        out[static_cast<std::size_t>(i)] = caseFolded(text[i]).unicode();
}

std::uint64_t foldedHash(QStringView text) {
    // FNV-1a over the folded code units, then a finishing mix so that every bit of the result
    // depends on every unit: callers take table places from both its halves.
    std::uint64_t hash = 0xcbf29ce484222325;
    for (const QChar c : text)
        hash = (hash ^ caseFolded(c).unicode()) * 0x100000001b3;
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccd;
    hash ^= hash >> 33;
    hash *= 0xc4ceb9fe1a85ec53;
    hash ^= hash >> 33;
    return hash;
}

} // namespace wordproc
