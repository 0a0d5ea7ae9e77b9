#include "package.h"
#include "part_name.h"
#include "relationships.h"

#include <set>

namespace wordproc {

// Walks the source's relationship graph with a work list rather than recursion: a hostile
// package may chain thousands of parts. Each part is written under its new name as soon as
// it is reached, which also reserves the name.
QString Package::importPart(const Package& source, const QString& sourcePart,
                            std::map<QString, QString>& copied) {
    if (const auto found = copied.find(sourcePart); found != copied.end())
        return found->second;
    // Part names compare without regard to case inside a package.
    std::set<QString> taken;
    for (const auto& entry : parts_)
        taken.insert(entry.first.toLower());
    const auto claim = [&](const QString& name) {
        QString here = name;
        while (taken.contains(here.toLower()))
            here = nextNameInSeries(here);
        taken.insert(here.toLower());
        copied.emplace(name, here);
        setPart(here, source.part(name), source.contentType(name));
        return here;
    };
    const QString result = claim(sourcePart);
    std::vector<QString> pending{sourcePart};
    while (!pending.empty()) {
        const QString name = pending.back();
        pending.pop_back();
        const QString sourceRelationships = relationshipsPartName(name);
        if (!source.hasPart(sourceRelationships))
            continue;
        const QString here = copied.at(name);
        const auto retarget = [&](const QString& target) {
            const QString related = resolvePartName(name, target);
            if (!source.hasPart(related) || isRelationshipsPart(related))
                return target; // a dangling link stays as it was
            auto found = copied.find(related);
            if (found == copied.end()) {
                claim(related);
                pending.push_back(related);
                found = copied.find(related);
            }
            return target.startsWith(u'/') ? u'/' + found->second
                                           : relativeTarget(here, found->second);
        };
        const QString hereRelationships = relationshipsPartName(here);
        setPart(hereRelationships,
                retargetRelationships(source.part(sourceRelationships), source.fileName_,
                                      sourceRelationships, retarget),
                source.contentType(sourceRelationships));
    }
    return result;
}

} // namespace wordproc
