#include "words.h"

#include <algorithm>

namespace wordproc {

namespace {

constexpr char16_t zeroWidthJoiner = 0x200D;

bool isParagraphMark(QChar c) {
    return c == u'\r' || c == u'\a';
}

bool joinsLetters(QChar c) {
    return c == u'\'' || c == u'\u2019' || c == u'_';
}

bool joinsDigits(QChar c) {
    return c == u'.' || c == u',';
}

// Invisible characters that hold a word together rather than end it.
bool isWordJoiner(QChar c) {
    switch (c.unicode()) {
    case 31:     // optional hyphen
    case 0x00AD: // soft hyphen
    case 0x200C: // zero-width non-joiner
    case 0x200D: // zero-width joiner
    case 0x2060: // word joiner
        return true;
    default:
        return false;
    }
}

// The code point at i, a surrogate pair read whole from either half.
char32_t codePointAt(QStringView text, qsizetype i) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[i + 1]);
    if (c.isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate())
        return QChar::surrogateToUcs4(text[i - 1], c);
    return c.unicode();
}

qsizetype codePointLength(QStringView text, qsizetype i) {
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

// Most text is ASCII, whose letters and digits are these alone; the character tables cost far
// more than the test.
bool isAsciiLetter(char32_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isLetter(char32_t c) {
    if (c < 0x80)
        return isAsciiLetter(c);
    return QChar::isLetter(c) || QChar::isMark(c);
}

bool isWordCodePoint(char32_t c) {
    if (c < 0x80)
        return isAsciiLetter(c) || (c >= u'0' && c <= u'9');
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

// Code points that attach to the character before them (no mark comes before U+0300).
bool extendsCharacter(char32_t c) {
    if (c < 0x300)
        return false;
    return QChar::isMark(c) || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x1F3FB && c <= 0x1F3FF) ||
           (c >= 0xE0020 && c <= 0xE007F) || (c >= 0xE0100 && c <= 0xE01EF);
}

// The end of the character starting at i.
qsizetype characterEnd(QStringView text, qsizetype i) {
    i += codePointLength(text, i);
    while (i < text.size()) {
        if (extendsCharacter(codePointAt(text, i))) {
            i += codePointLength(text, i);
        } else if (text[i] == zeroWidthJoiner && i + 1 < text.size() &&
                   !isParagraphMark(text[i + 1]) && !isWordSpace(text[i + 1])) {
            i += 1 + codePointLength(text, i + 1);
        } else {
            break;
        }
    }
    return i;
}

qsizetype skipSpaces(QStringView text, qsizetype i) {
    while (i < text.size() && isWordSpace(text[i]))
        ++i;
    return i;
}

// The end of the word starting at i, its trailing spaces excluded.
qsizetype wordBodyEnd(QStringView text, qsizetype i) {
    if (isParagraphMark(text[i]))
        return text.size();
    const bool startsWord = isWordCodePoint(codePointAt(text, i)) || isWordJoiner(text[i]);
    i = characterEnd(text, i);
    if (!startsWord)
        return i;
    // An ASCII letter or digit continues the word and, followed by ASCII, is a character of
    // its own: the general steps below would take it one at a time just the same.
    while (i < text.size() && text[i].unicode() < 0x80 && isWordCodePoint(text[i].unicode()) &&
           (i + 1 == text.size() || text[i + 1].unicode() < 0x80))
        ++i;
    while (i < text.size() && continuesWord(text, i))
        i = characterEnd(text, i);
    return i;
}

} // namespace

bool isWordCharacterAt(QStringView text, qsizetype i) {
    return isWordCodePoint(codePointAt(text, i));
}

bool isWordSpace(QChar c) {
    if (c.unicode() < 0x80)
        return c == u' ';
    return c.category() == QChar::Separator_Space || c == u'\u200B';
}

bool continuesWord(QStringView text, qsizetype i) {
    const QChar c = text[i];
    if (isWordCodePoint(codePointAt(text, i)) || isWordJoiner(c))
        return true;
    if (i == 0 || i + 1 >= text.size())
        return false;
    const char32_t before = codePointAt(text, i - 1);
    const char32_t after = codePointAt(text, i + 1);
    if (joinsLetters(c))
        return isLetter(before) && isLetter(after);
    if (joinsDigits(c))
        return QChar::isDigit(before) && QChar::isDigit(after);
    return false;
}

bool isCharacterBoundary(QStringView text, qsizetype i) {
    if (i <= 0 || i >= text.size())
        return true;
    if (text[i].isLowSurrogate() && text[i - 1].isHighSurrogate())
        return false;
    return text[i - 1] != zeroWidthJoiner && text[i] != zeroWidthJoiner &&
           !extendsCharacter(codePointAt(text, i));
}

namespace {

// Calls `each` with the start of every word of a paragraph's text, in order.
template <class Each> void forEachWordStart(QStringView text, const Each& each) {
    qsizetype i = 0;
    if (!text.isEmpty() && (isWordSpace(text[0]) || text[0] == u'\t')) {
        each(qsizetype{0});
        while (i < text.size() && (isWordSpace(text[i]) || text[i] == u'\t'))
            ++i;
    }
    while (i < text.size()) {
        each(i);
        i = skipSpaces(text, wordBodyEnd(text, i));
    }
}

bool isVisible(QStringView word) {
    return std::any_of(word.begin(), word.end(),
                       [](QChar c) { return !c.isSpace() && c != u'\r' && c != u'\a'; });
}

} // namespace

std::vector<int> wordBoundaries(QStringView text) {
    std::vector<int> starts;
    forEachWordStart(text, [&](qsizetype start) { starts.push_back(static_cast<int>(start)); });
    starts.push_back(static_cast<int>(text.size()));
    return starts;
}

int wordCount(QStringView paragraphText) {
    int count = 0;
    forEachWordStart(paragraphText, [&](qsizetype) { ++count; });
    return count;
}

int visibleWordCount(QStringView text) {
    int count = 0;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\r', start);
        end = end < 0 ? text.size() : end + 1;
        const QStringView paragraph = text.mid(start, end - start);
        // Each word is judged once its end, the next one's start, is known.
        qsizetype wordStart = -1;
        forEachWordStart(paragraph, [&](qsizetype next) {
            if (wordStart >= 0 && isVisible(paragraph.mid(wordStart, next - wordStart)))
                ++count;
            wordStart = next;
        });
        if (wordStart >= 0 && isVisible(paragraph.mid(wordStart)))
            ++count;
        start = end;
    }
    return count;
}

} // namespace wordproc
