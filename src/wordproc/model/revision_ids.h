#pragma once

// Ids for new revision elements: none that the document already uses, none negative, and
// never past the largest the format allows, whatever ids the document holds.

#include "wordproc/package/package.h"

#include <pugixml.hpp>
#include <set>

namespace wordproc {

class RevisionIds {
public:
    // The ids in use: every w:id of the main part and of the stories it leads to (headers,
    // footers, notes, comments), which share the revisions' numbering.
    RevisionIds(const pugi::xml_document& mainPart, const Package& package,
                const QString& mainPartName);

    // Above every id in use while there is room there (so a document's new ids follow its
    // own), else the lowest one free.
    int next();

private:
    void collect(const pugi::xml_node& root);

    std::set<int> used_;
    long long next_ = 1;
    bool fromBelow_ = false;
};

} // namespace wordproc
