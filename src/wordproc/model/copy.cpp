// FormattedText: the source's content with its formatting and everything it refers to.

#include "document_state.h"
#include "wordproc/package/part_name.h"
#include "wordproc/package/xml.h"
#include "wordproc/package/xml_names.h"

#include <map>

namespace wordproc {

namespace {

bool isWhole(const Document& document, Span span) {
    return span.start <= 0 && span.end >= document.storyLength();
}

bool isBlank(const Document& document) {
    return document.paragraphCount() == 1 && document.storyLength() == 1;
}

// The top-level body element holding a paragraph.
pugi::xml_node topLevelBlock(pugi::xml_node node, pugi::xml_node body) {
    while (node && node.parent() != body)
        node = node.parent();
    return node;
}

// The top-level block the copy goes before: the one holding the position, or the body's
// section properties (or nothing) when the position is the end of the story.
pugi::xml_node insertionPoint(const Document::State& d, Position position) {
    if (position < d.storyLength())
        return topLevelBlock(d.paragraphSlots[d.slotAt(position)].node, d.body());
    return childNamed(d.body(), "sectPr");
}

class BlockCopier {
public:
    BlockCopier(Document::State& target, const Document& source)
        : target_(target), source_(source), sourcePackage_(source.package()),
          sourceMain_(sourcePackage_.mainPartName()) {}

    // Copies the top-level blocks that hold the span's paragraphs before `before`, or at the
    // end of the body when it is empty.
    void copy(Span span, pugi::xml_node before) {
        pugi::xml_node body = childNamed(source_.mainXml().document_element(), "body");
        pugi::xml_node firstBlock = topLevelBlock(paragraphNode(span.start), body);
        pugi::xml_node lastBlock =
            topLevelBlock(paragraphNode(std::max(span.start, span.end - 1)), body);
        pugi::xml_node parent = target_.body();
        for (pugi::xml_node block = firstBlock; block; block = block.next_sibling()) {
            remapRelationships(before ? parent.insert_copy_before(block, before)
                                      : parent.append_copy(block));
            if (block == lastBlock)
                break;
        }
    }

private:
    // Collecting the source's paragraphs again costs no more than the copy itself.
    pugi::xml_node paragraphNode(Position position) const {
        const int index = source_.paragraphIndexAt(std::min(position, source_.storyLength() - 1));
        pugi::xml_node body = childNamed(source_.mainXml().document_element(), "body");
        return collectParagraphs(body)[index].node;
    }

    void remapRelationships(pugi::xml_node node) {
        for (pugi::xml_attribute attribute : node.attributes()) {
            if (attributeIn(node, attribute, Namespace::Relationships))
                attribute.set_value(
                    remap(QString::fromUtf8(attribute.value())).toUtf8().constData());
        }
        for (pugi::xml_node child : node.children())
            remapRelationships(child);
    }

    QString remap(const QString& id) {
        if (const auto known = ids_.find(id); known != ids_.end())
            return known->second;
        QString newId;
        for (const Relationship& relationship : sourcePackage_.relationships(sourceMain_)) {
            if (relationship.id != id)
                continue;
            if (relationship.external) {
                newId = target_.package.addRelationship(target_.mainPartName, relationship.type,
                                                        relationship.target, true);
            } else {
                const QString part = target_.package.importPart(
                    sourcePackage_, sourcePackage_.resolveTarget(sourceMain_, id), parts_);
                newId = target_.package.addRelationship(target_.mainPartName, relationship.type,
                                                        relativeTarget(target_.mainPartName, part));
            }
        }
        ids_[id] = newId.isEmpty() ? id : newId;
        return ids_[id];
    }

    Document::State& target_;
    const Document& source_;
    const Package& sourcePackage_;
    QString sourceMain_;
    std::map<QString, QString> ids_;
    std::map<QString, QString> parts_;
};

} // namespace

void Document::replaceWithFormattedCopy(Span target, const Document& source, Span sourceSpan) {
    target = d_->clamp(target);
    const Position oldLength = d_->storyLength();
    const bool takesAll = isWhole(*this, target) && isBlank(*this) && isWhole(source, sourceSpan);
    if (takesAll && source.d_->plain) {
        d_->takePlainLines(*source.d_);
        d_->applyToLiveSpans({{0, oldLength, d_->storyLength()}});
        d_->markChanged();
        return;
    }
    d_->ensureXml();
    State::KnownParagraphs known;
    std::vector<const Slot*> copied;
    bool sameSlots = false;
    if (takesAll) {
        // A fresh document taking all of another is that document: every part comes along
        // as it is, styles, numbering, settings (with the editing restriction) and theme
        // included, so nothing needs renaming.
        // The main part is written again from the XML when asked for (the copy counts as
        // changed), so the source's bytes are not kept for it. The XML itself is shared until
        // either document changes.
        d_->package = source.d_->package;
        d_->mainPartName = d_->package.mainPartName();
        d_->package.setPart(d_->mainPartName, {});
        d_->xml = source.d_->xml;
        d_->mainPartSize = source.d_->mainPartSize;
        d_->textFormat = source.textFormat();
        // The copy reads as its source does: its paragraphs need no mapping, and when none
        // was removed from the source they are the source's, slot for slot.
        sameSlots =
            source.d_->index.aliveCount() == static_cast<int>(source.d_->paragraphSlots.size());
        if (!sameSlots)
            for (const Slot& slot : source.d_->paragraphSlots)
                if (slot.node)
                    copied.push_back(&slot);
        known = {
            .count = copied.size(),
            .at = [&](std::size_t i) { return std::pair(copied[i]->text, copied[i]->fieldIn); },
            .namespaces = &source.d_->rootNamespaces};
    } else {
        d_->ownXml();
        d_->erase(target);
        const Span from{std::max<Position>(0, sourceSpan.start),
                        std::min(sourceSpan.end, source.storyLength())};
        BlockCopier(*d_, source).copy(from, insertionPoint(*d_, target.start));
        if (isWhole(source, sourceSpan) && source.textFormat())
            d_->textFormat = source.textFormat();
    }
    if (isWhole(source, sourceSpan))
        d_->sourceFile = source.d_->sourceFile;
    if (sameSlots)
        d_->takeParagraphsOf(*source.d_);
    else
        d_->rebuild(known, false);
    d_->applyToLiveSpans({{0, oldLength, d_->storyLength()}});
    d_->markChanged();
}

} // namespace wordproc
