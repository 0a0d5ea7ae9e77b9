/*
 * Accepts or rejects tracked revisions directly on a pugixml body tree, and turns a body into a
 * text outline that tests can compare. Elements are matched by their local name with any prefix
 * ignored, while attributes are looked up by their "w:" names. Both acceptAllChanges and
 * rejectAllChanges first strip revision elements through settle, then repair paragraph marks or
 * paragraph properties. Outliner walks blocks, then paragraphs, inline containers and runs,
 * producing one line per paragraph. changedOutline parses the bytes, applies one of the two
 * functions and outlines the result.
 */
#include "tracked_changes.h"

#include <QString>
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace wordproc::test {

namespace {

// Returns the part of the name after the first colon: "w:p" gives "p", and "p" stays "p".
const char* local(const pugi::xml_node& node) {
    const char* name = node.name();
    const char* colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

// Only elements can match, so text nodes are never taken for a name.
bool named(const pugi::xml_node& node, const char* name) {
    return node.type() == pugi::node_element && std::strcmp(local(node), name) == 0;
}

// Collects every descendant whose local name is in names, in document order. The predicate always
// returns false, so find_node visits the whole subtree.
std::vector<pugi::xml_node> all(pugi::xml_node root, std::initializer_list<const char*> names) {
    std::vector<pugi::xml_node> found;
    root.find_node([&](const pugi::xml_node& node) {
        for (const char* name : names)
            if (named(node, name))
                found.push_back(node);
        return false;
    });
    return found;
}

// Returns the first direct child with the local name, or a null node. Because a null node has no
// children, calls can be chained as in child(child(child(p, "pPr"), "rPr"), "del").
pugi::xml_node child(const pugi::xml_node& node, const char* name) {
    for (pugi::xml_node c : node.children())
        if (named(c, name))
            return c;
    return {};
}

// A revision whose parent is rPr records a change to a mark rather than wrapping content, so
// settle always removes it whole.
bool isMarkProperty(const pugi::xml_node& node) {
    return named(node.parent(), "rPr");
}

// Moves each child in front of node, keeping their order, then removes the emptied node.
void unwrap(pugi::xml_node node) {
    pugi::xml_node parent = node.parent();
    while (pugi::xml_node c = node.first_child())
        parent.insert_move_before(c, node);
    parent.remove_child(node);
}

// Removes the revision elements of the names: run-level ones with their content, or only
// their wrapper; a mark's own is always dropped.
void settle(pugi::xml_node body, std::initializer_list<const char*> names, bool keepContent) {
    // The list is gathered before any change is made; entries without a parent are skipped.
    for (pugi::xml_node revision : all(body, names)) {
        if (!revision.parent())
            continue;
        // With keepContent the wrapper goes and its children take its place; otherwise the element
        // goes together with everything inside it.
        if (keepContent && !isMarkProperty(revision))
            unwrap(revision);
        else
            revision.parent().remove_child(revision);
    }
}

// set_name replaces the whole name, so to must include the prefix, as in "w:t".
void rename(pugi::xml_node body, const char* from, const char* to) {
    for (pugi::xml_node node : all(body, {from}))
        node.set_name(to);
}

// Walks up from the parent to the closest enclosing tc. A null result means body level, so two
// paragraphs at body level compare equal.
pugi::xml_node nearestCell(pugi::xml_node node) {
    for (pugi::xml_node n = node.parent(); n; n = n.parent())
        if (named(n, "tc"))
            return n;
    return {};
}

// Whether a table starts between the two paragraphs (the second after the first).
bool tableBetween(pugi::xml_node first, pugi::xml_node second) {
    // In a document-order walk, tables count only after first has been seen, and the walk stops at
    // second. A tbl that opens between the two counts, including one that contains second.
    bool between = false;
    bool found = false;
    first.root().find_node([&](const pugi::xml_node& node) {
        if (node == first)
            between = true;
        else if (node == second)
            return true;
        else if (between && named(node, "tbl"))
            found = true;
        return false;
    });
    return found;
}

class Outliner {
public:
    QStringList lines;

    // Each element that is not a paragraph adds its local name and a slash to path, so a paragraph
    // inside tbl/tr/tc gets the path "tbl/tr/tc/".
    void blocks(pugi::xml_node node, const QString& path) {
        for (pugi::xml_node c : node.children()) {
            if (named(c, "p"))
                paragraph(c, path);
            else if (c.type() == pugi::node_element)
                blocks(c, path + QString::fromUtf8(local(c)) + u'/');
        }
    }

private:
    // A stretch of text that shares one exact description of its containers.
    struct Piece {
        QString containers;
        QString text;
    };

    // Container numbers restart for each paragraph, so the first container seen in every paragraph
    // is #0.
    void paragraph(pugi::xml_node p, const QString& path) {
        numbers_.clear();
        pieces_.clear();
        inlines(p, {});
        // For example, a paragraph at body level with one plain run "hi" gives ":[]hi".
        QString line = path + u':';
        for (const Piece& piece : pieces_)
            line += u'[' + piece.containers + u']' + piece.text;
        lines << line;
    }

    // Skips pPr, bookmarks, proofing marks and any element whose local name contains "Pr". Any
    // other element counts as a container: the walk descends into it with the element added to the
    // container list.
    void inlines(pugi::xml_node node, const std::vector<pugi::xml_node>& containers) {
        for (pugi::xml_node c : node.children()) {
            if (c.type() != pugi::node_element || named(c, "pPr") || named(c, "bookmarkStart") ||
                named(c, "bookmarkEnd") || named(c, "proofErr"))
                continue;
            if (named(c, "r")) {
                run(c, containers);
            } else if (!std::strstr(local(c), "Pr")) {
                std::vector<pugi::xml_node> inner = containers;
                inner.push_back(c);
                inlines(c, inner);
            }
        }
    }

    // Maps run children to characters: tab to \t, br and cr to \v or \f, the two hyphen elements
    // to codes 30 and 31, field codes in braces, and field characters and other elements in angle
    // brackets. rPr is ignored.
    void run(pugi::xml_node r, const std::vector<pugi::xml_node>& containers) {
        for (pugi::xml_node c : r.children()) {
            if (named(c, "t"))
                add(QString::fromUtf8(c.text().get()), containers);
            else if (named(c, "tab"))
                add(QStringLiteral("\t"), containers);
            else if (named(c, "br"))
                add(breakOf(c), containers);
            else if (named(c, "cr"))
                add(QStringLiteral("\v"), containers);
            else if (named(c, "noBreakHyphen"))
                add(QString(QChar(30)), containers);
            else if (named(c, "softHyphen"))
                add(QString(QChar(31)), containers);
            else if (named(c, "instrText"))
                add(u'{' + QString::fromUtf8(c.text().get()) + u'}', containers);
            else if (named(c, "fldChar"))
                add(u'<' + QString::fromUtf8(c.attribute("w:fldCharType").value()) + u'>',
                    containers);
            else if (c.type() == pugi::node_element && !named(c, "rPr"))
                add(u'<' + QString::fromUtf8(local(c)) + u'>', containers);
        }
    }

    // Any type other than page or column, including no type at all, counts as a line break.
    static QString breakOf(pugi::xml_node br) {
        const char* type = br.attribute("w:type").value();
        return !std::strcmp(type, "page") || !std::strcmp(type, "column") ? QStringLiteral("\f")
                                                                          : QStringLiteral("\v");
    }

    // Empty text adds nothing, so an empty t element does not split a piece.
    void add(const QString& text, const std::vector<pugi::xml_node>& containers) {
        if (text.isEmpty())
            return;
        QString held;
        for (const pugi::xml_node& container : containers) {
            // try_emplace numbers a container only on first use, with the count so far. Numbers
            // therefore follow the order of first character: the first container seen gets 0, the
            // next new one 1.
            const auto number = numbers_.try_emplace(container, int(numbers_.size())).first;
            held += QString::fromUtf8(local(container)) + u'#' + QString::number(number->second);
            for (pugi::xml_attribute a : container.attributes())
                held += u' ' + QString::fromUtf8(a.name()) + u'=' + QString::fromUtf8(a.value());
            held += u'/';
        }
        // Adjacent text with the same description joins one piece; any change in containers or
        // their attributes starts a new piece.
        if (pieces_.empty() || pieces_.back().containers != held)
            pieces_.push_back({held, {}});
        pieces_.back().text += text;
    }

    std::map<pugi::xml_node, int> numbers_;
    std::vector<Piece> pieces_;
};

} // namespace

void acceptAllChanges(pugi::xml_node body) {
    // Paragraphs with a deleted mark are found before settle runs, because accepting removes the
    // del inside pPr/rPr that marks them.
    std::vector<pugi::xml_node> deletedMarks;
    for (pugi::xml_node p : all(body, {"p"}))
        if (child(child(child(p, "pPr"), "rPr"), "del"))
            deletedMarks.push_back(p);
    // Deletions go whole first, then insertions are unwrapped. Revisions on marks are dropped in
    // both passes.
    settle(body, {"del", "moveFrom"}, false);
    settle(body, {"ins", "moveTo"}, true);
    // Accepting keeps the current paragraph properties, so only the record of the old ones is
    // removed.
    for (pugi::xml_node change : all(body, {"pPrChange"}))
        change.parent().remove_child(change);
    // The paragraphs are gathered again after the edits, so the next entry is each paragraph's
    // actual successor.
    std::vector<pugi::xml_node> paragraphs = all(body, {"p"});
    for (pugi::xml_node p : deletedMarks) {
        const auto at = std::find(paragraphs.begin(), paragraphs.end(), p);
        // next is the following paragraph in document order, which may lie in another cell or
        // after a table; the check below rules those cases out.
        pugi::xml_node next = at + 1 == paragraphs.end() ? pugi::xml_node() : *(at + 1);
        if (!next || nearestCell(next) != nearestCell(p) || tableBetween(p, next)) {
            // Nothing to join: an emptied paragraph before a table still goes with its mark.
            const pugi::xml_node after = p.next_sibling();
            // Only a paragraph left without runs directly before a table is dropped; one that
            // still has runs stays where it is.
            if (named(after, "tbl") && all(p, {"r"}).empty()) {
                p.parent().remove_child(p);
                paragraphs.erase(at);
            }
            continue;
        }
        const pugi::xml_node nextProperties = child(next, "pPr");
        // Moves content backwards from the last child, each piece to just after next's pPr or to
        // its front. For example, p = [pPr, r1, r2] and next = [pPr', r3] give [pPr', r1, r2, r3],
        // and p's own pPr is discarded with p.
        for (pugi::xml_node c = p.last_child(); c;) {
            // The sibling is taken before the move, since moving c changes its siblings.
            const pugi::xml_node previous = c.previous_sibling();
            if (!named(c, "pPr"))
                nextProperties ? next.insert_move_after(c, nextProperties) : next.prepend_move(c);
            c = previous;
        }
        p.parent().remove_child(p);
        // Erasing keeps paragraphs in step with the tree for the paragraphs that follow.
        paragraphs.erase(at);
    }
}

void rejectAllChanges(pugi::xml_node body) {
    // Insertions go first, together with their content, and then deletions are unwrapped, so the
    // deleted text returns in place.
    settle(body, {"ins", "moveTo"}, false);
    settle(body, {"del", "moveFrom"}, true);
    // Restored text and field codes must read as ordinary t and instrText elements, so their names
    // are changed back.
    rename(body, "delText", "w:t");
    rename(body, "delInstrText", "w:instrText");
    for (pugi::xml_node change : all(body, {"pPrChange"})) {
        // The old pPr is copied into a separate document first, because the loop below removes
        // pPrChange together with its content.
        pugi::xml_document before;
        before.append_copy(child(change, "pPr"));
        pugi::xml_node properties = change.parent();
        // Removes every current property except rPr and sectPr, including the pPrChange itself.
        for (pugi::xml_node c = properties.first_child(); c;) {
            const pugi::xml_node next = c.next_sibling();
            if (!named(c, "rPr") && !named(c, "sectPr"))
                properties.remove_child(c);
            c = next;
        }
        // The old properties go in front of the first kept rPr or sectPr, or at the end when there
        // is neither.
        const pugi::xml_node kept = properties.first_child();
        for (pugi::xml_node c : before.first_child().children())
            kept ? properties.insert_copy_before(c, kept) : properties.append_copy(c);
    }
}

QStringList outline(pugi::xml_node body) {
    Outliner outliner;
    outliner.blocks(body, {});
    return outliner.lines;
}

QStringList changedOutline(const QByteArray& documentXml, void (*change)(pugi::xml_node)) {
    pugi::xml_document document;
    document.load_buffer(documentXml.constData(), documentXml.size(),
                         pugi::parse_default | pugi::parse_ws_pcdata);
    // A document without a body element gives a null node here.
    const pugi::xml_node body = child(document.document_element(), "body");
    change(body);
    return outline(body);
}

std::string joinedOutline(const QStringList& outline) {
    return outline.join(u'\n').toStdString();
}

} // namespace wordproc::test
