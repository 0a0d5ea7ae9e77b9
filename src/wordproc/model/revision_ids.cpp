/*
 * Gathers every id attribute from the main part and from the header, footer, note and comment
 * parts it links to, then hands out new ids through next(). New ids count up from one past the
 * largest in use. Once that passes INT_MAX, they are taken from 0 upward, skipping used ones, and
 * running out raises automation::Error.
 */
#include "revision_ids.h"

#include "automation/error.h"
#include "wordproc/package/part_name.h"
#include "wordproc/package/xml_names.h"

#include <climits>
#include <cstdlib>

namespace wordproc {

namespace {

bool isStoryPart(const Package& package, const QString& name) {
    const QString type = package.contentType(name);
    return type.startsWith(u"application/vnd.openxmlformats-officedocument.wordprocessingml.") &&
           (type.contains(u".header+") || type.contains(u".footer+") ||
            type.contains(u".footnotes+") || type.contains(u".endnotes+") ||
            type.contains(u".comments+"));
}

} // namespace

RevisionIds::RevisionIds(const pugi::xml_document& mainPart, const Package& package,
                         const QString& mainPartName) {
    collect(mainPart);
    for (const Relationship& relationship : package.relationships(mainPartName)) {
        if (relationship.external)
            continue;
        const QString name = resolvePartName(mainPartName, relationship.target);
        if (!isStoryPart(package, name))
            continue;
        const QByteArray bytes = package.part(name);
        pugi::xml_document story;
        // A story part that does not parse adds no ids.
        if (story.load_buffer(bytes.constData(), bytes.size()))
            collect(story);
    }
    // next_ is a long long, so a largest id of INT_MAX gives INT_MAX + 1 without overflow, and the
    // first next() then turns to the ids below.
    if (!used_.empty())
        next_ = *used_.rbegin() + 1ll;
}

void RevisionIds::collect(const pugi::xml_node& root) {
    // The predicate always returns false, so find_node visits the whole tree.
    root.find_node([this](const pugi::xml_node& node) {
        if (const pugi::xml_attribute id = attributeNamed(node, "id")) {
            char* end = nullptr;
            const long long value = std::strtoll(id.value(), &end, 10);
            // Values with no leading digits, negative values and values beyond int are ignored.
            if (end != id.value() && value >= 0 && value <= INT_MAX)
                used_.insert(static_cast<int>(value));
        }
        return false;
    });
}

int RevisionIds::next() {
    if (!fromBelow_ && next_ > INT_MAX) {
        fromBelow_ = true;
        next_ = 0;
    }
    if (fromBelow_) {
        // The used ids are walked once in order while the free ones below them are handed out.
        auto taken = used_.lower_bound(static_cast<int>(next_));
        // Example: with used {0, 1, 3} and next_ 0, ids 0 and 1 are passed over and 2 is returned.
        // The next call skips 3 and returns 4.
        while (taken != used_.end() && *taken == next_) {
            ++next_;
            ++taken;
        }
        if (next_ > INT_MAX)
            throw automation::Error(automation::errors::InvalidProcedureCall,
                                    QStringLiteral("The removals cannot be shown as tracked "
                                                   "changes: the document has no free change "
                                                   "number left."));
    }
    return static_cast<int>(next_++);
}

} // namespace wordproc
