// What inline objects hold, so that paragraphs with different pictures, equations or text
// boxes never read as equal, while their text keeps one placeholder per object.

#include "document_state.h"
#include "wordproc/package/xml_names.h"

#include <QCryptographicHash>
#include <cstring>

namespace wordproc {

namespace {

bool startsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Attributes that name or number an object rather than say what it holds: a copy of the same
// picture gets a new drawing id and name, and paragraphs new revision and paragraph ids.
bool isIdentityAttribute(pugi::xml_node owner, const char* local) {
    // Drawing properties carry these names in every drawing namespace.
    const char* element = localName(owner);
    if ((!std::strcmp(element, "docPr") || !std::strcmp(element, "cNvPr")) &&
        (!std::strcmp(local, "id") || !std::strcmp(local, "name")))
        return true;
    return startsWith(local, "rsid") || !std::strcmp(local, "paraId") ||
           !std::strcmp(local, "textId") || !std::strcmp(local, "anchorId") ||
           !std::strcmp(local, "editId") || !std::strcmp(local, "spid");
}

class ObjectDigest {
public:
    ObjectDigest(const Package& package, const QString& mainPart)
        : package_(package), mainPart_(mainPart) {}

    QByteArray of(pugi::xml_node object) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        add(hash, object);
        return hash.result().toHex();
    }

private:
    void add(QCryptographicHash& hash, pugi::xml_node node) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            hash.addData(QByteArrayView("\x01"));
            hash.addData(QByteArrayView(node.value()));
            return;
        }
        if (node.type() != pugi::node_element)
            return;
        hash.addData(QByteArrayView("<"));
        hash.addData(QByteArrayView(localName(node)));
        for (pugi::xml_attribute attribute : node.attributes()) {
            const char* name = attribute.name();
            const char* colon = std::strrchr(name, ':');
            const char* local = colon ? colon + 1 : name;
            if (startsWith(name, "xmlns") || isIdentityAttribute(node, local))
                continue;
            hash.addData(QByteArrayView(" "));
            hash.addData(QByteArrayView(local));
            hash.addData(QByteArrayView("="));
            if (attributeIn(node, attribute, Namespace::Relationships))
                hash.addData(target(QString::fromUtf8(attribute.value())));
            else
                hash.addData(QByteArrayView(attribute.value()));
        }
        for (pugi::xml_node child : node.children())
            add(hash, child);
        hash.addData(QByteArrayView(">"));
    }

    // What a relationship id refers to: the bytes of the part (by digest), or the address of
    // an external target.
    QByteArray target(const QString& id) {
        if (const auto known = targets_.find(id); known != targets_.end())
            return known->second;
        QByteArray result = "?" + id.toUtf8();
        for (const Relationship& relationship : package_.relationships(mainPart_)) {
            if (relationship.id != id)
                continue;
            if (relationship.external) {
                result = "external:" + relationship.target.toUtf8();
            } else {
                const QString part = package_.resolveTarget(mainPart_, id);
                result =
                    package_.hasPart(part)
                        ? QCryptographicHash::hash(package_.part(part), QCryptographicHash::Sha256)
                              .toHex()
                        : "missing:" + part.toUtf8();
            }
        }
        targets_[id] = result;
        return result;
    }

    const Package& package_;
    QString mainPart_;
    std::map<QString, QByteArray> targets_;
};

} // namespace

QString Document::objectContent(Span span) const {
    span = d_->clamp(span);
    QString result;
    // Lines held as read hold no objects, whatever characters a text file's lines hold.
    if (span.start >= span.end || d_->plain || !text(span).contains(QChar(objectPlaceholder)))
        return result;
    // Only the main part changes while editing, so the package as read is up to date for
    // everything an object refers to.
    ObjectDigest digest(d_->package, d_->mainPartName);
    for (int slot = d_->slotAt(span.start); slot >= 0; slot = d_->index.nextAlive(slot)) {
        const Position start = d_->slotStart(slot);
        if (start >= span.end)
            break;
        for (const Piece& piece : d_->mapSlot(slot).pieces) {
            const Position at = start + piece.start;
            if (at >= span.start && at < span.end && !piece.isText() &&
                d_->paragraphSlots[slot].text[piece.start] == QChar(objectPlaceholder))
                result += QString::fromLatin1(digest.of(piece.node)) + u' ';
        }
    }
    return result;
}

} // namespace wordproc
