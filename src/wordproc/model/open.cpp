// Opening and creating documents: a package, a text file, a package in memory or a blank
// document, each read into the state a Document holds.

#include "document_state.h"
#include "filename/native_files.h"
#include "whole_word_removal.h"
#include "wordproc/package/open_error.h"
#include "wordproc/package/xml.h"
#include "wordproc/package/xml_names.h"

#include <QFileInfo>

namespace wordproc {

namespace {

bool isPackageSuffix(const QString& suffix) {
    return suffix == u"docx" || suffix == u"docm" || suffix == u"dotx" || suffix == u"dotm";
}

// Parses the package's main part; a main part without a body is refused.
void parseMainPart(Document::State& state, const QString& fileName) {
    state.mainPartName = state.package.mainPartName();
    const QByteArray bytes = state.package.part(state.mainPartName);
    state.mainPartSize = bytes.size();
    state.xml = parseXmlPart(bytes, fileName, state.mainPartName, {.paragraphs = maxParagraphs});
    if (!childNamed(state.xml->document_element(), "body"))
        throw openError(fileName, QStringLiteral("the main document part has no body"));
}

// Other control characters are kept as they are (a form feed is a page break, as in the
// document's text); a null, though, is no text at all, and a document's XML would cut its
// line short at it.
void checkNoNull(const QString& path, const TextLines& lines) {
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines.utf8(i).contains('\0'))
            throw openError(path, QStringLiteral("it holds a null character, which is not text "
                                                 "(is it a binary file, or UTF-16 without a "
                                                 "byte-order mark?)"));
}

} // namespace

// Here, where the state is made and the type of its word removal is whole.
Document::State::State() = default;

Document::State::~State() = default;

Document::StateHolder::StateHolder(std::unique_ptr<State> state) : state_(std::move(state)) {}

Document::StateHolder::~StateHolder() = default;

Document::Document(std::unique_ptr<State> state) : d_(std::move(state)) {}

Document::~Document() = default;

std::shared_ptr<Document> Document::open(const QString& path) {
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    auto state = std::make_unique<State>();
    state->name = info.fileName();
    state->sourceFile = filename::absolutePath(path);
    if (isPackageSuffix(suffix)) {
        state->package = Package::read(path);
        state->mainPartName = state->package.mainPartName();
        if (state->holdBody(state->package.part(state->mainPartName), path))
            return std::shared_ptr<Document>(new Document(std::move(state)));
        parseMainPart(*state, path);
    } else if (suffix == u"txt") {
        TextFileLines file = readTextFileLines(path);
        checkNoNull(path, file.lines);
        state->package = Package::blankDocument();
        state->textFormat = file.format;
        state->mainPartChanged = true;
        if (file.lines.size() == 0) {
            parseMainPart(*state, path);
            state->rebuild(true);
        } else {
            state->mainPartName = state->package.mainPartName();
            state->holdPlainLines(std::make_shared<const TextLines>(std::move(file.lines)));
        }
        return std::shared_ptr<Document>(new Document(std::move(state)));
    } else if (!filename::exists(path)) {
        throw openError(path, QStringLiteral("the file does not exist"));
    } else {
        throw openError(path, QStringLiteral("the file type is not supported (.docx, .docm, "
                                             ".dotx, .dotm and .txt can be opened, and with "
                                             "LibreOffice .doc, .rtf, .odt and the other "
                                             "word-processor files it reads)"));
    }
    state->rebuild(true);
    return std::shared_ptr<Document>(new Document(std::move(state)));
}

std::shared_ptr<Document> Document::fromPackage(Package package, const QString& name) {
    auto state = std::make_unique<State>();
    state->name = name;
    state->package = std::move(package);
    parseMainPart(*state, name);
    state->rebuild(true);
    return std::shared_ptr<Document>(new Document(std::move(state)));
}

std::shared_ptr<Document> Document::createBlank() {
    auto state = std::make_unique<State>();
    state->package = Package::blankDocument();
    parseMainPart(*state, QStringLiteral("blank"));
    state->rebuild();
    state->mainPartChanged = true;
    return std::shared_ptr<Document>(new Document(std::move(state)));
}

} // namespace wordproc
