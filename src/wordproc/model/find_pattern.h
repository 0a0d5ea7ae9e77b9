#pragma once

// Find texts with the word processor's caret codes, and matching them against text.

#include "find_options.h"

#include <QString>
#include <QStringView>
#include <vector>

namespace wordproc {

class FindPattern {
public:
    // Parses caret codes (^^ ^p ^t ^l ^m ^n ^? ^# ^$ ^w ^s ^~ ^- ^g ^+ ^= ^nnn ^unnnn ...).
    // Raises automation::Error "The Find What text contains an invalid special character."
    // for an unknown code or a lone caret.
    FindPattern(const QString& findText, const FindOptions& options);

    bool isEmpty() const { return tokens_.empty(); }
    // Whether a match may contain a paragraph mark, so text must be searched across
    // paragraphs.
    bool spansParagraphs() const;
    // Length of the match starting at `at`; -1 when there is none. `text` is the whole
    // haystack so the whole-word test can look past the match.
    qsizetype matchAt(QStringView text, qsizetype at) const;
    // Whether a match may stand at `at`, for a caller that knows the characters there are
    // the find text's: whole characters, and whole words when asked for.
    bool boundsHoldAt(QStringView text, qsizetype at) const;
    // What boundsHoldAt tests for a whole-word find text of `length` plain characters (no
    // caret codes), from its length alone.
    static bool plainWordBoundsHoldAt(QStringView text, qsizetype at, qsizetype length);

private:
    enum class Kind { Literal, AnyCharacter, AnyDigit, AnyLetter, WhiteSpace, Object, Never };
    struct Token {
        Kind kind;
        QChar character;
    };

    void parseCaret(const QString& text, qsizetype& i);
    void addLiteral(QChar c) { tokens_.push_back({Kind::Literal, c}); }
    bool tokenMatches(const Token& token, QChar c) const;
    // The boundary tests of a match at `at` (characters whole, words whole when asked for),
    // before and after its characters are compared.
    bool startHoldsAt(QStringView text, qsizetype at) const;
    bool endHoldsAt(QStringView text, qsizetype at) const;
    // Whether the match's character at i, matched by the token, is a word character.
    bool edgeIsWordCharacter(const Token& token, QStringView text, qsizetype i) const;

    std::vector<Token> tokens_;
    bool matchCase_;
    bool wholeWord_;
};

// What a character compares as when a search ignores case.
QChar caseFolded(QChar c);

// Converts caret codes of a replacement text to the characters they stand for; `found` is
// what ^& inserts. Raises automation::Error for an unknown code or a lone caret.
QString expandReplacement(const QString& replaceWith, QStringView found);

} // namespace wordproc
