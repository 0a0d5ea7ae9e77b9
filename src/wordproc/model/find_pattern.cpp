/*
 * Turns find text with caret codes into a token sequence, matches it at positions of a text, and
 * expands caret codes in replacement text. The constructor sends plain characters to addLiteral
 * and caret sequences to parseCaret, which yields literals, class tokens or tokens that match
 * nothing. matchAt compares one token per character, with whole-word tests from startHoldsAt and
 * endHoldsAt around that comparison. expandReplacement shares the numeric and one-character codes
 * with the find side and adds ^& for the found text.
 */
#include "find_pattern.h"

#include "automation/error.h"
#include "story_characters.h"
#include "words.h"

namespace wordproc {

namespace {

automation::Error invalidFindText() {
    return automation::Error(automation::errors::InvalidProcedureCall,
                             QStringLiteral("The Find What text contains an invalid special "
                                            "character."));
}

automation::Error invalidReplaceText() {
    return automation::Error(automation::errors::InvalidProcedureCall,
                             QStringLiteral("The Replace With text contains an invalid special "
                                            "character."));
}

// Reads decimal digits after a caret: ^nnn (up to three, or four with a leading zero) and
// ^unnnn. Returns -1 when there are none.
int readCode(const QString& text, qsizetype& i, int maxDigits) {
    // Stops at maxDigits or at a non-digit, leaving i on the first unread character: 0169x gives
    // 169 with i on x, and 1234 gives 123, leaving 4 to be read as text.
    int value = 0;
    int digits = 0;
    while (i < text.size() && digits < maxDigits && text[i].isDigit()) {
        value = value * 10 + text[i].digitValue();
        ++i;
        ++digits;
    }
    return digits == 0 ? -1 : value;
}

int readNumericCode(const QString& text, qsizetype& i) {
    // After u or U up to five digits are read, so values past 0xFFFF can come back; parseCaret
    // refuses them.
    if (text[i] == u'u' || text[i] == u'U') {
        ++i;
        return readCode(text, i, 5);
    }
    return readCode(text, i, text[i] == u'0' ? 4 : 3);
}

// The one character a caret code stands for in both find and replace texts; 0 when the
// code is not one of these.
QChar simpleCaretCharacter(QChar code) {
    // Letters count in either case through toLower, so ^P and ^p both give a carriage return.
    switch (code.toLower().unicode()) {
    case u'^':
        return u'^';
    case u'p':
        return u'\r';
    case u't':
        return u'\t';
    case u'l':
        return u'\v';
    case u'm':
    case u'n':
        return u'\f';
    case u's':
        return QChar(0x00A0);
    case u'~':
        return QChar(30);
    case u'-':
        return QChar(31);
    case u'+':
        return QChar(0x2014);
    case u'=':
        return QChar(0x2013);
    case u'%':
        return QChar(0x00A7);
    case u'v':
        return QChar(0x00B6);
    default:
        return QChar();
    }
}

bool sameCharacter(QChar a, QChar b, bool matchCase) {
    // Without matchCase both characters are case folded first, so A matches a.
    return a == b || (!matchCase && caseFolded(a) == caseFolded(b));
}

} // namespace

QChar caseFolded(QChar c) {
    // Most text is ASCII, whose folding is lower case; the table lookup costs far more.
    if (c.unicode() < 0x80)
        return c.unicode() >= u'A' && c.unicode() <= u'Z' ? QChar(c.unicode() + 0x20) : c;
    return c.toCaseFolded();
}

FindPattern::FindPattern(const QString& findText, const FindOptions& options)
    : matchCase_(options.matchCase), wholeWord_(options.matchWholeWord) {
    // Wildcards are refused before any token is built. Each plain character or caret sequence
    // becomes one token, so every match is as long as the token list; empty find text gives no
    // tokens, which matchAt refuses at every position.
    if (options.matchWildcards)
        throw automation::Error(automation::errors::InvalidProcedureCall,
                                QStringLiteral("Wildcard searches are not supported."));
    for (qsizetype i = 0; i < findText.size();) {
        if (findText[i] == u'^') {
            ++i;
            parseCaret(findText, i);
        } else {
            addLiteral(findText[i++]);
        }
    }
}

void FindPattern::parseCaret(const QString& text, qsizetype& i) {
    // Entered with i just past the caret and leaves it past the whole code; a trailing caret
    // throws, and ^u without a digit after it falls through to the final throw.
    if (i >= text.size())
        throw invalidFindText();
    const QChar code = text[i];
    if (code.isDigit() ||
        ((code == u'u' || code == u'U') && i + 1 < text.size() && text[i + 1].isDigit())) {
        const int value = readNumericCode(text, i);
        if (value <= 0 || value > 0xFFFF)
            throw invalidFindText();
        addLiteral(QChar(value));
        return;
    }
    ++i;
    if (const QChar c = simpleCaretCharacter(code); !c.isNull()) {
        addLiteral(c);
        return;
    }
    // The mark codes are accepted but give Never tokens, which match nothing.
    switch (code.toLower().unicode()) {
    case u'?':
        tokens_.push_back({Kind::AnyCharacter, {}});
        return;
    case u'#':
        tokens_.push_back({Kind::AnyDigit, {}});
        return;
    case u'$':
        tokens_.push_back({Kind::AnyLetter, {}});
        return;
    case u'w':
        tokens_.push_back({Kind::WhiteSpace, {}});
        return;
    case u'g':
        tokens_.push_back({Kind::Object, {}});
        return;
    case u'a': // comment, field, section break, footnote and endnote marks: none in the text
    case u'b':
    case u'd':
    case u'e':
    case u'f':
        tokens_.push_back({Kind::Never, {}});
        return;
    default:
        throw invalidFindText();
    }
}

bool FindPattern::spansParagraphs() const {
    // Only literal \r or \a tokens count, since ^? refuses both characters; without them the
    // caller can search one paragraph at a time.
    for (const Token& token : tokens_)
        if (token.kind == Kind::Literal && (token.character == u'\r' || token.character == u'\a'))
            return true;
    return false;
}

bool FindPattern::tokenMatches(const Token& token, QChar c) const {
    // The object placeholder answers only ^g, never a literal or ^?, and ^g answers nothing else.
    if (c == QChar(objectPlaceholder))
        return token.kind == Kind::Object;
    switch (token.kind) {
    case Kind::Literal:
        return sameCharacter(token.character, c, matchCase_);
    case Kind::AnyCharacter:
        return c != u'\r' && c != u'\a';
    case Kind::AnyDigit:
        return c.isDigit();
    case Kind::AnyLetter:
        return c.isLetter();
    case Kind::WhiteSpace:
        return c == u' ' || c == u'\t' || c == QChar(0x00A0);
    case Kind::Object:
    case Kind::Never:
        return false;
    }
    return false;
}

bool FindPattern::edgeIsWordCharacter(const Token& token, QStringView text, qsizetype i) const {
    // A literal edge is judged by the text character it matched, ^# and ^$ edges always count and
    // other tokens never do, so a pattern starting with ^? gets no whole-word test at its start.
    switch (token.kind) {
    case Kind::Literal:
        return isWordCharacterAt(text, i);
    case Kind::AnyDigit:
    case Kind::AnyLetter:
        return true;
    default:
        return false;
    }
}

qsizetype FindPattern::matchAt(QStringView text, qsizetype at) const {
    // Gives the token count on a match, else -1.
    const auto length = static_cast<qsizetype>(tokens_.size());
    if (length == 0 || at + length > text.size())
        return -1;
    // Most positions fail on their first character: refuse them before the costlier boundary
    // tests.
    if (!tokenMatches(tokens_.front(), text[at]))
        return -1;
    // The cheap whole-word test comes before the characters: inside a long word, a long find
    // text is not compared at every position only to be refused there.
    if (!startHoldsAt(text, at))
        return -1;
    for (qsizetype k = 0; k < length; ++k)
        if (!tokenMatches(tokens_[k], text[at + k]))
            return -1;
    return endHoldsAt(text, at) ? length : -1;
}

bool FindPattern::boundsHoldAt(QStringView text, qsizetype at) const {
    // The edge tests of matchAt without comparing characters; an empty pattern or one running past
    // the text fails.
    const auto length = static_cast<qsizetype>(tokens_.size());
    return length > 0 && at + length <= text.size() && startHoldsAt(text, at) &&
           endHoldsAt(text, at);
}

bool FindPattern::plainWordBoundsHoldAt(QStringView text, qsizetype at, qsizetype length) {
    // Applies the whole-word rule to a given span whatever the options, unlike startHoldsAt and
    // endHoldsAt, which apply it only with matchWholeWord.
    if (length <= 0 || at + length > text.size() || !isCharacterBoundary(text, at) ||
        !isCharacterBoundary(text, at + length))
        return false;
    // A plain edge is a word's edge when it is a word character, as edgeIsWordCharacter says.
    const bool joinsBefore = isWordCharacterAt(text, at) && at > 0 && continuesWord(text, at - 1);
    const bool joinsAfter = isWordCharacterAt(text, at + length - 1) && at + length < text.size() &&
                            continuesWord(text, at + length);
    return !joinsBefore && !joinsAfter;
}

bool FindPattern::startHoldsAt(QStringView text, qsizetype at) const {
    const auto length = static_cast<qsizetype>(tokens_.size());
    // Both ends must be character boundaries even without whole-word, so no match splits a
    // character; at position 0 nothing precedes and the start holds.
    if (!isCharacterBoundary(text, at) || !isCharacterBoundary(text, at + length))
        return false;
    return !(wholeWord_ && edgeIsWordCharacter(tokens_.front(), text, at) && at > 0 &&
             continuesWord(text, at - 1));
}

bool FindPattern::endHoldsAt(QStringView text, qsizetype at) const {
    const auto length = static_cast<qsizetype>(tokens_.size());
    // Mirrors the start test on the last matched character; at the end of the text nothing follows
    // and the end holds.
    return !(wholeWord_ && edgeIsWordCharacter(tokens_.back(), text, at + length - 1) &&
             at + length < text.size() && continuesWord(text, at + length));
}

QString expandReplacement(const QString& replaceWith, QStringView found) {
    // replaceAll calls this with empty found text to validate before any change. Here only a digit
    // starts a numeric code, so ^u and class codes such as ^? throw.
    QString result;
    for (qsizetype i = 0; i < replaceWith.size();) {
        if (replaceWith[i] != u'^') {
            result += replaceWith[i++];
            continue;
        }
        if (++i >= replaceWith.size())
            throw invalidReplaceText();
        const QChar code = replaceWith[i];
        if (code.isDigit()) {
            const int value = readNumericCode(replaceWith, i);
            if (value <= 0 || value > 0xFFFF)
                throw invalidReplaceText();
            result += QChar(value);
        } else if (code == u'&') {
            // Inserts the whole found text; with empty found text, nothing.
            result += found;
            ++i;
        } else if (const QChar c = simpleCaretCharacter(code); !c.isNull()) {
            result += c;
            ++i;
        } else {
            throw invalidReplaceText();
        }
    }
    return result;
}

} // namespace wordproc
