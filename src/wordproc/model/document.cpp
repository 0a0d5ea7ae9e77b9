// Opening and creating documents, the state behind them (settled before it is read), their
// identity, and the package as a renderer or a save reads it.

#include "automation/error.h"
#include "document_state.h"
#include "filename/native_files.h"
#include "wordproc/package/open_error.h"
#include "wordproc/package/xml.h"
#include "wordproc/package/xml_names.h"

#include <QFileInfo>
#include <algorithm>

namespace wordproc {

namespace {

// Compares lower-case suffixes only; open() lowers the file's suffix before asking, so
// "Report.DOCX" is taken as a package too.
bool isPackageSuffix(const QString& suffix) {
    return suffix == u"docx" || suffix == u"docm" || suffix == u"dotx" || suffix == u"dotm";
}

// Parses the package's main part; a main part without a body is refused.
void parseMainPart(Document::State& state, const QString& fileName) {
    state.mainPartName = state.package.mainPartName();
    const QByteArray bytes = state.package.part(state.mainPartName);
    // The part's size is kept and later handed to serializeXml when package() writes the main part
    // again.
    state.mainPartSize = bytes.size();
    // The parse is capped at maxParagraphs, so a small file cannot build a huge tree.
    state.xml = parseXmlPart(bytes, fileName, state.mainPartName, {.paragraphs = maxParagraphs});
    if (!childNamed(state.xml->document_element(), "body"))
        throw openError(fileName, QStringLiteral("the main document part has no body"));
}

// Other control characters are kept as they are (a form feed is a page break, as in the
// document's text); a null, though, is no text at all, and a document's XML would cut its
// line short at it.
void checkNoNull(const QString& path, const TextLines& lines) {
    // Each line's UTF-8 bytes are searched; the first null found refuses the whole file.
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines.utf8(i).contains('\0'))
            throw openError(path, QStringLiteral("it holds a null character, which is not text "
                                                 "(is it a binary file, or UTF-16 without a "
                                                 "byte-order mark?)"));
}

} // namespace

automation::Error noSuchMember() {
    return automation::Error(automation::errors::SubscriptOutOfRange,
                             QStringLiteral("The requested member of the collection does not "
                                            "exist."));
}

// ---------------------------------------------------------------- creation

Document::StateHolder::StateHolder(std::unique_ptr<State> state) : state_(std::move(state)) {}

Document::StateHolder::~StateHolder() = default;

Document::State* Document::StateHolder::operator->() const {
    // Every access through d_ first applies all removals still waiting, so members read the text
    // as it will stand; unsettled() skips this.
    if (state_->wordRemoval && state_->wordRemoval->hasWaiting())
        state_->wordRemoval->settleAll();
    return state_.get();
}

// Applies only what waits in the paragraphs the span touches, falling back to settling everything
// when positions could move.
Document::State& Document::settledFor(Span span) const {
    State& d = d_.unsettled();
    if (!d.wordRemoval || !d.wordRemoval->hasWaiting())
        return d;
    // The span is clamped so that slotAt gets positions inside the story; the max() makes an empty
    // span {10,10} use the slot holding 10 for both ends.
    span = d.clamp(span);
    const int first = d.slotAt(span.start);
    const int last = d.slotAt(std::max(span.start, span.end - 1));
    if (first == last) {
        // One paragraph: settling it cannot move positions inside it that the caller reads, so
        // only that slot is settled.
        d.wordRemoval->settle(first);
        return d;
    }
    // Positions past a paragraph that changes would move: all of it, then.
    for (int slot = first; slot >= 0 && slot <= last; slot = d.index.nextAlive(slot))
        if (d.wordRemoval->mayWaitIn(slot))
            return *d_;
    return d;
}

Document::Document(std::unique_ptr<State> state) : d_(std::move(state)) {}

Document::~Document() = default;

std::shared_ptr<Document> Document::open(const QString& path) {
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    auto state = std::make_unique<State>();
    state->name = info.fileName();
    state->sourceFile = filename::absolutePath(path);
    // Packages parse and rebuild below unless holdBody accepts the main part, in which case the
    // document keeps it without XML and returns at once.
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
        // A text file's main part is not the blank package's, so it is marked changed for
        // package() to write it again.
        state->mainPartChanged = true;
        // An empty file gets the blank document's parsed main part; otherwise each line is held as
        // a plain paragraph without XML.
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
    // Set after rebuild(); no part has been written from this state yet.
    state->mainPartChanged = true;
    return std::shared_ptr<Document>(new Document(std::move(state)));
}

// ---------------------------------------------------------------- identity

QString Document::name() const {
    return d_->name;
}

void Document::setName(const QString& name) {
    d_->name = name;
}

void Document::setSourceFile(const QString& path) {
    // The document's name follows the new path's file name.
    d_->name = QFileInfo(path).fileName();
    d_->sourceFile = path;
}

QString Document::sourceFile() const {
    return d_->sourceFile;
}

bool Document::isSaved() const {
    return d_->saved;
}

std::optional<TextFormat> Document::textFormat() const {
    return d_->textFormat;
}

// ---------------------------------------------------------------- renderer access

const pugi::xml_document& Document::mainXml() const {
    d_->ensureXml();
    return *d_->xml;
}

const Package& Document::package() const {
    // A held plain body writes its own part, so the XML is built only when there is none.
    const HeldBody* held = d_->plain ? d_->plain->body.get() : nullptr;
    if (!held)
        d_->ensureXml();
    // The main part is written into the package only after a change, and the flag is cleared so
    // later calls reuse those bytes; the new size is kept for the next write.
    if (d_->mainPartChanged) {
        QByteArray bytes = held ? held->part(d_->index) : serializeXml(*d_->xml, d_->mainPartSize);
        d_->mainPartSize = bytes.size();
        d_->package.setPart(d_->mainPartName, std::move(bytes));
        d_->mainPartChanged = false;
    }
    return d_->package;
}

} // namespace wordproc
