#pragma once

// A word-processing document: the package's XML with a text index laid over its main story.
//
// Positions count UTF-16 code units of the main story's text, whose characters follow the
// word processor's conventions (story_characters.h).
// Every member raises automation::Error on failure; none returns a broken state.

#include "find_options.h"
#include "removal_counts.h"
#include "removal_item.h"
#include "save_format.h"
#include "span.h"
#include "story_characters.h"
#include "wordproc/package/package.h"
#include "wordproc/package/textfile.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <set>
#include <vector>

namespace wordproc {

// Paragraphs a package's body may hold: well above any real document, and what keeps a small
// file from building a huge tree (a text file's lines are held more cheaply: maxTextLines).
inline constexpr int maxParagraphs = 1'000'000;

// Values of protectionType().
enum ProtectionType {
    NoProtection = -1,
    AllowOnlyRevisions = 0,
    AllowOnlyComments = 1,
    AllowOnlyFormFields = 2,
    ReadOnlyProtection = 3
};

// Each group of members names the file that implements it.
class Document {
public:
    // --- opening and creating (open.cpp)

    // Opens .docx/.docm/.dotx/.dotm as a package and .txt as plain text (one paragraph per
    // line). Raises automation::Error naming the file and the reason for any other file and
    // for missing, corrupt, encrypted or hostile files.
    static std::shared_ptr<Document> open(const QString& path);
    // A document over a package already in memory (generators and tests); raises when the
    // package has no main part with a body.
    static std::shared_ptr<Document> fromPackage(Package package, const QString& name);
    // A new document with one empty paragraph; unnamed and saved.
    static std::shared_ptr<Document> createBlank();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // --- identity and state (document_state.cpp)

    // The file name of an opened document ("report.docx"); empty for a blank one until set.
    QString name() const;
    void setName(const QString& name);
    // Names the content after the file it was read from through another (a conversion).
    void setSourceFile(const QString& path);
    // The file this content came from: the opened file, or the source of a whole formatted
    // copy (absolute); empty for new content.
    QString sourceFile() const;
    // False after any change since opening, creation or the last save.
    bool isSaved() const;
    // Puts back the saved state after a save whose .docx was only a step (a conversion by
    // another program) and whose last step failed.
    void setSaved(bool saved);
    // The plain-text format of a .txt source (also carried by a whole-content formatted copy
    // of one); nullopt for a package.
    std::optional<TextFormat> textFormat() const;

    // --- text (story_reading.cpp; objectContent: object_content.cpp)

    // Length of the main story; at least 1 (the final paragraph mark).
    Position storyLength() const;
    // The whole story as a span.
    Span content() const { return {0, storyLength()}; }
    // The text of the span, clipped to the story; empty for an empty span.
    QString text(Span span) const;
    // What the span's inline objects hold, one digest per object in order: the bytes of the
    // parts they show (pictures, charts), their equations and their text boxes, without the
    // ids that only number them. Empty when the span holds no object. Two spans whose text is
    // the same hold the same content only when this is the same too; this is the one place
    // that tells objects apart.
    QString objectContent(Span span) const;

    // --- paragraphs, 0-based indexes (story_reading.cpp)

    // Number of paragraphs; at least 1.
    int paragraphCount() const;
    // The i-th paragraph, mark included; raises SubscriptOutOfRange for a bad index.
    Span paragraph(int index) const;
    // Index of the paragraph holding the position; paragraphCount() for storyLength().
    int paragraphIndexAt(Position position) const;
    // Number of paragraphs the span touches (an empty span touches the one holding it, none
    // at storyLength()).
    int paragraphCountIn(Span span) const;
    // The i-th (0-based) whole paragraph the span touches; nullopt past the last.
    std::optional<Span> paragraphIn(Span span, int index) const;
    // The paragraph after the one holding the span's end (its last character, or the
    // position itself when empty); nullopt past the end.
    std::optional<Span> nextParagraph(Span span) const;
    // The paragraph before the one holding the span's start; nullopt before the first.
    std::optional<Span> previousParagraph(Span span) const;

    // --- words: a word carries its trailing spaces; a paragraph or cell mark is a word
    // (story_reading.cpp)

    // Number of words the span touches; reads the text, so linear in the span.
    int wordCountIn(Span span) const;
    // The same, counting no further than `limit`.
    int wordCountIn(Span span, int limit) const;
    // The i-th (0-based) whole word the span touches; nullopt past the last.
    std::optional<Span> wordIn(Span span, int index) const;
    // The word after the one holding the span's end; nullopt past the end.
    std::optional<Span> nextWord(Span span) const;
    // The word before the one holding the span's start; nullopt before the first.
    std::optional<Span> previousWord(Span span) const;

    // --- live spans (live_spans.cpp) and erasing (erase.cpp)

    // A span kept up to date through every later edit.
    std::shared_ptr<LiveSpan> track(Span span);
    // Live spans the document still keeps a reference to; spans nobody holds are forgotten
    // as it goes, so this stays proportional to the spans in use.
    std::size_t liveSpanCount() const;
    // Deletes the span's content with the word processor's rules (final paragraph removed
    // whole, a cell keeps its last paragraph, paragraphs merge keeping the first's
    // properties); tracked changes are never removed. Live spans collapse or shift; an empty
    // span changes nothing. Returns how many characters left the story: 0 when nothing could
    // be removed (an empty cell's paragraph, a paragraph of tracked deletions).
    Position erase(Span span);

    // --- find (find.cpp; removeWholeWordsFrom: whole_word_removal.cpp)

    // Replaces every match inside `within` (which shrinks and grows with the edits) and
    // returns how many were replaced. Raises automation::Error for an invalid caret code.
    int replaceAll(Span within, const QString& findText, const QString& replaceWith,
                   const FindOptions& options = {});
    // The first match inside `within` in the search direction; nullopt when none.
    std::optional<Span> findFirst(Span within, const QString& findText,
                                  const FindOptions& options = {}) const;
    // What replaceAll({from, storyLength()}, findText, "", options) does with matchWholeWord
    // set and case ignored, searching the paragraphs ahead only when they are next read: a
    // walk over the words that removes the later copies of each one, in a paragraph at a time.
    // Every member reads the text as it will then stand; text() and nextWord() apply only
    // what waits in the paragraphs they read.
    void removeWholeWordsFrom(Position from, const QString& findText);

    // --- frames, tables, protection (features.cpp)

    // Number of legacy frames (runs of adjacent paragraphs with equal w:framePr).
    int frameCount() const;
    // The text of the i-th (0-based) frame; raises SubscriptOutOfRange for a bad index.
    Span frameSpan(int index) const;
    // Removes the frame's properties and keeps its text.
    void deleteFrame(int index);
    // Whether the paragraph holding the position lies in a table cell.
    bool isInTable(Position position) const;
    // Makes the innermost table holding the position inline (removes w:tblpPr); raises
    // when the position is not in a table.
    void makeTableInline(Position position);
    // One of ProtectionType: the enforced w:documentProtection of the settings.
    int protectionType() const;
    // Lifts a restriction without a password; raises when one has a password.
    void unprotect();

    // --- what was removed: every erase since the document was opened or created, or last
    // took a formatted copy (tracked_removals.cpp)

    // The words of whole removed paragraphs are counted only when asked for: they cost a word
    // split of every removed paragraph.
    RemovalCounts removalCounts(bool countWordsInParagraphs = false) const;
    // Whether anything was erased, even blanks alone.
    bool hasRemovals() const;
    // When the first removal was made (UTC); invalid when none was.
    QDateTime removalTime() const;
    // A new document holding this one with every removal put back where it stood as a
    // tracked deletion by `author` at removalTime(): accepting every change gives this
    // document, rejecting every change the text it had before the removals. Raises when text
    // was inserted after the removals began, as they can then not be put back.
    std::shared_ptr<Document> withRemovalsTracked(const QString& author) const;

    // --- choosing which removals stay (removal_choice.cpp)

    // Every removal, numbered in the order they stand in the document (a removal is what one
    // erase took from one paragraph: a whole paragraph, a paragraph's mark, or characters).
    // Raises as withRemovalsTracked does.
    std::vector<RemovalItem> removalList() const;
    // A new document: the text this one had before the removals, with every removal made
    // again, in the order it was made, except those numbered in `restored` (removalList's
    // numbers); its removals are those made again. Raises automation::Error for a number
    // that is not a removal's, and as withRemovalsTracked does.
    std::shared_ptr<Document> withRemovalsRestored(const std::set<int>& restored) const;
    // For showing the removals and choosing among them, never for saving: withRemovalsTracked
    // with each revision element of a removal carrying removalNumberAttribute, except those
    // numbered in `restored`, put back as ordinary content whose runs and paragraph carry
    // restoredRemovalAttribute (both valued with the number removalList gives). Removals that
    // cannot be numbered are shown as withRemovalsTracked shows them, without numbers.
    std::shared_ptr<Document> withRemovalsShown(const QString& author,
                                                const std::set<int>& restored) const;

    // --- copy and save (copy.cpp, save.cpp, tracked_removals.cpp)

    // Replaces the target span with a formatted copy of the source's span: paragraphs with
    // their properties, the parts they refer to, the editing restriction and, for a whole
    // text source, its text format.
    void replaceWithFormattedCopy(Span target, const Document& source, Span sourceSpan);
    // Writes atomically; the document then counts as saved.
    void save(const QString& path, SaveFormat format);
    // Writes as .docx with every removal as a tracked deletion by `author` (see
    // withRemovalsTracked); the document then counts as saved.
    void saveWithRemovalsTracked(const QString& path, const QString& author);

    // --- read access for a renderer (document_state.cpp)

    // The main document part as parsed; valid until the next edit.
    const pugi::xml_document& mainXml() const;
    // The package with every part up to date (serialises the main part when it changed).
    const Package& package() const;

    // A body of simple paragraphs held without XML (held_body.cpp), as it stands: what comes
    // before the paragraphs (the root's start and its namespaces), the XML of each paragraph
    // not erased, what comes after them, and the package but for its main part, which may be
    // behind. A renderer that shows a few paragraphs at a time parses only those, and never
    // makes the document build its XML. Valid until the next edit.
    struct HeldParagraphs {
        QByteArrayView before;
        std::vector<QByteArrayView> paragraphs;
        QByteArrayView after;
        const Package* otherParts = nullptr;
    };
    // Nullopt when the document has its XML or is a text file's (read mainXml()).
    std::optional<HeldParagraphs> heldParagraphs() const;

    struct State;

private:
    // The state, with every removal that waits applied first; unsettled() without.
    class StateHolder {
    public:
        explicit StateHolder(std::unique_ptr<State> state);
        ~StateHolder();
        State* operator->() const;
        State& operator*() const { return *operator->(); }
        State& unsettled() const { return *state_; }

    private:
        std::unique_ptr<State> state_;
    };

    explicit Document(std::unique_ptr<State> state);
    // The state with what waits in the paragraphs the span touches applied.
    State& settledFor(Span span) const;
    StateHolder d_;
};

} // namespace wordproc