#include "duplicate_words.h"

#include "automation/error.h"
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

Object mainRange(const Object& document) {
    return document.get(QStringLiteral("Range")).toObject();
}

QString textOf(const Object& range) {
    return range.get(QStringLiteral("Text")).toText();
}

void removeLaterOccurrences(const Object& find, const QString& searchText) {
    find.callNamed(QStringLiteral("Execute"), {{QStringLiteral("FindText"), searchText},
                                               {QStringLiteral("ReplaceWith"), QString()},
                                               {QStringLiteral("Replace"), ReplaceAll},
                                               {QStringLiteral("Wrap"), StopAtEnd}});
}

// The mode's state for one document: a failing step leaves each value as it was.
class WordRemoval {
public:
    WordRemoval(app::ErrorTrap& trap, const Object& document, platform::MessageLoop& loop)
        : trap_(trap), document_(document), loop_(loop) {}

    void run() {
        if (!trap_.test(174, [&] { return wordCount() > 1; }))
            return;
        trap_.step(176, [&] {
            current_ = mainRange(document_).get(QStringLiteral("Words"), {index16(1)}).toObject();
        });
        while (!current_.isNothing()) { // 178
            if (trap_.test(188, [&] { return IsQualifyingWord(textOf(current_)); }))
                search();
            trap_.step(202, [&] {
                current_ = current_.get(QStringLiteral("Next"), {wordUnit()}).toObject();
            });
        }
    }

private:
    std::int32_t wordCount() const {
        return mainRange(document_)
            .get(QStringLiteral("Words"))
            .toObject()
            .get(QStringLiteral("count"))
            .toLong();
    }

    void search() {
        trap_.step(190, [&] { searchRange_ = mainRange(document_); });
        trap_.step(192, [&] {
            searchRange_.put(QStringLiteral("Start"), current_.get(QStringLiteral("End")));
        });
        trap_.step(194, [&] { find_ = searchRange_.get(QStringLiteral("find")).toObject(); });
        trap_.step(196, [&] { find_.put(QStringLiteral("MatchWholeWord"), true); });
        trap_.step(198, [&] { removeLaterOccurrences(find_, TrimWordSpaces(textOf(current_))); });
        trap_.step(200, [&] { loop_.yield(); });
    }

    app::ErrorTrap& trap_;
    const Object& document_;
    platform::MessageLoop& loop_;
    Object current_;
    Object searchRange_;
    Object find_;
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
                          platform::MessageLoop& loop) {
    WordRemoval(trap, workingCopy, loop).run();
}

} // namespace engine
