#include "duplicate_lines.h"

#include "engine/text_rules.h"
#include "engine/word_class.h"

namespace engine {

namespace {

using automation::Object;

Object mainRange(const Object& document) {
    return document.get(QStringLiteral("Range")).toObject();
}

std::int32_t paragraphCount(const Object& document) {
    return mainRange(document)
        .get(QStringLiteral("Paragraphs"))
        .toObject()
        .get(QStringLiteral("count"))
        .toLong();
}

Object firstParagraph(const Object& document) {
    return mainRange(document)
        .get(QStringLiteral("Paragraphs"), {index16(1)})
        .toObject()
        .get(QStringLiteral("Range"))
        .toObject();
}

QString textOf(const Object& range) {
    return range.get(QStringLiteral("Text")).toText();
}

QString objectContent(const Object& range) {
    return range.get(QStringLiteral("ObjectContent")).toText();
}

Object nextParagraph(const Object& range) {
    return range.get(QStringLiteral("Next"), {paragraphUnit()}).toObject();
}

Object previousParagraph(const Object& range) {
    return range.get(QStringLiteral("Previous"), {paragraphUnit()}).toObject();
}

// Delete gives the number of units it removed; a backend that gives nothing removed the range.
bool deleteParagraph(const Object& range) {
    const automation::Variant removed = range.call(QStringLiteral("Delete"));
    return removed.isEmpty() || removed.toLong() != 0;
}

// The mode's state for one document: a failing step leaves each value as it was, across
// scans too.
class LineRemoval {
public:
    LineRemoval(app::ErrorTrap& trap, const Object& document, RemovalCount& removalCount,
                platform::MessageLoop& loop)
        : trap_(trap), document_(document), removalCount_(removalCount), loop_(loop) {}

    void run() {
        if (!trap_.test(130, [&] { return paragraphCount(document_) > 1; }))
            return;
        trap_.step(132, [&] { current_ = firstParagraph(document_); });
        while (!current_.isNothing()) { // 134
            scan();
            trap_.step(170, [&] { current_ = nextParagraph(current_); });
            if (trap_.exitTest(172, [&] { return limitReached(); }))
                return;
        }
    }

private:
    // Compares the current paragraph with those after it and deletes the equal ones.
    void scan() {
        trap_.step(144, [&] { candidate_ = nextParagraph(current_); });
        while (!candidate_.isNothing()) { // 146
            trap_.step(148, [&] { candidateText_ = ComparedText(textOf(candidate_)); });
            trap_.step(150, [&] { referenceText_ = ComparedText(textOf(current_)); });
            if (trap_.test(152, [&] { return sameLines(); })) {
                // A copy that cannot be removed (an empty cell's paragraph, tracked content)
                // stays where it is and does not count: the scan moves on past it.
                bool removed = true;
                trap_.step(154, [&] { removed = deleteParagraph(candidate_); });
                if (removed) {
                    trap_.step(156, [&] { candidate_ = previousParagraph(candidate_); });
                    trap_.step(158, [&] { removalCount_ = incremented(removalCount_); });
                }
            }
            trap_.step(160, [&] { candidate_ = nextParagraph(candidate_); });
            trap_.step(162, [&] { loop_.yield(); });
            if (trap_.test(164, [&] { return !candidate_.isNothing(); }) &&
                trap_.exitTest(166, [&] { return IsBlankText(textOf(candidate_)); }))
                return;
            if (trap_.exitTest(168, [&] { return limitReached(); }))
                return;
        }
    }

    // Equal texts hold equal objects only when what the objects hold is the same.
    bool sameLines() const {
        if (referenceText_ != candidateText_)
            return false;
        return !referenceText_.contains(QChar(ObjectCharacter)) ||
               objectContent(current_) == objectContent(candidate_);
    }

    bool limitReached() const { return removalCount_ >= paragraphCount(document_); }

    app::ErrorTrap& trap_;
    const Object& document_;
    RemovalCount& removalCount_;
    platform::MessageLoop& loop_;
    Object current_;
    Object candidate_;
    QString candidateText_;
    QString referenceText_;
};

} // namespace

QString ComparedText(const QString& paragraphText) {
    return QString(paragraphText).remove(QChar(13));
}

bool IsBlankText(const QString& paragraphText) {
    return TrimSpaces(ComparedText(paragraphText)).isEmpty();
}

void RemoveDuplicateLines(app::ErrorTrap& trap, const Object& workingCopy,
                          RemovalCount& removalCount, platform::MessageLoop& loop) {
    LineRemoval(trap, workingCopy, removalCount, loop).run();
}

} // namespace engine
