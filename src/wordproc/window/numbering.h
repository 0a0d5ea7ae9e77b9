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

private:
    // numFmt by abstract numbering and level, and the abstract numbering of each instance.
    std::map<std::pair<int, int>, QString> formats_;
    std::map<int, int> abstractOf_;
};

} // namespace wordproc::window
