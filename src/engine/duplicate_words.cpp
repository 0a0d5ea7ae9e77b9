#include "duplicate_words.h"

#include "automation/error.h"
#include "engine/main_range.h"
#include "engine/text_rules.h"
#include "engine/word_class.h"

#include <cstdint>

namespace engine {

namespace {

using automation::Object;
using automation::Variant;

constexpr int LastNonQualifyingCode = 47;
constexpr std::int32_t ReplaceAll = 2;
constexpr std::int32_t StopAtEnd = 0;

// ---------------------------------------------------------------- the steps

// The walk for one document: a failing step leaves each value as it was. `Story` is how the
// words are reached and searched: by member name or directly.
template <class Story> class WordRemoval {
public:
    using Word = typename Story::Word;

    WordRemoval(app::ErrorTrap& trap, Story& story) : trap_(trap), story_(story) {}

    void run() {
        if (!trap_.test(174, [&] { return story_.hasTwoWords(); }))
            return;
        trap_.step(176, [&] { current_ = story_.first(); });
        while (!Story::isNothing(current_)) { // 178
            if (trap_.test(188, [&] { return IsQualifyingWord(story_.text(current_)); }))
                story_.removeLaterOccurrences(trap_, current_);
            trap_.step(202, [&] { current_ = story_.next(current_); });
        }
    }

private:
    app::ErrorTrap& trap_;
    Story& story_;
    Word current_{};
};

// ---------------------------------------------------------------- by member name

QString textOf(const Object& range) {
    return range.get(QStringLiteral("Text")).toText();
}

class WordsByName {
public:
    using Word = Object;

    WordsByName(const Object& document, platform::MessageLoop& loop)
        : document_(document), loop_(loop) {}

    static bool isNothing(const Object& word) { return word.isNothing(); }

    bool hasTwoWords() const { return MainRangeCount(document_, QStringLiteral("Words")) > 1; }
    Object first() const {
        return MainRange(document_).get(QStringLiteral("Words"), {index16(1)}).toObject();
    }
    Object next(const Object& word) const {
        return word.get(QStringLiteral("Next"), {wordUnit()}).toObject();
    }
    QString text(const Object& word) const { return textOf(word); }

    // One replace-all over the rest of the document.
    void removeLaterOccurrences(app::ErrorTrap& trap, const Object& current) {
        trap.step(190, [&] { searchRange_ = MainRange(document_); });
        trap.step(192, [&] {
            searchRange_.put(QStringLiteral("Start"), current.get(QStringLiteral("End")));
        });
        trap.step(194, [&] { find_ = searchRange_.get(QStringLiteral("find")).toObject(); });
        trap.step(196, [&] { find_.put(QStringLiteral("MatchWholeWord"), true); });
        trap.step(198, [&] {
            find_.callNamed(QStringLiteral("Execute"),
                            {{QStringLiteral("FindText"), TrimWordSpaces(textOf(current))},
                             {QStringLiteral("ReplaceWith"), QString()},
                             {QStringLiteral("Replace"), ReplaceAll},
                             {QStringLiteral("Wrap"), StopAtEnd}});
        });
        trap.step(200, [&] { loop_.yield(); });
    }

private:
    const Object& document_;
    platform::MessageLoop& loop_;
    Object searchRange_;
    Object find_;
};

// ---------------------------------------------------------------- directly

// Words reached directly; the backend searches only the paragraphs that can hold a match.
class DirectWords {
public:
    using Word = DirectSpan;

    DirectWords(automation::DirectStory& story, platform::MessageLoop& loop)
        : story_(story), yield_(loop) {}

    static bool isNothing(const DirectSpan& word) { return !word; }

    bool hasTwoWords() const { return story_.wordCount(2) > 1; }
    DirectSpan first() const { return story_.firstWord(); }
    DirectSpan next(const DirectSpan& word) const { return story_.nextWord(checked(word)); }
    QString text(const DirectSpan& word) const { return story_.text(checked(word)); }

    void removeLaterOccurrences(app::ErrorTrap& trap, const DirectSpan& current) {
        trap.step(198, [&] {
            story_.removeWholeWordsFrom(checked(current).end, TrimWordSpaces(text(current)));
        });
        trap.step(200, [&] { yield_(); });
    }

private:
    automation::DirectStory& story_;
    PacedYield yield_;
};

} // namespace

bool IsQualifyingWord(const QString& wordText) {
    if (wordText.isEmpty())
        throw automation::Error(automation::errors::InvalidProcedureCall,
                                QStringLiteral("Invalid procedure call or argument"));
    // Every character is representable here, and UTF-16 agrees with ASCII below 128; a
    // character beyond 16 bits is judged by its first code unit. A word of spaces of any
    // kind is passed over as one of plain spaces is.
    return wordText.at(0).unicode() > LastNonQualifyingCode && !IsWordSpace(wordText.at(0));
}

void RemoveDuplicateWords(app::ErrorTrap& trap, const Object& workingCopy,
                          platform::MessageLoop& loop, RemovalPath path) {
    if (const DirectAccess direct = DirectAccess::of(workingCopy, path)) {
        DirectWords story(direct.story(), loop);
        WordRemoval(trap, story).run();
        return;
    }
    WordsByName story(workingCopy, loop);
    WordRemoval(trap, story).run();
}

} // namespace engine
