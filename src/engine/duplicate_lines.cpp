#include "duplicate_lines.h"

#include "engine/direct_access.h"
#include "engine/main_range.h"
#include "engine/text_rules.h"
#include "engine/word_class.h"

#include <QHash>
#include <algorithm>
#include <limits>
#include <vector>

namespace engine {

namespace {

using automation::Object;
using automation::TextSpan;

// ---------------------------------------------------------------- the steps

// The mode's state for one document: a failing step leaves each value as it was, across
// scans too. `Story` is how the paragraphs are reached: by member name or directly.
template <class Story> class LineRemoval {
public:
    using Paragraph = typename Story::Paragraph;

    LineRemoval(app::ErrorTrap& trap, Story& story, RemovalCount& removalCount)
        : trap_(trap), story_(story), removalCount_(removalCount) {}

    void run() {
        if (!trap_.test(130, [&] { return story_.paragraphCount() > 1; }))
            return;
        trap_.step(132, [&] { current_ = story_.first(); });
        while (!Story::isNothing(current_)) { // 134
            scan();
            trap_.step(170, [&] { current_ = story_.next(current_); });
            if (trap_.exitTest(172, [&] { return limitReached(); }))
                return;
        }
    }

private:
    // Compares the current paragraph with those after it and deletes the equal ones.
    void scan() {
        trap_.step(144, [&] { candidate_ = story_.next(current_); });
        while (!Story::isNothing(candidate_)) { // 146
            trap_.step(148, [&] { candidateText_ = ComparedText(story_.text(candidate_)); });
            trap_.step(150, [&] { referenceText_ = ComparedText(story_.text(current_)); });
            if (trap_.test(152, [&] { return sameLines(); })) {
                // A copy that cannot be removed (an empty cell's paragraph, tracked content)
                // stays where it is and does not count: the scan moves on past it.
                bool removed = true;
                trap_.step(154, [&] { removed = story_.erase(candidate_); });
                if (removed) {
                    trap_.step(156, [&] { candidate_ = story_.previous(candidate_); });
                    trap_.step(158, [&] { removalCount_ = incremented(removalCount_); });
                }
            }
            trap_.step(160, [&] { candidate_ = story_.nextToCompare(candidate_, referenceText_); });
            trap_.step(162, [&] { story_.yield(); });
            if (trap_.test(164, [&] { return !Story::isNothing(candidate_); }) &&
                trap_.exitTest(166, [&] { return IsBlankText(story_.text(candidate_)); }))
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
               story_.objectContent(current_) == story_.objectContent(candidate_);
    }

    bool limitReached() const { return removalCount_ >= story_.paragraphCount(); }

    app::ErrorTrap& trap_;
    Story& story_;
    RemovalCount& removalCount_;
    Paragraph current_{};
    Paragraph candidate_{};
    QString candidateText_;
    QString referenceText_;
};

// ---------------------------------------------------------------- by member name

class ParagraphsByName {
public:
    using Paragraph = Object;

    ParagraphsByName(const Object& document, platform::MessageLoop& loop)
        : document_(document), loop_(loop) {}

    static bool isNothing(const Object& paragraph) { return paragraph.isNothing(); }

    std::int32_t paragraphCount() const {
        return MainRangeCount(document_, QStringLiteral("Paragraphs"));
    }
    Object first() const {
        return MainRange(document_)
            .get(QStringLiteral("Paragraphs"), {index16(1)})
            .toObject()
            .get(QStringLiteral("Range"))
            .toObject();
    }
    Object next(const Object& range) const {
        return range.get(QStringLiteral("Next"), {paragraphUnit()}).toObject();
    }
    Object previous(const Object& range) const {
        return range.get(QStringLiteral("Previous"), {paragraphUnit()}).toObject();
    }
    Object nextToCompare(const Object& range, const QString&) const { return next(range); }
    QString text(const Object& range) const { return range.get(QStringLiteral("Text")).toText(); }
    QString objectContent(const Object& range) const {
        return range.get(QStringLiteral("ObjectContent")).toText();
    }
    // Delete gives the number of units it removed; a backend that gives nothing removed the
    // range.
    bool erase(const Object& range) const {
        const automation::Variant removed = range.call(QStringLiteral("Delete"));
        return removed.isEmpty() || removed.toLong() != 0;
    }
    void yield() const { loop_.yield(); }

private:
    const Object& document_;
    platform::MessageLoop& loop_;
};

// ---------------------------------------------------------------- directly, with an index

// Paragraphs reached directly, with an index of their compared texts so that a scan moves
// straight to the next paragraph it would stop at (an equal or a blank one): the paragraphs
// between would only have been compared, found different and passed.
class IndexedParagraphs {
public:
    using Paragraph = DirectSpan;

    IndexedParagraphs(automation::DirectStory& story, platform::MessageLoop& loop)
        : story_(story), yield_(loop) {}

    static bool isNothing(const DirectSpan& paragraph) { return !paragraph; }

    std::int32_t paragraphCount() const { return story_.paragraphCount(); }
    DirectSpan first() const { return story_.paragraph(0); }
    DirectSpan next(const DirectSpan& span) const { return story_.nextParagraph(checked(span)); }
    DirectSpan previous(const DirectSpan& span) const {
        return story_.previousParagraph(checked(span));
    }
    QString text(const DirectSpan& span) const { return story_.text(checked(span)); }
    QString objectContent(const DirectSpan& span) const {
        return story_.objectContent(checked(span));
    }
    void yield() { yield_(); }

    bool erase(DirectSpan& span) {
        const int before = story_.paragraphCount();
        const int ordinal = story_.paragraphOrdinalAt(checked(span).start);
        const automation::Deletion deletion = story_.erase(*span);
        span = deletion.range;
        if (!deletion.removed) {
            // Unchanged, it cannot be removed the next time either (an empty cell keeps its
            // paragraph): no later scan needs to stop at it, or the scans of a table's empty
            // cells would each pass all the others.
            indexOnce();
            const int id = idAt(ordinal);
            forget(id);
            kept_[id] = 1;
            return false;
        }
        if (!indexed_)
            return true;
        const int id = idAt(ordinal);
        const int after = story_.paragraphCount();
        if (after == before - 1) {
            forget(id);
            markRemoved(id);
        } else if (after == before) { // emptied in place (a cell keeps its last paragraph)
            forget(id);
            learn(id, ComparedText(story_.text(story_.paragraph(ordinal))));
        } else {
            build();
        }
        return true;
    }

    DirectSpan nextToCompare(const DirectSpan& span, const QString& reference) {
        // Most scans stop within a few paragraphs (blocks are short): until one runs on,
        // look at the paragraphs directly and leave the index unbuilt.
        DirectSpan next = this->next(span);
        for (int looked = 0; next && !indexed_ && looked < LookAhead; ++looked) {
            const QString text = story_.text(*next);
            if (comparesEqual(text, reference) || IsBlankText(text))
                return next;
            next = story_.nextParagraph(*next);
        }
        if (!next)
            return next;
        indexOnce();
        const int id = idAt(story_.paragraphOrdinalAt(next->start));
        if (blank_[id] || (texts_[id] == reference && !kept_[id]))
            return next;
        int stop = firstAfter(blanks_, id);
        if (const auto equal = idsByText_.constFind(reference); equal != idsByText_.cend())
            stop = std::min(stop, firstAfter(*equal, id));
        if (stop == NoId)
            return std::nullopt;
        return story_.paragraph(ordinalOf(stop));
    }

private:
    static constexpr int NoId = std::numeric_limits<int>::max();
    static constexpr int LookAhead = 16;

    // Id lists are kept ascending: the index is built in document order.
    using Ids = std::vector<int>;

    static int firstAfter(const Ids& ids, int id) {
        const auto it = std::upper_bound(ids.begin(), ids.end(), id);
        return it == ids.end() ? NoId : *it;
    }
    static void insert(Ids& ids, int id) {
        ids.insert(std::lower_bound(ids.begin(), ids.end(), id), id);
    }
    static void remove(Ids& ids, int id) {
        const auto it = std::lower_bound(ids.begin(), ids.end(), id);
        if (it != ids.end() && *it == id)
            ids.erase(it);
    }

    // Read in the first step that needs it, so a failure is reported like the step's own.
    void indexOnce() {
        if (!indexed_)
            build();
    }

    // Ids are the paragraphs' ordinals when the index was built; removed ones stay counted
    // out in a Fenwick tree.
    void build() {
        const int count = story_.paragraphCount();
        texts_.assign(count, QString());
        blank_.assign(count, 0);
        kept_.assign(count, 0);
        idsByText_.clear();
        blanks_.clear();
        alive_.assign(count + 1, 0);
        for (int id = 0; id < count; ++id) {
            learn(id, ComparedText(story_.text(story_.paragraph(id))));
            addAlive(id, 1);
        }
        indexed_ = true;
    }

    void learn(int id, const QString& compared) {
        texts_[id] = compared;
        blank_[id] = TrimSpaces(compared).isEmpty();
        insert(idsByText_[compared], id);
        if (blank_[id])
            insert(blanks_, id);
    }

    void forget(int id) {
        const auto it = idsByText_.find(texts_[id]);
        if (it != idsByText_.end() && (remove(*it, id), it->empty()))
            idsByText_.erase(it);
        remove(blanks_, id);
    }

    void markRemoved(int id) { addAlive(id, -1); }

    void addAlive(int id, int delta) {
        for (int i = id + 1; i < static_cast<int>(alive_.size()); i += i & -i)
            alive_[i] += delta;
    }

    int ordinalOf(int id) const {
        int before = 0;
        for (int i = id; i > 0; i -= i & -i)
            before += alive_[i];
        return before;
    }

    // Whether the paragraph's ComparedText is `reference`, without making it when, as mostly,
    // its one carriage return ends it.
    static bool comparesEqual(const QString& paragraphText, const QString& reference) {
        const qsizetype first = paragraphText.indexOf(QChar(13));
        if (first >= 0 && first == paragraphText.size() - 1)
            return QStringView(paragraphText).first(first) == reference;
        return ComparedText(paragraphText) == reference;
    }

    // The id of the alive paragraph with the given ordinal.
    int idAt(int ordinal) const {
        int position = 0;
        int remaining = ordinal + 1;
        int step = 1;
        while (step * 2 < static_cast<int>(alive_.size()))
            step *= 2;
        for (; step > 0; step /= 2) {
            const int next = position + step;
            if (next < static_cast<int>(alive_.size()) && alive_[next] < remaining) {
                position = next;
                remaining -= alive_[next];
            }
        }
        return position; // the 1-based tree index position + 1, as a 0-based id
    }

    automation::DirectStory& story_;
    PacedYield yield_;
    bool indexed_ = false;
    std::vector<QString> texts_;
    std::vector<char> blank_;
    std::vector<char> kept_; // an erase left it as it was
    QHash<QString, Ids> idsByText_;
    Ids blanks_;
    std::vector<int> alive_; // Fenwick tree over ids, 1-based
};

} // namespace

QString ComparedText(const QString& paragraphText) {
    // Mostly the one carriage return is the paragraph's last character: cut it off.
    const qsizetype first = paragraphText.indexOf(QChar(13));
    if (first < 0)
        return paragraphText;
    if (first == paragraphText.size() - 1)
        return paragraphText.first(first);
    return QString(paragraphText).remove(QChar(13));
}

bool IsBlankText(const QString& paragraphText) {
    // What is left of it once its carriage returns go and its plain spaces are trimmed.
    return std::all_of(paragraphText.begin(), paragraphText.end(),
                       [](QChar c) { return c == QLatin1Char(' ') || c == QChar(13); });
}

void RemoveDuplicateLines(app::ErrorTrap& trap, const Object& workingCopy,
                          RemovalCount& removalCount, platform::MessageLoop& loop,
                          RemovalPath path) {
    if (const DirectAccess direct = DirectAccess::of(workingCopy, path)) {
        IndexedParagraphs story(direct.story(), loop);
        LineRemoval(trap, story, removalCount).run();
        return;
    }
    ParagraphsByName story(workingCopy, loop);
    LineRemoval(trap, story, removalCount).run();
}

} // namespace engine
