// libFuzzer target: any bytes as the main document part of a package either load or raise
// automation::Error; a loaded document survives walking, word splitting, a search, deleting
// its first paragraph and saving.

#include "automation/error.h"
#include "wordproc/model/document.h"

#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace {

using namespace wordproc;

void exercise(Document& document) {
    for (int i = 0; i < document.paragraphCount(); ++i)
        document.text(document.paragraph(i));
    document.wordCountIn(document.content());
    document.replaceAll(document.content(), QStringLiteral("a"), {}, {false, true});
    document.frameCount();
    document.erase(document.paragraph(0));
    static QTemporaryDir dir;
    document.save(dir.filePath(QStringLiteral("out.docx")), SaveFormat::Docx);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Package package = Package::blankDocument();
    package.setPart(package.mainPartName(),
                    QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    try {
        exercise(*Document::fromPackage(std::move(package), QStringLiteral("fuzz.docx")));
    } catch (const automation::Error&) {
        // Refusing the input is a correct outcome.
    }
    return 0;
}
