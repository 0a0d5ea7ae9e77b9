#pragma once

// The word-processing package kinds: the extension, the main part's content type, and whether
// the kind may hold macros. Reading accepts any of them; saving fits the package to the
// target's extension, since word processors refuse a file whose type does not match it.

#include <QString>

namespace wordproc {

struct PackageKind {
    const char* extension;
    const char* mainContentType;
    bool macroEnabled;
};

inline constexpr PackageKind packageKinds[] = {
    {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml",
     false},
    {"docm", "application/vnd.ms-word.document.macroEnabled.main+xml", true},
    {"dotx", "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml",
     false},
    {"dotm", "application/vnd.ms-word.template.macroEnabledTemplate.main+xml", true},
};

// Whether the content type is that of a word-processing main part.
inline bool isWordMainContentType(const QString& type) {
    for (const PackageKind& kind : packageKinds)
        if (type == QLatin1String(kind.mainContentType))
            return true;
    return false;
}

} // namespace wordproc
