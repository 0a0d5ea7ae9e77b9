#include "content_types.h"
#include "package.h"
#include "part_name.h"
#include "zip_archive.h"

namespace wordproc {

void Package::write(const QString& path) const {
    // Readers that sniff the format expect the content types first, then the package
    // relationships; the rest follow in name order so equal packages give equal files.
    const QString first[] = {QString::fromLatin1(contentTypesPartName), relationshipsPartName({})};
    std::vector<ZipEntry> entries;
    entries.reserve(parts_.size());
    const auto add = [&](const QString& name, const QByteArray& bytes) {
        const auto unchanged = unchanged_.find(name);
        entries.push_back(
            {name, &bytes,
             unchanged == unchanged_.end() ? std::nullopt : std::optional(unchanged->second)});
    };
    for (const QString& name : first) {
        if (const auto found = parts_.find(name); found != parts_.end())
            add(name, found->second);
    }
    for (const auto& [name, bytes] : parts_) {
        if (name != first[0] && name != first[1])
            add(name, bytes);
    }
    writeFileAtomically(path, writeZipArchive(entries, sourceArchive_.get(), path));
}

} // namespace wordproc
