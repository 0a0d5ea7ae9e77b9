#pragma once

// An Open Packaging Convention package (.docx and its macro and template variants): its
// parts as bytes, their content types and relationships. Parts the program does not
// understand are kept byte for byte and written back unchanged.

#include <QByteArray>
#include <QString>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace wordproc {

struct ContentTypes;

// Bounds that keep a hostile package from exhausting the machine.
struct PackageLimits {
    qint64 maxPartBytes = 256ll << 20;   // uncompressed size of one part
    qint64 maxTotalBytes = 1024ll << 20; // uncompressed size of all parts together
    qint64 maxCompressionRatio = 1000;   // uncompressed / compressed, per part above...
    // ...this size only: below it the part and total caps bound the cost, and blank pictures
    // legitimately compress a thousandfold.
    qint64 ratioCheckedAbove = 64ll << 20;
    int maxParts = 20000;
};

struct Relationship {
    QString id;     // "rId5"
    QString type;   // full relationship type URI
    QString target; // as written in the .rels part (relative to the source's folder)
    bool external = false;
};

class Package {
public:
    // Reads a package from disk within the limits. Raises automation::Error whose
    // description names the file and the reason (missing, unreadable, not a package,
    // encrypted, too large, no main document part, wrong content type).
    static Package read(const QString& path, const PackageLimits& limits = {});
    // A minimal valid word-processing package with an empty body, default styles and
    // settings.
    static Package blankDocument();
    // A package made of the given parts (name without leading "/" -> bytes); content types
    // and relationships are read from the parts themselves. For tests and generators.
    static Package fromParts(std::map<QString, QByteArray> parts);

    // Part names never start with "/": "word/document.xml".
    bool hasPart(const QString& name) const;
    // The part's bytes; empty when there is no such part.
    QByteArray part(const QString& name) const;
    // Creates or replaces a part; registers its content type when one is given.
    void setPart(const QString& name, const QByteArray& bytes, const QString& contentType = {});
    void removePart(const QString& name) { removeParts({name}); }
    // Removes the parts with one rewrite of the content types, however many there are.
    void removeParts(const std::set<QString>& names);
    std::vector<QString> partNames() const;
    // The content type of the part (from [Content_Types].xml); empty when unknown.
    QString contentType(const QString& name) const;

    // The part the package relationship "officeDocument" points to, e.g. "word/document.xml".
    QString mainPartName() const;

    // Relationships of a part ("" for the package's own relationships).
    std::vector<Relationship> relationships(const QString& sourcePart) const;
    // The related part's name, resolved against the source part's folder; empty when the
    // relationship is external or absent.
    QString resolveTarget(const QString& sourcePart, const QString& relationshipId) const;
    // Adds a relationship and returns its new, unused id.
    QString addRelationship(const QString& sourcePart, const QString& type, const QString& target,
                            bool external = false);
    // Removes the relationships, in one rewrite of the source's relationship part; the
    // parts they lead to stay.
    void removeRelationships(const QString& sourcePart, const std::set<QString>& ids);
    // The first relationship of the given type, or an empty Relationship.
    Relationship findRelationship(const QString& sourcePart, const QString& type) const;

    // Copies a part of another package into this one, with every part it refers to through
    // its relationships, renaming parts whose names are taken here. Returns the name the
    // part got here. `copied` maps source names to names here and is reused across calls,
    // so a part shared by several copied parts is copied once.
    QString importPart(const Package& source, const QString& sourcePart,
                       std::map<QString, QString>& copied);

    // Writes the package as a zip to a temporary file in the target folder and renames it
    // over the target, so a failed save leaves no broken file. Raises automation::Error
    // naming the file on failure.
    void write(const QString& path) const;

private:
    // Called whenever a part changes or goes.
    void forgetParsed(const QString& name);
    const ContentTypes& contentTypes() const;
    const std::vector<Relationship>& cachedRelationships(const QString& sourcePart) const;

    // The bytes of a part, inflated from the file read on first use.
    const QByteArray& bytesOf(std::map<QString, QByteArray>::const_iterator part) const;

    // Parts still deflated in the file read hold no bytes here until first used.
    mutable std::map<QString, QByteArray> parts_;
    mutable std::map<QString, quint64> deferred_; // name -> entry index in sourceArchive_
    // Relationship and content-type parts are kept as parts and edited in place, so
    // nothing in them is lost.
    QString fileName_; // names the file in errors about its parts
    // The file read, and its parts still as they were there (name -> entry index), deflated:
    // a part written unchanged is copied from it, not deflated again. Copies of the package
    // share it.
    std::shared_ptr<const QByteArray> sourceArchive_;
    std::map<QString, quint64> unchanged_;
    // Parsed forms of those parts, dropped whenever the part changes.
    mutable std::shared_ptr<const ContentTypes> contentTypes_;
    mutable std::map<QString, std::vector<Relationship>> relationships_;
};

// A file written to a temporary file beside `path` and renamed over it on commit; dropped
// when not committed. A link at `path` is followed, and the file it leads to is replaced
// keeping its permissions. The name is used as its exact bytes, so a name that is not UTF-8
// is written too. Raises automation::Error naming the file on failure.
class AtomicFile {
public:
    explicit AtomicFile(const QString& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void write(QByteArrayView bytes);
    void commit();

private:
    void discard();

    QString path_;
    QByteArray target_;    // the file replaced, links followed
    QByteArray temporary_; // beside it; empty once renamed or dropped
    int descriptor_ = -1;
};

// Writes bytes to a temporary file beside `path` and renames it over `path`. Raises
// automation::Error naming the file on failure.
void writeFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace wordproc
