#pragma once

#include <QString>

namespace engine {

// The text without leading and trailing spaces (character 32 only; tabs stay).
inline QString TrimSpaces(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

// The character that stands for one inline object (picture, equation, text box) in a text.
inline constexpr char16_t ObjectCharacter = 1;

// Characters a word ends with as with a space: the space, every other space separator (the
// non-breaking space among them) and the zero-width space. Like the space, they are never
// searched for.
inline bool IsWordSpace(QChar c) {
    return c.category() == QChar::Separator_Space || c == QChar(0x200B);
}

// The word's text without the spaces around it, as searched for.
inline QString TrimWordSpaces(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && IsWordSpace(text.at(first)))
        ++first;
    while (last > first && IsWordSpace(text.at(last - 1)))
        --last;
    return text.mid(first, last - first);
}

} // namespace engine
