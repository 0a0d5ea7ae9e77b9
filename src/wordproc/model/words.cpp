#include "words.h"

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

bool isLetter(char32_t c) {
    return QChar::isLetter(c) || QChar::isMark(c);
}

bool isWordCodePoint(char32_t c) {
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

// Code points that attach to the character before them.
bool extendsCharacter(char32_t c) {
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
    while (i < text.size() && continuesWord(text, i))
        i = characterEnd(text, i);
    return i;
}

} // namespace

bool isWordCharacterAt(QStringView text, qsizetype i) {
    return isWordCodePoint(codePointAt(text, i));
}

bool isWordSpace(QChar c) {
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

std::vector<int> wordBoundaries(QStringView text) {
    std::vector<int> starts;
    qsizetype i = 0;
    if (!text.isEmpty() && (isWordSpace(text[0]) || text[0] == u'\t')) {
        starts.push_back(0);
        while (i < text.size() && (isWordSpace(text[i]) || text[i] == u'\t'))
            ++i;
    }
    while (i < text.size()) {
        starts.push_back(static_cast<int>(i));
        i = skipSpaces(text, wordBodyEnd(text, i));
    }
    starts.push_back(static_cast<int>(text.size()));
    return starts;
}

int visibleWordCount(QStringView text) {
    int count = 0;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\r', start);
        end = end < 0 ? text.size() : end + 1;
        const QStringView paragraph = text.mid(start, end - start);
        const std::vector<int> bounds = wordBoundaries(paragraph);
        for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
            for (QChar c : paragraph.mid(bounds[i], bounds[i + 1] - bounds[i])) {
                if (!c.isSpace() && c != u'\r' && c != u'\a') {
                    ++count;
                    break;
                }
            }
        }
        start = end;
    }
    return count;
}

} // namespace wordproc
