/*
 * Makes a Save As target's format and file name agree. A recognised extension, in any letter case,
 * picks the format; any other name gets the chosen format's extension appended.
 */
#include "save_target.h"

#include <QFileInfo>

namespace wordproc::window {

std::optional<SaveFormat> formatNamedBy(const QString& path) {
    const QString suffix = QFileInfo(path).suffix();
    // The first format whose suffix matches wins, so the order of this list decides between
    // formats that share a suffix.
    for (SaveFormat format :
         {SaveFormat::Docx, SaveFormat::Text, SaveFormat::Odt, SaveFormat::Doc, SaveFormat::Rtf})
        if (suffix.compare(suffixOf(format), Qt::CaseInsensitive) == 0)
            return format;
    return std::nullopt;
}

SaveTarget agreeingWithItsName(SaveTarget target) {
    // A name ending in a dot gets only the suffix: "Notes." becomes "Notes" plus the suffix, and
    // "Notes" gets "." and then the suffix.
    if (const auto named = formatNamedBy(target.path))
        target.format = *named;
    else
        target.path += (target.path.endsWith(u'.') ? QString() : QStringLiteral(".")) +
                       suffixOf(target.format);
    return target;
}

} // namespace wordproc::window
