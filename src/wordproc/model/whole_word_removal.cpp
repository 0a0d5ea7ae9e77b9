#include "whole_word_removal.h"

#include "words.h"

#include <algorithm>

namespace wordproc {

namespace {

// The text case-folded after a one-letter kind.
QString foldedKey(char kind, QStringView text) {
    QString result(text.size() + 1, Qt::Uninitialized);
    QChar* out = result.data();
    out[0] = QLatin1Char(kind);
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i + 1] = caseFolded(text[i]);
    return result;
}

// A whole-word match of a find text starting with a word character starts a word body (a run
// that continuesWord carries on) and covers the same body; any other match starts with a
// character the paragraph holds, joiners inside bodies included.
QString bodyKey(QStringView text, qsizetype start, qsizetype end) {
    return foldedKey('w', text.mid(start, end - start));
}

QString characterKey(QChar c) {
    return foldedKey('c', QStringView(&c, 1));
}

qsizetype bodyEnd(QStringView text, qsizetype start) {
    qsizetype end = start + 1;
    while (end < text.size() && continuesWord(text, end))
        ++end;
    return end;
}

} // namespace

WholeWordRemoval::WholeWordRemoval(Document& document) : document_(document) {
    options_.matchWholeWord = true;
    keysByParagraph_.resize(document_.paragraphCount());
    for (int paragraph = 0; paragraph < document_.paragraphCount(); ++paragraph)
        index(paragraph);
}

QString WholeWordRemoval::keyOf(QStringView findText) {
    if (isWordCharacterAt(findText, 0))
        return bodyKey(findText, 0, bodyEnd(findText, 0));
    return characterKey(findText[0]);
}

void WholeWordRemoval::index(int paragraph) {
    const QString text = document_.text(document_.paragraph(paragraph));
    std::vector<QString>& keys = keysByParagraph_[paragraph];
    // Characters repeat (spaces above all): each is made a key once.
    std::vector<char16_t> characters;
    for (qsizetype i = 0; i < text.size();) {
        if (!isWordCharacterAt(text, i)) {
            characters.push_back(text[i++].unicode());
            continue;
        }
        const qsizetype end = bodyEnd(text, i);
        keys.push_back(bodyKey(text, i, end));
        for (qsizetype j = i; j < end; ++j)
            if (!isWordCharacterAt(text, j))
                characters.push_back(text[j].unicode());
        i = end;
    }
    std::sort(characters.begin(), characters.end());
    characters.erase(std::unique(characters.begin(), characters.end()), characters.end());
    for (const char16_t c : characters)
        keys.push_back(characterKey(QChar(c)));
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (const QString& key : keys) {
        std::vector<int>& paragraphs = paragraphsByKey_[key];
        paragraphs.insert(std::lower_bound(paragraphs.begin(), paragraphs.end(), paragraph),
                          paragraph);
    }
}

void WholeWordRemoval::removeKey(int paragraph, const QString& key) {
    const auto it = paragraphsByKey_.find(key);
    if (it == paragraphsByKey_.end())
        return;
    const auto at = std::lower_bound(it->begin(), it->end(), paragraph);
    if (at != it->end() && *at == paragraph)
        it->erase(at);
    if (it->empty())
        paragraphsByKey_.erase(it);
}

void WholeWordRemoval::forget(int paragraph) {
    for (const QString& key : keysByParagraph_[paragraph])
        removeKey(paragraph, key);
    keysByParagraph_[paragraph].clear();
}

std::optional<Span> WholeWordRemoval::nextMatch(const FindPattern& pattern, Span paragraph,
                                                Position from) const {
    // The whole paragraph, shared rather than copied: the whole-word test reads past the
    // match. It is let go before the match is erased, which would otherwise copy it.
    const QString text = document_.text(paragraph);
    const qsizetype last = paragraph.end - paragraph.start;
    for (qsizetype at = from - paragraph.start; at < last; ++at) {
        const qsizetype length = pattern.matchAt(text, at);
        if (length > 0 && at + length <= last)
            return Span{static_cast<Position>(paragraph.start + at),
                        static_cast<Position>(paragraph.start + at + length)};
    }
    return std::nullopt;
}

int WholeWordRemoval::removeInParagraph(const FindPattern& pattern, Span paragraph, Position from) {
    const std::shared_ptr<LiveSpan> range = document_.track({from, paragraph.end});
    int count = 0;
    for (Position position = from; position < range->end();) {
        const std::optional<Span> match =
            nextMatch(pattern, {paragraph.start, range->end()}, position);
        if (!match)
            break;
        const std::shared_ptr<LiveSpan> done = document_.track(*match);
        document_.erase(*match);
        ++count;
        position = std::max(done->end(), match->start);
    }
    return count;
}

void WholeWordRemoval::removeFrom(Position from, const QString& findText) {
    // An invalid find text fails exactly as the search over the whole rest would.
    document_.replaceAll({from, from}, findText, QString(), options_);
    if (findText.isEmpty() || from >= document_.storyLength())
        return;
    const FindPattern pattern(findText, options_);
    const QString key = keyOf(findText);
    const auto found = paragraphsByKey_.find(key);
    if (found == paragraphsByKey_.end())
        return;
    const int first = document_.paragraphIndexAt(from);
    const std::vector<int> candidates(std::lower_bound(found->begin(), found->end(), first),
                                      found->end());
    // Taking out a match whose edges are word characters leaves its neighbours as they were
    // (a joiner needs word characters on both sides), so only other matches change what a
    // paragraph holds.
    const bool edgesAreWordCharacters =
        isWordCharacterAt(findText, 0) && isWordCharacterAt(findText, findText.size() - 1);
    // Past the first paragraph no match of a find text that is one word body is left, and no
    // other find text has the same key.
    const bool keyIsWholeText = edgesAreWordCharacters && bodyEnd(findText, 0) == findText.size();
    for (const int paragraph : candidates) {
        const Span span = document_.paragraph(paragraph);
        const int removed = pattern.spansParagraphs()
                                ? document_.replaceAll({std::max(from, span.start), span.end},
                                                       findText, QString(), options_)
                                : removeInParagraph(pattern, span, std::max(from, span.start));
        if (removed > 0 && !edgesAreWordCharacters) {
            forget(paragraph);
            index(paragraph);
        } else if (keyIsWholeText && paragraph != first) {
            removeKey(paragraph, key);
            std::erase(keysByParagraph_[paragraph], key);
        }
    }
}

} // namespace wordproc
