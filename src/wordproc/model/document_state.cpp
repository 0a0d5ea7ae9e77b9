// What a Document holds, read and set: its identity and its package as a renderer or a save
// reads it, every part up to date.

#include "document_state.h"

#include "automation/error.h"
#include "wordproc/package/xml.h"

#include <QFileInfo>

namespace wordproc {

automation::Error noSuchMember() {
    return automation::Error(automation::errors::SubscriptOutOfRange,
                             QStringLiteral("The requested member of the collection does not "
                                            "exist."));
}

QString Document::name() const {
    return d_->name;
}

void Document::setName(const QString& name) {
    d_->name = name;
}

// Also renames the document to the path's file name, so "/a/b/report.docx" gives the name
// "report.docx" and the full path is kept as the source file.
void Document::setSourceFile(const QString& path) {
    d_->name = QFileInfo(path).fileName();
    d_->sourceFile = path;
}

QString Document::sourceFile() const {
    return d_->sourceFile;
}

bool Document::isSaved() const {
    return d_->saved;
}

void Document::setSaved(bool saved) {
    d_->saved = saved;
}

std::optional<TextFormat> Document::textFormat() const {
    return d_->textFormat;
}

// Builds the XML first when the document holds only plain lines or a held body.
const pugi::xml_document& Document::mainXml() const {
    d_->ensureXml();
    return *d_->xml;
}

const Package& Document::package() const {
    // A held body supplies the main part's bytes itself, so no XML is built for it.
    const HeldBody* held = d_->plain ? d_->plain->body.get() : nullptr;
    if (!held)
        d_->ensureXml();
    // The main part is written back only while flagged as changed; clearing the flag lets repeated
    // calls return the package as it stands.
    if (d_->mainPartChanged) {
        QByteArray bytes = held ? held->part(d_->index) : serializeXml(*d_->xml, d_->mainPartSize);
        // Kept so the next serialization knows the room the part needs.
        d_->mainPartSize = bytes.size();
        d_->package.setPart(d_->mainPartName, std::move(bytes));
        d_->mainPartChanged = false;
    }
    return d_->package;
}

} // namespace wordproc
