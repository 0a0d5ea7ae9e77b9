#include "automation/error.h"
#include "document_state.h"
#include "filename/native_files.h"
#include "wordproc/package/open_error.h"
#include "wordproc/package/xml.h"
#include "wordproc/package/xml_names.h"
#include "words.h"

#include <QFileInfo>
#include <algorithm>
#include <limits>
#include <unordered_map>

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

automation::Error noSuchMember() {
    return automation::Error(automation::errors::SubscriptOutOfRange,
                             QStringLiteral("The requested member of the collection does not "
                                            "exist."));
}

// ---------------------------------------------------------------- LiveSpan

void LiveSpan::setStart(Position start) {
    span_.start = start;
    span_.end = std::max(span_.end, start);
}

void LiveSpan::setEnd(Position end) {
    span_.end = end;
    span_.start = std::min(span_.start, end);
}

// ---------------------------------------------------------------- creation

Document::StateHolder::StateHolder(std::unique_ptr<State> state) : state_(std::move(state)) {}

Document::StateHolder::~StateHolder() = default;

Document::State* Document::StateHolder::operator->() const {
    if (state_->wordRemoval && state_->wordRemoval->hasWaiting())
        state_->wordRemoval->settleAll();
    return state_.get();
}

Document::State& Document::settledFor(Span span) const {
    State& d = d_.unsettled();
    if (!d.wordRemoval || !d.wordRemoval->hasWaiting())
        return d;
    span = d.clamp(span);
    const int first = d.slotAt(span.start);
    const int last = d.slotAt(std::max(span.start, span.end - 1));
    if (first == last) {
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

// ---------------------------------------------------------------- index

pugi::xml_node Document::State::body() const {
    return childNamed(xml->document_element(), "body");
}

void Document::State::ownXml() {
    if (xml.use_count() <= 1)
        return;
    auto own = std::make_shared<pugi::xml_document>();
    own->reset(*xml);
    // The clone has the shape of the original: walking both in step meets each paragraph's
    // twin where the original meets the paragraph.
    std::unordered_map<pugi::xml_node_struct*, Slot*> slotsByNode;
    for (Slot& slot : paragraphSlots)
        if (slot.node)
            slotsByNode.emplace(slot.node.internal_object(), &slot);
    for (pugi::xml_node from = xml->first_child(), to = own->first_child(); from;) {
        if (const auto found = slotsByNode.find(from.internal_object()); found != slotsByNode.end())
            found->second->node = to;
        if (from.first_child()) {
            from = from.first_child();
            to = to.first_child();
            continue;
        }
        while (from && !from.next_sibling()) {
            from = from.parent();
            to = to.parent();
        }
        if (from) {
            from = from.next_sibling();
            to = to.next_sibling();
        }
    }
    rootNamespaces = BoundNamespaces(own->document_element(), rootNamespaces);
    xml = std::move(own);
}

namespace {

// Body children that hold story content; range marks, imported chunks and the section
// properties after the last of them do not.
bool holdsStoryContent(pugi::xml_node node) {
    return hasLocalName(node, "p") || hasLocalName(node, "tbl") || hasLocalName(node, "sdt") ||
           hasLocalName(node, "customXml");
}

pugi::xml_node lastStoryBlock(pugi::xml_node body) {
    pugi::xml_node block = body.last_child();
    while (block && !holdsStoryContent(block))
        block = block.previous_sibling();
    return block;
}

} // namespace

void Document::State::rebuild(bool opening) {
    rebuild(KnownParagraphs{}, opening);
}

void Document::State::rebuild(const KnownParagraphs& known, bool opening) {
    // Slots are numbered anew, and the content is now what later removals are measured from.
    removals.clear();
    rootNamespaces = known.namespaces ? BoundNamespaces(xml->document_element(), *known.namespaces)
                                      : BoundNamespaces(xml->document_element());
    const UseBoundNamespaces use(rootNamespaces);
    pugi::xml_node bodyNode = body();
    pugi::xml_node lastBlock = lastStoryBlock(bodyNode);
    if (!lastBlock || !hasLocalName(lastBlock, "p")) {
        // A story always ends with a body paragraph, as the word processor's does.
        paragraphSlots.clear(); // read anew below, and not to be carried into a clone
        ownXml();
        bodyNode = body();
        lastBlock = lastStoryBlock(bodyNode);
        const std::string name = prefixOf(bodyNode) + "p";
        if (lastBlock)
            bodyNode.insert_child_after(name.c_str(), lastBlock);
        else
            bodyNode.prepend_child(name.c_str());
        mainPartChanged = true;
    }
    const std::vector<StoryParagraph> paragraphs = collectParagraphs(bodyNode);
    if (opening && paragraphs.size() > static_cast<std::size_t>(maxParagraphs))
        throw openError(name, QStringLiteral("it has more than %1 paragraphs, more than any real "
                                             "document")
                                  .arg(maxParagraphs));
    const bool isKnown = known.at && known.count == paragraphs.size();
    paragraphSlots.clear();
    paragraphSlots.reserve(paragraphs.size());
    frameSlots.clear();
    frameGroups.reset();
    std::vector<int> lengths;
    lengths.reserve(paragraphs.size());
    FieldState field;
    for (const StoryParagraph& paragraph : paragraphs) {
        if (isKnown) {
            auto [text, fieldIn] = known.at(paragraphSlots.size());
            paragraphSlots.push_back(
                {paragraph.node, std::move(text), fieldIn, paragraph.cellEnd, paragraph.inTable});
        } else {
            ParagraphText mapped = mapParagraph(paragraph.node, field, paragraph.cellEnd);
            paragraphSlots.push_back({paragraph.node, std::move(mapped.text), field,
                                      paragraph.cellEnd, paragraph.inTable});
            field = mapped.fieldOut;
        }
        lengths.push_back(static_cast<int>(paragraphSlots.back().text.size()));
        if (childNamed(childNamed(paragraph.node, "pPr"), "framePr"))
            frameSlots.insert(static_cast<int>(paragraphSlots.size()) - 1);
    }
    index.reset(std::move(lengths));
}

void Document::State::takeParagraphsOf(const State& source) {
    removals.clear();
    rootNamespaces = BoundNamespaces(xml->document_element(), source.rootNamespaces);
    paragraphSlots = source.paragraphSlots;
    index = source.index;
    frameSlots = source.frameSlots;
    frameGroups.reset();
}

ParagraphText Document::State::mapSlot(int slot) const {
    const UseBoundNamespaces use(rootNamespaces);
    return mapParagraph(paragraphSlots[slot].node, paragraphSlots[slot].fieldIn,
                        paragraphSlots[slot].cellEnd);
}

void Document::State::remap(int slot) {
    paragraphSlots[slot].text = mapSlot(slot).text;
    index.setLength(slot, static_cast<int>(paragraphSlots[slot].text.size()));
}

Position Document::State::clamp(Position position) const {
    return std::clamp(position, Position(0), storyLength());
}

Span Document::State::clamp(Span span) const {
    const Position start = clamp(span.start);
    return {start, std::max(start, clamp(span.end))};
}

int Document::State::slotAt(Position position) const {
    return index.slotAt(std::min(clamp(position), storyLength() - 1));
}

Span Document::State::slotSpan(int slot) const {
    const Position start = slotStart(slot);
    return {start, start + index.length(slot)};
}

void Document::State::markChanged() {
    saved = false;
    mainPartChanged = true;
    frameGroups.reset();
}

// ---------------------------------------------------------------- identity

QString Document::name() const {
    return d_->name;
}

void Document::setName(const QString& name) {
    d_->name = name;
}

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

// ---------------------------------------------------------------- text

Position Document::storyLength() const {
    return d_->storyLength();
}

QString Document::text(Span span) const {
    const State& d = settledFor(span);
    span = d.clamp(span);
    if (span.start < span.end) {
        // Inside one paragraph, as nearly every text asked for is: one copy, or none.
        const int slot = d.slotAt(span.start);
        const Position start = d.slotStart(slot);
        const QString& text = d.slotText(slot);
        if (span.start == start && span.end == start + text.size())
            return text;
        if (span.end < start + text.size())
            return text.mid(span.start - start, span.end - span.start);
    }
    QString result;
    for (Position position = span.start; position < span.end;) {
        const int slot = d.slotAt(position);
        const Position start = d.slotStart(slot);
        const QString& text = d.slotText(slot);
        const Position to = std::min<Position>(span.end, start + text.size());
        result += QStringView(text).mid(position - start, to - position);
        position = to;
    }
    return result;
}

// ---------------------------------------------------------------- paragraphs

int Document::paragraphCount() const {
    return d_->index.aliveCount();
}

Span Document::paragraph(int index) const {
    const int slot = d_->index.slotOfOrdinal(index);
    if (slot < 0)
        throw noSuchMember();
    return d_->slotSpan(slot);
}

int Document::paragraphIndexAt(Position position) const {
    position = d_->clamp(position);
    if (position >= storyLength())
        return paragraphCount();
    return d_->index.ordinalOf(d_->slotAt(position));
}

int Document::paragraphCountIn(Span span) const {
    span = d_->clamp(span);
    if (span.start == span.end)
        return span.start < storyLength() ? 1 : 0;
    return paragraphIndexAt(span.end - 1) - paragraphIndexAt(span.start) + 1;
}

std::optional<Span> Document::paragraphIn(Span span, int index) const {
    if (index < 0 || index >= paragraphCountIn(span))
        return std::nullopt;
    return paragraph(paragraphIndexAt(d_->clamp(span).start) + index);
}

std::optional<Span> Document::nextParagraph(Span span) const {
    span = d_->clamp(span);
    const Position holder = span.end > span.start ? span.end - 1 : span.end;
    if (holder >= storyLength())
        return std::nullopt;
    const int next = d_->index.nextAlive(d_->slotAt(holder));
    if (next < 0)
        return std::nullopt;
    return d_->slotSpan(next);
}

std::optional<Span> Document::previousParagraph(Span span) const {
    const int index = paragraphIndexAt(d_->clamp(span).start) - 1;
    if (index < 0)
        return std::nullopt;
    return paragraph(index);
}

// ---------------------------------------------------------------- words

namespace {

const std::vector<int>& wordStartsOf(const Document::State& d, int slot) {
    Document::State::WordStarts& cache = d.wordStarts;
    const QString& text = d.slotText(slot);
    if (cache.slot != slot || !cache.text.isSharedWith(text))
        cache = {slot, text, wordBoundaries(text)};
    return cache.starts;
}

// The word holding a position inside the story.
Span wordAt(const Document::State& d, Position position) {
    const int slot = d.slotAt(position);
    const Position start = d.slotStart(slot);
    const std::vector<int>& bounds = wordStartsOf(d, slot);
    const auto next = std::upper_bound(bounds.begin(), bounds.end(), position - start);
    return {start + *(next - 1), start + *next};
}

} // namespace

int Document::wordCountIn(Span span) const {
    return wordCountIn(span, std::numeric_limits<int>::max());
}

int Document::wordCountIn(Span span, int limit) const {
    span = d_->clamp(span);
    if (span.start == span.end)
        return std::min(span.start < storyLength() ? 1 : 0, limit);
    // Each paragraph's word boundaries are read once, not once per word.
    int count = 0;
    for (Position position = span.start; position < span.end && count < limit;) {
        const int slot = d_->slotAt(position);
        const Position start = d_->slotStart(slot);
        const QString& text = d_->slotText(slot);
        if (position == start && start + text.size() <= span.end) {
            count += wordCount(text);
            position = start + static_cast<Position>(text.size());
            continue;
        }
        const std::vector<int> bounds = wordBoundaries(text);
        for (auto end = std::upper_bound(bounds.begin(), bounds.end(), position - start);
             end != bounds.end() && position < span.end; ++end, ++count)
            position = start + *end;
    }
    return std::min(count, limit);
}

std::optional<Span> Document::wordIn(Span span, int index) const {
    span = d_->clamp(span);
    if (index < 0 || span.start >= storyLength())
        return std::nullopt;
    Span word = wordAt(*d_, span.start);
    for (int i = 0; i < index; ++i) {
        if (word.end >= span.end || word.end >= storyLength())
            return std::nullopt;
        word = wordAt(*d_, word.end);
    }
    return word;
}

std::optional<Span> Document::nextWord(Span span) const {
    span = d_.unsettled().clamp(span);
    const Position holder = span.end > span.start ? span.end - 1 : span.end;
    const State& d = settledFor({holder, holder + 1});
    if (holder >= d.storyLength())
        return std::nullopt;
    const int slot = d.slotAt(holder);
    const Position start = d.slotStart(slot);
    const std::vector<int>& bounds = wordStartsOf(d, slot);
    const auto end = std::upper_bound(bounds.begin(), bounds.end(), holder - start);
    const Position next = start + *end;
    if (next >= d.storyLength())
        return std::nullopt;
    if (end + 1 != bounds.end())
        return Span{next, start + *(end + 1)};
    // The next paragraph's first word, read as it will stay.
    return wordAt(settledFor({next, next + 1}), next);
}

std::optional<Span> Document::previousWord(Span span) const {
    const Position start = d_->clamp(span).start;
    if (start >= storyLength())
        return wordAt(*d_, storyLength() - 1);
    const Span word = wordAt(*d_, start);
    if (word.start == 0)
        return std::nullopt;
    return wordAt(*d_, word.start - 1);
}

// ---------------------------------------------------------------- editing

void Document::removeWholeWordsFrom(Position from, const QString& findText) {
    State& d = d_.unsettled();
    d.ensureXml();
    if (!d.wordRemoval)
        d.wordRemoval = std::make_unique<WholeWordRemoval>(d);
    d.wordRemoval->removeFrom(*this, from, findText);
}

std::shared_ptr<LiveSpan> Document::track(Span span) {
    return d_->track(span);
}

std::shared_ptr<LiveSpan> Document::State::track(Span span) {
    auto live = std::make_shared<LiveSpan>(clamp(span));
    liveSpans.push_back(live);
    // Callers drop most spans at once (a range per visited paragraph), and a walk without
    // edits never reaches the pruning of applyToLiveSpans: forget the dead ones here too,
    // whenever their list has doubled, so the cost stays amortised O(1).
    if (liveSpans.size() >= 2 * liveSpansAfterPrune) {
        pruneLiveSpans();
        liveSpansAfterPrune = std::max<std::size_t>(liveSpans.size(), 32);
    }
    return live;
}

std::size_t Document::liveSpanCount() const {
    return d_->liveSpans.size();
}

Position Document::erase(Span span) {
    const Position before = storyLength();
    span = d_->clamp(span);
    if (span.start >= span.end || (d_->plain && d_->erasePlainParagraphs(span)))
        return before - storyLength();
    d_->ensureXml();
    d_->erase(span);
    return before - storyLength();
}

// ---------------------------------------------------------------- renderer access

const pugi::xml_document& Document::mainXml() const {
    d_->ensureXml();
    return *d_->xml;
}

const Package& Document::package() const {
    const HeldBody* held = d_->plain ? d_->plain->body.get() : nullptr;
    if (!held)
        d_->ensureXml();
    if (d_->mainPartChanged) {
        QByteArray bytes = held ? held->part(d_->index) : serializeXml(*d_->xml, d_->mainPartSize);
        d_->mainPartSize = bytes.size();
        d_->package.setPart(d_->mainPartName, std::move(bytes));
        d_->mainPartChanged = false;
    }
    return d_->package;
}

} // namespace wordproc
