#pragma once

#include "wordproc/model/document.h"

#include <QString>
#include <optional>

namespace wordproc::window {

// Where Save As writes, in which format, and whether the removals go as tracked changes.
struct SaveTarget {
    QString path;
    SaveFormat format = SaveFormat::Docx;
    bool trackRemovals = false;
};

// The format a name asks for by an extension Save As writes (any letter case), if it has one.
std::optional<SaveFormat> formatNamedBy(const QString& path);

// The target made to agree with its name, as a word processor does: an extension Save As
// writes decides the format; any other name gets the chosen format's extension added.
SaveTarget agreeingWithItsName(SaveTarget target);

} // namespace wordproc::window
