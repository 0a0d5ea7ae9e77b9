// Plain-text documents, and package documents held as a HeldBody, before their XML: their
// lines as read, with the removals made on them.

#include "document_state.h"
#include "wordproc/package/xml.h"
#include "wordproc/package/xml_names.h"

namespace wordproc {

namespace {

// Empties the body of a blank package, keeping its section properties.
pugi::xml_node clearedBody(pugi::xml_document& xml) {
    pugi::xml_node body = childNamed(xml.document_element(), "body");
    for (pugi::xml_node child = body.first_child(); child;) {
        pugi::xml_node next = child.next_sibling();
        if (!hasLocalName(child, "sectPr"))
            body.remove_child(child);
        child = next;
    }
    return body;
}

void appendTextParagraphs(pugi::xml_node body, const TextLines& lines) {
    pugi::xml_node sectPr = childNamed(body, "sectPr");
    const std::string paragraphName = prefixOf(body) + "p";
    const std::string runName = prefixOf(body) + "r";
    for (qsizetype i = 0; i < lines.size(); ++i) {
        pugi::xml_node p = sectPr ? body.insert_child_before(paragraphName.c_str(), sectPr)
                                  : body.append_child(paragraphName.c_str());
        if (!lines.utf8(i).isEmpty())
            appendRunContent(p.append_child(runName.c_str()), lines.line(i),
                             RunElements::TabsAndPages);
    }
}

} // namespace

const QString& PlainLines::text(int slot) const {
    auto& [heldSlot, held] = recent[static_cast<std::size_t>(slot) % recent.size()];
    if (heldSlot != slot) {
        heldSlot = slot;
        held = lines->line(slot, u"\r");
    }
    return held;
}

void Document::State::holdPlainLines(std::shared_ptr<const TextLines> lines) {
    std::vector<int> lengths(static_cast<std::size_t>(lines->size()));
    for (std::size_t i = 0; i < lengths.size(); ++i)
        lengths[i] = lines->length(static_cast<qsizetype>(i)) + 1;
    holdPlainLines(std::move(lines), std::move(lengths));
}

void Document::State::holdPlainLines(std::shared_ptr<const TextLines> lines,
                                     std::vector<int> lengths) {
    removals.clear();
    xml.reset();
    paragraphSlots.clear();
    frameSlots.clear();
    frameGroups.reset();
    wordStarts = {};
    index.reset(std::move(lengths));
    plain = std::make_unique<PlainLines>(std::move(lines));
}

void Document::State::takePlainLines(const State& source) {
    package = source.package;
    mainPartName = source.mainPartName;
    textFormat = source.textFormat;
    sourceFile = source.sourceFile;
    // The source's paragraph lengths are known: the lines need not be measured again.
    std::vector<int> lengths;
    lengths.reserve(static_cast<std::size_t>(source.index.aliveCount()));
    const bool shared = source.plain->erased.empty();
    const HeldBody* sourceBody = source.plain->body.get();
    auto lines = shared ? nullptr : std::make_shared<TextLines>();
    auto body = shared || !sourceBody ? nullptr : std::make_shared<HeldBody>();
    if (body) {
        body->before = sourceBody->before;
        body->after = sourceBody->after;
        body->namespaces = sourceBody->namespaces;
    }
    for (int slot = source.index.slotOfOrdinal(0); slot >= 0; slot = source.index.nextAlive(slot)) {
        lengths.push_back(source.index.length(slot));
        if (!shared)
            lines->append(source.plain->lines->utf8(slot));
        if (body) {
            body->paragraphs += sourceBody->paragraph(slot);
            body->ends.push_back(body->paragraphs.size());
        }
    }
    holdPlainLines(shared ? source.plain->lines : std::move(lines), std::move(lengths));
    if (sourceBody) {
        // The main part is written again from the paragraphs when asked for.
        package.setPart(mainPartName, {});
        mainPartSize = source.mainPartSize;
        plain->body = shared ? source.plain->body : std::move(body);
    }
}

void Document::State::ensureXml() {
    if (!plain)
        return;
    const std::unique_ptr<PlainLines> held = std::move(plain);
    const TextLines& lines = *held->lines;
    const bool wasChanged = mainPartChanged;
    if (held->body) {
        xml = held->body->parse(name, mainPartName);
    } else {
        xml = parseXmlPart(package.part(mainPartName), name, mainPartName);
        appendTextParagraphs(clearedBody(*xml), lines);
    }
    const QDateTime firstRemoval = removals.firstRemoval;
    // Each line reads as itself: it holds no character that maps to anything else.
    rebuild({.count = static_cast<std::size_t>(lines.size()),
             .at =
                 [&](std::size_t i) {
                     return std::pair(lines.line(static_cast<qsizetype>(i), u"\r"), FieldState{});
                 },
             .namespaces = held->body ? &held->body->namespaces : nullptr},
            false);
    // The erases are made again as they were made, on the XML this time; the live spans
    // already stand where they took them.
    std::vector<std::weak_ptr<LiveSpan>> live = std::move(liveSpans);
    liveSpans.clear();
    const bool wasSaved = saved;
    for (const Span& span : held->erased)
        erase(span);
    liveSpans = std::move(live);
    saved = wasSaved;
    removals.firstRemoval = firstRemoval;
    // A package's part written again from its XML reads as it was read.
    mainPartChanged = held->body ? wasChanged : true;
}

bool Document::State::erasePlainParagraphs(Span span) {
    const int first = slotAt(span.start);
    if (span.start != slotStart(first))
        return false;
    // Up to the end, the paragraphs go whole only when one before them stays to end the text.
    const bool toEnd = span.end >= storyLength();
    if (toEnd ? index.previousAlive(first) < 0 : span.end != slotStart(slotAt(span.end)))
        return false;
    const int stop = toEnd ? -1 : slotAt(span.end);
    if (plain->erased.empty())
        removals.firstRemoval = QDateTime::currentDateTimeUtc();
    for (int slot = first; slot >= 0 && slot != stop;) {
        const int next = index.nextAlive(slot);
        index.remove(slot);
        plain->removedSlots.push_back(slot);
        ++removals.counts.paragraphs;
        slot = next;
    }
    plain->erased.push_back(span);
    applyToLiveSpans({{span.start, span.end}});
    markChanged();
    return true;
}

} // namespace wordproc
