#pragma once

// What a Document holds, shared by the source files that implement its members.

#include "automation/error.h"
#include "cut_content.h"
#include "document.h"
#include "story_index.h"
#include "text_map.h"
#include "wordproc/package/xml_names.h"

#include <QDateTime>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace wordproc {

class WholeWordRemoval;

// Error 9, "The requested member of the collection does not exist.", for a bad index.
automation::Error noSuchMember();

// A paragraph of the story; a removed one stays as a tombstone with an empty node.
struct Slot {
    pugi::xml_node node;
    QString text;
    FieldState fieldIn;
    bool cellEnd = false;
    bool inTable = false;
};

// A deleted stretch of the story, in positions from before the edit, and how many characters
// were put in its place.
struct Edit {
    Position start;
    Position end;
    Position inserted = 0;
};

// Where a removed paragraph goes back among its neighbours: next to the paragraph or table
// beside it in its container (tables at the given depth of cells).
enum class Placement { AfterPreviousParagraph, BeforeNextParagraph, AfterTable, BeforeTable };

// One removal, as it was made. Slots never move, so a removal is placed by the paragraph it
// came from; removals are put back newest first, each into the text as it was right after it.
struct RemovedContent {
    enum class Kind {
        Characters,   // runs cut from paragraph `slot` at `offset`
        Paragraph,    // paragraph `slot` as a whole
        ParagraphMark // the mark of `slot`, whose text then ended at `offset`, joining `joinedSlot`
    };
    Kind kind = Kind::Characters;
    int slot = 0;
    int offset = 0;
    int joinedSlot = -1;
    Placement placement = Placement::AfterPreviousParagraph;
    int cellDepth = 0;
    bool sectionBreakMoved = false; // the paragraph before took over its section break
    // In the record's holder: a container of the cut runs, the removed w:p, or a container of
    // the joined paragraph's w:pPr.
    pugi::xml_node content = {};
    // Characters cut many at once have no content of their own until it is asked for: they
    // are `cutFrom`..`cutTo` of `source`, a copy in the holder of the paragraph as it was.
    pugi::xml_node source = {};
    FieldState sourceFieldIn = {};
    bool sourceCellEnd = false;
    int cutFrom = 0;
    int cutTo = 0;
    CutSurroundings around = {}; // of characters
    // Of a paragraph: bare copies of the block containers around it, nested, outermost first
    // (empty when none), and how many of them it shared with the paragraphs before and after.
    pugi::xml_node blockContainers = {};
    int sharedWithPrevious = 0;
    int sharedWithNext = 0;
};

// Every removal since the document was opened, created or rebuilt, appended where deletions
// happen; its cost is proportional to what was removed.
struct RemovalRecord {
    std::deque<RemovedContent> entries; // many: growing must not move them all
    std::vector<QString> removedParagraphTexts;
    pugi::xml_document holder;
    RemovalCounts counts;
    QDateTime firstRemoval;
    bool textInserted = false; // text went in afterwards: the removals can no longer be put back

    void clear();
    // A new container in the holder for one removal's XML.
    pugi::xml_node newContainer();
    // A copy in the holder of a paragraph whose names only `root` (its part's root element)
    // declares, under an element that declares them too.
    pugi::xml_node copyOfParagraph(pugi::xml_node paragraph, pugi::xml_node root);

private:
    pugi::xml_node paragraphCopies_;
};

// --- recording removals (removal_record.cpp); called by the eraser before it changes the XML

// Counts a removal of the span: whole paragraphs, or the words cut from one. Taken before the
// eraser changes anything and settled after it, since a paragraph that must stay (a cell's
// last) is only emptied, and one with nothing left to lose loses nothing.
class RemovalTally {
public:
    RemovalTally(const Document::State& d, Span span);
    void settle(Document::State& d) const;

private:
    struct WholeParagraph {
        int slot;
        QString text; // as it was
    };
    std::vector<WholeParagraph> whole_;
    int words_ = 0;
};
// `around` is where the cut stood right after it was made (see CutSurroundings).
void recordCharacters(RemovalRecord& record, int slot, const ParagraphText& mapped,
                      pugi::xml_node paragraph, int from, int to, const CutSurroundings& around);
// Records characters as recordCharacters does, leaving their runs to be copied from `source`
// (see RemovedContent) when asked for.
void recordCharactersOf(RemovalRecord& record, int slot, const Slot& source, pugi::xml_node copy,
                        int from, int to, const CutSurroundings& around);
// The container of the runs a Characters entry cut; made in `scratch` for one cut many at once.
pugi::xml_node cutRuns(const RemovedContent& entry, pugi::xml_document& scratch);
// `previous` and `next` are the paragraphs around it in the story; empty when there are none.
void recordParagraph(RemovalRecord& record, int slot, pugi::xml_node paragraph,
                     pugi::xml_node previous, pugi::xml_node next);
void recordParagraphMark(RemovalRecord& record, int slot, int offset, int joinedSlot,
                         pugi::xml_node joined);

// The main part of a package whose body is simple paragraphs (no range marks, fields, tracked
// changes, sections, frames, objects or containers), as the XML would write it.
struct HeldBody {
    QByteArray before;           // up to the first paragraph
    QByteArray after;            // from after the last paragraph on
    QByteArray paragraphs;       // each paragraph in turn
    std::vector<qsizetype> ends; // where each paragraph ends in `paragraphs`
    // Those of the part's root, which alone declares any: only its bindings are read, its
    // element being gone with the XML it was read from.
    BoundNamespaces namespaces;

    QByteArrayView paragraph(int slot) const;
    // The part with the paragraphs the index holds alive.
    QByteArray part(const StoryIndex& index) const;
    // The XML of the part as it was read.
    std::unique_ptr<pugi::xml_document> parse(const QString& fileName,
                                              const QString& partName) const;
};

// A plain-text document's lines, kept as read until something needs the XML: what the lines
// mode asks (texts, paragraphs, erasing whole paragraphs, what was removed, saving as text) is
// answered from them, and the XML is built only when needed, with every erase made so far
// made again on it (plain_text.cpp).
struct PlainLines {
    std::shared_ptr<const TextLines> lines; // slot i is line i; shared by whole copies
    std::vector<Span> erased;               // whole paragraphs erased, in order
    std::vector<int> removedSlots;
    // Set for a package document: `lines` are then its paragraphs' texts, marks left out.
    std::shared_ptr<const HeldBody> body;
    // Paragraph texts read lately, by slot: a scan reads each paragraph a few times.
    mutable std::array<std::pair<int, QString>, 64> recent;

    explicit PlainLines(std::shared_ptr<const TextLines> held) : lines(std::move(held)) {
        recent.fill({-1, QString()});
    }
    // The paragraph's text, mark included; valid until the next call.
    const QString& text(int slot) const;
};

struct Document::State {
    // Out of line: the word removal is only named here.
    State();
    ~State();

    Package package;
    QString mainPartName;
    // Shared with the documents that took a whole formatted copy of this one until either is
    // changed: every change of the XML starts with ownXml().
    std::shared_ptr<pugi::xml_document> xml;
    BoundNamespaces rootNamespaces; // of xml's root, read by rebuild
    qsizetype mainPartSize = 0;     // as last read or written: the room to write it again
    QString name;
    QString sourceFile;
    bool saved = true;
    bool mainPartChanged = false;
    std::uint64_t changes = 0; // one more at every change: what was read of the text is stale
    std::optional<TextFormat> textFormat;
    // Set while a plain-text document, or a package document read as a HeldBody, holds no
    // XML: xml and paragraphSlots are then empty.
    std::unique_ptr<PlainLines> plain;

    std::vector<Slot> paragraphSlots;
    StoryIndex index;
    std::set<int> frameSlots; // slots whose paragraph has w:framePr
    // Frames as (first, last) slots, found again only after an edit: clearing them one by one
    // must not regroup them all at every step.
    mutable std::optional<std::vector<std::pair<int, int>>> frameGroups;
    // Word starts of the paragraph last asked about (its text is held, so a changed text is
    // told apart): walking a paragraph word by word must not split it again at every step.
    struct WordStarts {
        int slot = -1;
        QString text;
        std::vector<int> starts;
    };
    mutable WordStarts wordStarts;
    std::vector<std::weak_ptr<LiveSpan>> liveSpans;
    std::size_t liveSpansAfterPrune = 0;
    RemovalRecord removals;
    // Each removal's number in document order (removal_choice.cpp), as of `changes`: the
    // window asks for them at every choice, and finding them puts every removal back.
    struct RemovalNumbers {
        std::uint64_t asOf = 0;
        std::vector<int> byEntry;
    };
    mutable std::optional<RemovalNumbers> removalNumbers;
    // Made at the first removeWholeWordsFrom.
    std::unique_ptr<WholeWordRemoval> wordRemoval;

    // --- live spans (live_spans.cpp)

    // Forgets the live spans nobody holds any more.
    void pruneLiveSpans();
    // A span kept up to date through every later edit (Document::track).
    std::shared_ptr<LiveSpan> track(Span span);
    // Shifts every live span over the edits, which are sorted by start and disjoint.
    void applyToLiveSpans(const std::vector<Edit>& edits);

    // --- paragraph slots (paragraph_slots.cpp)

    // What the body's paragraphs read as when that is known without mapping them: `at` gives
    // each one's text and the field state it starts in, and is used only when the body holds
    // `count` paragraphs. `namespaces`: those of the root the XML's root is a copy of.
    struct KnownParagraphs {
        std::size_t count = 0;
        std::function<std::pair<QString, FieldState>(std::size_t)> at;
        const BoundNamespaces* namespaces = nullptr;
    };
    // Reads the main part's body into slots; adds a final paragraph when the body lacks one.
    // When opening, refuses a body of more than maxParagraphs paragraphs before building
    // anything for them.
    void rebuild(bool opening = false);
    void rebuild(const KnownParagraphs& known, bool opening);
    // What rebuild gives for XML shared with `source`, none of whose paragraphs was removed:
    // the source's paragraphs as they stand.
    void takeParagraphsOf(const State& source);
    pugi::xml_node body() const;
    // Makes the XML this document's alone, cloning it when another document still shares it.
    void ownXml();
    // Re-reads one paragraph's text after its XML changed.
    void remap(int slot);
    ParagraphText mapSlot(int slot) const;
    Position slotStart(int slot) const { return static_cast<Position>(index.startOf(slot)); }
    Position storyLength() const { return static_cast<Position>(index.totalLength()); }
    // The slot holding the position, clamped into the story.
    int slotAt(Position position) const;
    Span slotSpan(int slot) const;
    Position clamp(Position position) const;
    Span clamp(Span span) const;
    void markChanged();
    // The paragraph's text, mark included; valid until the next call or edit.
    const QString& slotText(int slot) const {
        return plain ? plain->text(slot) : paragraphSlots[slot].text;
    }

    // --- plain text (plain_text.cpp)

    // Takes a text file's lines, one paragraph each, without XML.
    void holdPlainLines(std::shared_ptr<const TextLines> lines);
    // The same, with each line's paragraph length (mark included) known.
    void holdPlainLines(std::shared_ptr<const TextLines> lines, std::vector<int> lengths);
    // Becomes what a whole formatted copy of the plain-text source makes: its paragraphs, its
    // package and its format; the lines are shared while no paragraph of the source is removed.
    void takePlainLines(const State& source);
    // Holds the package's main part as a HeldBody when its body is simple paragraphs; false,
    // with nothing held, when it is not. Raises the errors parseXmlPart raises before parsing.
    bool holdBody(const QByteArray& part, const QString& fileName);
    // Builds the XML of a plain-text document (all its lines, then every erase made again), or
    // of a held body (as read, then every erase made again); nothing when it has its XML.
    void ensureXml();
    // Erases whole paragraphs without XML where the XML rules would remove just them; false,
    // with nothing changed, for any other span.
    bool erasePlainParagraphs(Span span);

    // --- erasing (erase.cpp, with the Eraser of eraser.h) and inserting (insert_text.cpp)

    void erase(Span span);
    // Erases spans of the slot's text (mark excluded; in order, none empty, none touching the
    // next, none ending in a space) as erasing them one after the other in the order of their
    // turns (ties by position) would, mapping the paragraph once.
    void eraseInParagraph(int slot, const std::vector<Span>& spans, const std::vector<int>& turns);
    // Puts plain text (tabs and breaks become their elements) at the position, formatted as
    // the character before it.
    void insertText(Position position, const QString& text);
};

} // namespace wordproc
