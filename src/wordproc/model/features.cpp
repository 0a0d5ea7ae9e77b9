// Frames, tables and the editing restriction.

#include "automation/error.h"
#include "document_state.h"
#include "wordproc/package/xml.h"
#include "wordproc/package/xml_names.h"

#include <cstring>

namespace wordproc {

namespace {

// Read from inside the paragraph properties; frameGroups compares these nodes and deleteFrame
// removes them.
pugi::xml_node framePr(pugi::xml_node p) {
    return childNamed(childNamed(p, "pPr"), "framePr");
}

// Pairs the attributes in order, by name and value: the same attributes in another order, or one
// extra, count as different, so w=200 h=100 against h=100 w=200 fails on the first pair.
bool sameAttributes(pugi::xml_node a, pugi::xml_node b) {
    pugi::xml_attribute x = a.first_attribute();
    pugi::xml_attribute y = b.first_attribute();
    for (; x && y; x = x.next_attribute(), y = y.next_attribute())
        if (std::strcmp(x.name(), y.name()) || std::strcmp(x.value(), y.value()))
            return false;
    return !x && !y;
}

// Slot ranges of the frames, in document order: adjacent paragraphs with equal frame
// properties form one frame.
const std::vector<std::pair<int, int>>& frameGroups(const Document::State& d) {
    // Built on first use and kept in the state; deleteFrame updates this cache in place.
    if (d.frameGroups)
        return *d.frameGroups;
    std::vector<std::pair<int, int>>& groups = d.frameGroups.emplace();
    // previousOrdinal + 1 is then -1, which no real ordinal equals.
    int previousOrdinal = -2;
    for (int slot : d.frameSlots) {
        const int ordinal = d.index.ordinalOf(slot);
        // A slot joins the last group only when its ordinal directly follows the previous frame
        // slot's and its frame properties equal those of the group's last paragraph. Example:
        // alike frame paragraphs at ordinals 4, 5 and 7 give the groups 4 to 5 and 7 alone.
        if (!groups.empty() && ordinal == previousOrdinal + 1 &&
            sameAttributes(framePr(d.paragraphSlots[groups.back().second].node),
                           framePr(d.paragraphSlots[slot].node)))
            groups.back().second = slot;
        else
            groups.emplace_back(slot, slot);
        previousOrdinal = ordinal;
    }
    return groups;
}

std::pair<int, int> frameGroup(const Document::State& d, int index) {
    const std::vector<std::pair<int, int>>& groups = frameGroups(d);
    // Frames count from zero in document order; a bad index throws before any change.
    if (index < 0 || index >= static_cast<int>(groups.size()))
        throw noSuchMember();
    return groups[index];
}

// ---------------------------------------------------------------- settings

QString settingsPartName(const Package& package, const QString& mainPart) {
    // The first internal relationship of a settings type names the part; none gives an empty name,
    // which callers read as no protection.
    for (const Relationship& relationship : package.relationships(mainPart))
        if (!relationship.external && relationship.type.endsWith(u"/settings"))
            return package.resolveTarget(mainPart, relationship.id);
    return {};
}

bool isOn(const char* value) {
    return !std::strcmp(value, "1") || !std::strcmp(value, "true") || !std::strcmp(value, "on");
}

int protectionOf(pugi::xml_node protection) {
    // Enforcement must be on; edit then picks the kind, and an unrecognised kind counts as none.
    if (!protection || !isOn(attributeValue(protection, "enforcement")))
        return NoProtection;
    const char* edit = attributeValue(protection, "edit");
    if (!std::strcmp(edit, "trackedChanges"))
        return AllowOnlyRevisions;
    if (!std::strcmp(edit, "comments"))
        return AllowOnlyComments;
    if (!std::strcmp(edit, "forms"))
        return AllowOnlyFormFields;
    if (!std::strcmp(edit, "readOnly"))
        return ReadOnlyProtection;
    return NoProtection;
}

bool hasPassword(pugi::xml_node protection) {
    // Either hash attribute with a non-empty value counts as a password.
    return *attributeValue(protection, "hash") || *attributeValue(protection, "hashValue");
}

} // namespace

// ---------------------------------------------------------------- frames

int Document::frameCount() const {
    return static_cast<int>(frameGroups(*d_).size());
}

Span Document::frameSpan(int index) const {
    const auto [first, last] = frameGroup(*d_, index);
    // Covers every paragraph of the group, from the first one's start to the end of the last one's
    // span.
    return {d_->slotStart(first), d_->slotSpan(last).end};
}

void Document::deleteFrame(int index) {
    const auto [first, last] = frameGroup(*d_, index);
    d_->ownXml();
    // Only the frame properties go, leaving ordinary paragraphs; erase hands back the next slot in
    // frameSlots.
    for (auto slot = d_->frameSlots.find(first); slot != d_->frameSlots.end() && *slot <= last;) {
        pugi::xml_node frame = framePr(d_->paragraphSlots[*slot].node);
        frame.parent().remove_child(frame);
        slot = d_->frameSlots.erase(slot);
    }
    // The other frames stay as they were: the paragraphs between them are still there.
    std::vector<std::pair<int, int>> rest = std::move(*d_->frameGroups);
    rest.erase(rest.begin() + index);
    d_->markChanged();
    d_->frameGroups = std::move(rest);
}

// ---------------------------------------------------------------- tables

bool Document::isInTable(Position position) const {
    d_->ensureXml();
    return d_->paragraphSlots[d_->slotAt(position)].inTable;
}

void Document::makeTableInline(Position position) {
    d_->ensureXml();
    d_->ownXml();
    pugi::xml_node table = d_->paragraphSlots[d_->slotAt(position)].node.parent();
    // Climbs to the nearest enclosing tbl, the innermost one for nested tables; outside any table
    // it throws.
    while (table && !hasLocalName(table, "tbl"))
        table = table.parent();
    if (!table)
        throw noSuchMember();
    pugi::xml_node tblPr = childNamed(table, "tblPr");
    // Only the floating position tblpPr goes, and the document is marked changed only if one was
    // there.
    if (pugi::xml_node floating = childNamed(tblPr, "tblpPr")) {
        tblPr.remove_child(floating);
        d_->markChanged();
    }
}

// ---------------------------------------------------------------- protection

int Document::protectionType() const {
    const QString part = settingsPartName(d_->package, d_->mainPartName);
    if (part.isEmpty())
        return NoProtection;
    const auto settings = parseXmlPart(d_->package.part(part), d_->name, part);
    return protectionOf(childNamed(settings->document_element(), "documentProtection"));
}

void Document::unprotect() {
    const QString part = settingsPartName(d_->package, d_->mainPartName);
    if (part.isEmpty())
        return;
    const auto settings = parseXmlPart(d_->package.part(part), d_->name, part);
    pugi::xml_node protection = childNamed(settings->document_element(), "documentProtection");
    if (protectionOf(protection) == NoProtection)
        return;
    // A stored hash stops removal with an error before the settings change.
    if (hasPassword(protection))
        throw automation::Error(5485, QStringLiteral("The password is incorrect. This document's "
                                                     "protection has a password, so it cannot "
                                                     "be removed without one."));
    // The edited settings are written back into the package part, and saved is cleared.
    protection.parent().remove_child(protection);
    d_->package.setPart(part, serializeXml(*settings));
    d_->saved = false;
}

} // namespace wordproc
