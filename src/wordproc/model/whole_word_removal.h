#pragma once

// Removing every later whole-word match of one find text after another, as a walk over a
// document's words does, without searching every paragraph each time: an index of the words
// and other characters each paragraph holds names the paragraphs that can hold a match, and
// those alone are searched, each by Document::replaceAll.

#include "document.h"
#include "find_pattern.h"

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace wordproc {

class WholeWordRemoval {
public:
    // Indexes the document as it stands; every later edit must come through this object.
    explicit WholeWordRemoval(Document& document);

    // Does what replaceAll({from, end of story}, findText, "", options) does for a search
    // that matches whole words and ignores case; raises the same errors.
    void removeFrom(Position from, const QString& findText);

private:
    // What replaceAll({from, end of the paragraph}, ...) does for a pattern that cannot match
    // a paragraph mark, without parsing the find text again for every paragraph.
    int removeInParagraph(const FindPattern& pattern, Span paragraph, Position from);
    // The first match in the paragraph (up to its end as it now stands) from the position.
    std::optional<Span> nextMatch(const FindPattern& pattern, Span paragraph, Position from) const;
    // Keys a paragraph can hold a match of the find text under.
    static QString keyOf(QStringView findText);
    void index(int paragraph);
    void forget(int paragraph);
    // Takes the paragraph out of the key's list (not the key out of the paragraph's).
    void removeKey(int paragraph, const QString& key);

    Document& document_;
    FindOptions options_;
    QHash<QString, std::vector<int>> paragraphsByKey_; // ascending
    std::vector<std::vector<QString>> keysByParagraph_;
};

} // namespace wordproc
