// libFuzzer target: any bytes given to Package::read either load or raise automation::Error;
// the XML parts a loaded package holds go through parseXmlPart the same way.

#include "automation/error.h"
#include "wordproc/package/package.h"
#include "wordproc/package/xml.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace {

const QString& scratchFile() {
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("fuzz.docx"));
    return path;
}

void readAndParse(const QString& path) {
    wordproc::PackageLimits limits;
    limits.maxPartBytes = 16 << 20;
    limits.maxTotalBytes = 64 << 20;
    const wordproc::Package package = wordproc::Package::read(path, limits);
    for (const QString& name : package.partNames()) {
        if (name.endsWith(QStringLiteral(".xml")) || name.endsWith(QStringLiteral(".rels")))
            wordproc::parseXmlPart(package.part(name), path, name);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QFile file(scratchFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();
    try {
        readAndParse(scratchFile());
    } catch (const automation::Error&) {
        // Refusing the input is a correct outcome.
    }
    return 0;
}
