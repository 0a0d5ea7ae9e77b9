#include "words.h"

namespace wordproc {

namespace {

bool isLetter(QChar c) {
    return c.isLetter() || c.isMark();
}

bool isSpace(QChar c) {
    return c == u' ';
}

bool isParagraphMark(QChar c) {
    return c == u'\r' || c == u'\a';
}

bool joinsLetters(QChar c) {
    return c == u'\'' || c == u'\u2019' || c == u'_';
}

bool joinsDigits(QChar c) {
    return c == u'.' || c == u',';
}

qsizetype skipSpaces(QStringView text, qsizetype i) {
    while (i < text.size() && isSpace(text[i]))
        ++i;
    return i;
}

// The end of the word starting at i, its trailing spaces excluded.
qsizetype wordBodyEnd(QStringView text, qsizetype i) {
    if (isParagraphMark(text[i]))
        return text.size();
    if (!isWordCharacter(text[i]))
        return i + 1;
    ++i;
    while (i < text.size() && continuesWord(text, i))
        ++i;
    return i;
}

} // namespace

bool isWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c.isMark();
}

bool continuesWord(QStringView text, qsizetype i) {
    const QChar c = text[i];
    if (isWordCharacter(c))
        return true;
    if (i == 0 || i + 1 >= text.size())
        return false;
    const QChar before = text[i - 1];
    const QChar after = text[i + 1];
    if (joinsLetters(c))
        return isLetter(before) && isLetter(after);
    if (joinsDigits(c))
        return before.isDigit() && after.isDigit();
    return false;
}

std::vector<int> wordBoundaries(QStringView text) {
    std::vector<int> starts;
    qsizetype i = 0;
    if (!text.isEmpty() && (isSpace(text[0]) || text[0] == u'\t')) {
        starts.push_back(0);
        while (i < text.size() && (isSpace(text[i]) || text[i] == u'\t'))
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
