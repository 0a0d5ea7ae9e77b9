#include "content_types.h"
#include "open_error.h"
#include "package.h"
#include "package_kinds.h"
#include "zip_archive.h"

#include <QFile>
#include <QFileInfo>

namespace wordproc {

namespace {

// Password-protected packages and the older binary format are compound files, not zips.
bool isCompoundFile(const QByteArray& bytes) {
    return bytes.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
}

} // namespace

Package Package::read(const QString& path, const PackageLimits& limits) {
    const QByteArray bytes = readFileWithin(path, limits.maxTotalBytes);
    // libzip takes an empty file for an empty archive.
    if (bytes.isEmpty())
        throw openError(path, QStringLiteral("the file is empty"));
    if (isCompoundFile(bytes))
        throw openError(path, notWordDocument(QStringLiteral(
                                  "it is password protected or in the older .doc format")));
    // A template's styles run to hundreds of KB that nothing may read: large parts wait
    // deflated until used, and a save copies them as they are when they were not.
    ZipContents contents = readZipArchive(bytes, path, limits, 64 << 10);
    for (const auto& [name, index] : contents.deferred)
        contents.entries.emplace(name, QByteArray());
    Package package = fromParts(std::move(contents.entries));
    package.fileName_ = path;
    package.sourceArchive_ = std::make_shared<const QByteArray>(bytes);
    package.unchanged_ = std::move(contents.deflated);
    package.deferred_ = std::move(contents.deferred);
    if (!package.hasPart(QString::fromLatin1(contentTypesPartName)))
        throw openError(path, notWordDocument(QStringLiteral("no content types part")));
    const QString main = package.mainPartName();
    if (main.isEmpty() || !package.hasPart(main))
        throw openError(path, notWordDocument(QStringLiteral("no main document part")));
    const QString type = package.contentType(main);
    if (!isWordMainContentType(type))
        throw openError(path, QStringLiteral("the file is not a Word document (its main part has "
                                             "the content type \"%1\")")
                                  .arg(type));
    return package;
}

} // namespace wordproc
