#include "content_types.h"
#include "package.h"
#include "part_name.h"
#include "zip_archive.h"

namespace wordproc {

void Package::write(const QString& path) const {
    // Readers that sniff the format expect the content types first, then the package
    // relationships; the rest follow in name order so equal packages give equal files.
    const QString first[] = {QString::fromLatin1(contentTypesPartName), relationshipsPartName({})};
    std::vector<std::pair<QString, const QByteArray*>> entries;
    entries.reserve(parts_.size());
    for (const QString& name : first) {
        if (const auto found = parts_.find(name); found != parts_.end())
            entries.emplace_back(name, &found->second);
    }
    for (const auto& [name, bytes] : parts_) {
        if (name != first[0] && name != first[1])
            entries.emplace_back(name, &bytes);
    }
    writeFileAtomically(path, writeZipArchive(entries, path));
}

} // namespace wordproc
