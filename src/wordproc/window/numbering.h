#pragma once

#include "wordproc/package/package.h"

#include <QTextListFormat>
#include <map>
#include <optional>

namespace wordproc::window {

// The list kinds of the numbering part: for each numbering instance and level, bullets or
// which kind of number. Start values, overrides and picture bullets are left out.
class Numbering {
public:
    // Reads the numbering part the main part refers to; empty when there is none.
    static Numbering fromPackage(const Package& package);

    // The list format of the instance's level; nullopt when unknown or numbering is off.
    std::optional<QTextListFormat> listFormat(int numberingId, int level) const;

    // Whether any instance has a level that is numbered rather than bulleted or plain.
    bool hasNumberedLevels() const { return numbered_; }
    // Whether the list's items are numbered rather than bulleted.
    static bool isNumbered(const QTextListFormat& list);
    // The marker a numbered list shows for its item of the number (counting from 1), as the
    // page's lists write it: "12.", "l.", "xii.".
    static QString itemText(const QTextListFormat& list, int number);

private:
    // numFmt by abstract numbering and level, and the abstract numbering of each instance.
    std::map<std::pair<int, int>, QString> formats_;
    std::map<int, int> abstractOf_;
    bool numbered_ = false;
};

} // namespace wordproc::window
