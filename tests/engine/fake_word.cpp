/*
 * Emulates, through the automation layer, the few word-processor objects the engine calls: the
 * application, its documents collection, documents, ranges, paragraphs, frames and tables. Each
 * object is a FakeObject that first records the call under its target and written member name,
 * where an injected failure may throw, and then hands the member in lower case to a handler. A
 * DocumentState's paragraph list holds a document's whole text, and a range is a Span of whole
 * paragraphs over it. A delete or FormattedText copy through one range is therefore seen by later
 * calls. FakeWord must outlive the objects it made, since every handler keeps a reference to it.
 */
#include "fake_word.h"

#include "automation/error.h"

#include <QFile>
#include <functional>
#include <stdexcept>

namespace fake {

using automation::Arguments;
using automation::CallKind;
using automation::Object;
using automation::Variant;

namespace {

// Bounds a run that never ends, so that a looping routine fails instead of hanging.
constexpr std::size_t MaxCalls = 100000;

using Handler = std::function<Variant(const QString& member, CallKind, const Arguments&)>;

class FakeObject : public automation::Dispatch {
public:
    FakeObject(FakeWord& word, QString target, Handler handler)
        : word_(word), target_(std::move(target)), handler_(std::move(handler)) {}

    // Recording comes first, so a call made to fail is still counted and listed; handlers match
    // members in lower case, so any spelling of a name is accepted.
    Variant invoke(const QString& member, CallKind kind, const Arguments& args) override {
        word_.record({target_, member, kind, args});
        return handler_(member.toLower(), kind, args);
    }

private:
    FakeWord& word_;
    QString target_;
    Handler handler_;
};

Object make(FakeWord& word, const QString& target, Handler handler) {
    return Object(std::make_shared<FakeObject>(word, target, std::move(handler)));
}

// In a property put the assigned value is the last positional argument.
const Variant& assigned(const Arguments& args) {
    return args.positional.back();
}

// A stretch of whole paragraphs [first, last); collapsed when first == last.
struct Span {
    std::shared_ptr<DocumentState> document;
    int first = 0;
    int last = 0;
    // What Information answers for the range, whatever is asked; only frame ranges set it.
    bool inTable = false;
};

// A range knows its span, so that FormattedText can read its source.
class RangeObject : public FakeObject {
public:
    RangeObject(FakeWord& word, Handler handler, std::shared_ptr<Span> span)
        : FakeObject(word, "Range", std::move(handler)), span(std::move(span)) {}
    std::shared_ptr<Span> span;
};

Object range(FakeWord& word, std::shared_ptr<Span> span);

Object collection(FakeWord& word, const QString& target, int count) {
    // Only Count is answered, as a 32-bit integer; any other member is not supported.
    return make(word, target, [count](const QString& member, CallKind, const Arguments&) {
        if (member == "count")
            return Variant(std::int32_t(count));
        throw automation::memberNotSupported();
    });
}

Variant paragraphs(FakeWord& word, const std::shared_ptr<Span>& span, const Arguments& args) {
    const int count = span->last - span->first;
    if (args.positional.empty())
        return collection(word, "Paragraphs", count);
    // Indices run from 1 to count, relative to the span's first paragraph: Paragraphs(2) of the
    // span [3, 6) is the span [4, 5).
    const int index = args.at(0).toLong();
    if (index < 1 || index > count)
        throw automation::Error(5941, "The requested member of the collection does not exist.");
    auto paragraph = std::make_shared<Span>(
        Span{span->document, span->first + index - 1, span->first + index, false});
    return make(word, "Paragraph",
                [&word, paragraph](const QString& member, CallKind, const Arguments&) -> Variant {
                    if (member == "range")
                        return range(word, paragraph);
                    throw automation::memberNotSupported();
                });
}

Variant step(FakeWord& word, const Span& span, const Arguments& args, bool forward) {
    // Only unit 4 is accepted; any other unit makes the call fail.
    if (args.at(0).toLong() != 4)
        throw automation::Error(5, "The fake moves by paragraph only");
    const int size = span.document->paragraphs.size();
    // A collapsed span counts as lying in paragraph last, so Next skips it: after deleting [2, 3)
    // from A, B, A, C the span is [2, 2) over A, B, C, so Next gives index 3, an empty object, and
    // Previous gives B.
    const int index =
        forward ? (span.first == span.last ? span.last + 1 : span.last) : span.first - 1;
    // Past either end the answer is an empty object, not an error.
    if (index < 0 || index >= size)
        return Object();
    return range(word, std::make_shared<Span>(Span{span.document, index, index + 1, false}));
}

void remove(Span& span) {
    QStringList& paragraphs = span.document->paragraphs;
    paragraphs.remove(span.first, span.last - span.first);
    // A document never ends with no paragraphs: deleting them all leaves one empty paragraph, as a
    // new document has.
    if (paragraphs.isEmpty())
        paragraphs << QString();
    // The span collapses where the removed stretch began, over the paragraph that followed it.
    span.last = span.first;
}

void copyInto(const Span& target, const Object& source) {
    // Only a range made by this fake can be copied from; anything else is a type mismatch.
    const auto* range = source.as<RangeObject>();
    if (!range)
        throw automation::typeMismatch();
    const Span& from = *range->span;
    DocumentState& to = *target.document;
    // The whole target document is replaced by the source stretch, whatever the target span
    // covers, and protection, password and frames come along with it.
    to.paragraphs = from.document->paragraphs.mid(from.first, from.last - from.first);
    to.protection = from.document->protection;
    to.password = from.document->password;
    to.framesInTable = from.document->framesInTable;
}

Object table(FakeWord& word) {
    return make(word, "Table", [&word](const QString& member, CallKind, const Arguments&) {
        if (member != "rows")
            throw automation::memberNotSupported();
        return Variant(make(word, "Rows", [](const QString& m, CallKind kind, const Arguments&) {
            // Setting WrapAroundText is accepted and ignored; nothing else on rows is.
            if (m == "wraparoundtext" && kind == CallKind::PropertyPut)
                return Variant();
            throw automation::memberNotSupported();
        }));
    });
}

Object range(FakeWord& word, std::shared_ptr<Span> span) {
    auto handler = [&word, span](const QString& member, CallKind kind,
                                 const Arguments& args) -> Variant {
        const QStringList& texts = span->document->paragraphs;
        if (member == "text") {
            QString text;
            for (int i = span->first; i < span->last; ++i)
                text += texts[i] + '\r';
            return text;
        }
        if (member == "formattedtext" && kind == CallKind::PropertyPut) {
            copyInto(*span, assigned(args).toObject());
            // After the copy the range covers every paragraph of its document.
            span->last = span->document->paragraphs.size();
            return {};
        }
        if (member == "formattedtext")
            return range(word, span);
        if (member == "paragraphs")
            return paragraphs(word, span, args);
        if (member == "words")
            return args.positional.empty() ? Variant(collection(word, "Words", 0))
                                           : Variant(Object());
        if (member == "next" || member == "previous")
            return step(word, *span, args, member == "next");
        if (member == "delete") {
            remove(*span);
            return {};
        }
        if (member == "information")
            return span->inTable;
        if (member == "tables")
            return table(word);
        throw automation::memberNotSupported();
    };
    return Object(std::make_shared<RangeObject>(word, handler, span));
}

std::shared_ptr<Span> whole(const std::shared_ptr<DocumentState>& document) {
    // Built fresh on each call, so the span covers the paragraphs the document holds at that
    // moment.
    return std::make_shared<Span>(
        Span{document, 0, static_cast<int>(document->paragraphs.size()), false});
}

Object frame(FakeWord& word, const std::shared_ptr<DocumentState>& document) {
    // Frames(n) ignores n and always answers the front frame; with none left it fails with the
    // same error as an index past the end of Paragraphs.
    if (document->framesInTable.empty())
        throw automation::Error(5941, "The requested member of the collection does not exist.");
    return make(word, "Frame",
                [&word, document](const QString& member, CallKind, const Arguments&) -> Variant {
                    if (member == "range")
                        return range(word, std::make_shared<Span>(Span{
                                               document, 0, 0, document->framesInTable.front()}));
                    if (member == "delete") {
                        document->framesInTable.erase(document->framesInTable.begin());
                        return {};
                    }
                    throw automation::memberNotSupported();
                });
}

QStringList linesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw automation::Error(5174, "This file could not be found. (" + path + ")");
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    // A final line ending adds no extra paragraph, while an empty file still gives one empty
    // paragraph.
    if (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

Object documents(FakeWord& word, const std::shared_ptr<ApplicationState>& application) {
    return make(
        word, "Documents",
        [&word, application](const QString& member, CallKind, const Arguments& args) -> Variant {
            // Open reads the file's lines and the traits set for that exact path; Add makes one
            // empty paragraph named DocumentN, numbered per application from 1. Both join the
            // application's list, where tests read them.
            auto state = std::make_shared<DocumentState>();
            if (member == "open") {
                const QString path = args.at(0).toText();
                const FileTraits traits = word.traitsOf(path);
                state->paragraphs = linesOf(path);
                state->name = path.section('/', -1);
                state->protection = traits.protection;
                state->password = traits.password;
                state->framesInTable = traits.framesInTable;
            } else if (member == "add") {
                state->name = "Document" + QString::number(++application->lastDocumentNumber);
                state->paragraphs << QString();
            } else {
                throw automation::memberNotSupported();
            }
            application->documents.push_back(state);
            return word.document(state);
        });
}

} // namespace

FakeWord::FakeWord(automation::ClassRegistry& registry) {
    // Each creation makes a new application state, so a run that starts the application again gets
    // its own document list, found last in applications().
    registry.registerClass("Word.Application", "{000209FF-0000-0000-C000-000000000046}", [this] {
        auto state = std::make_shared<ApplicationState>();
        applications_.push_back(state);
        return application(state);
    });
}

void FakeWord::failAt(const QString& name, int occurrence) {
    // 0 makes every later call of that name fail; otherwise the target is counted from the calls
    // seen so far: with three Range.Text calls already made, occurrence 2 fails the fifth.
    failures_[name] = occurrence == 0 ? 0 : seen_[name] + occurrence;
}

FileTraits FakeWord::traitsOf(const QString& path) const {
    const auto it = traits_.find(path);
    return it == traits_.end() ? FileTraits{} : it->second;
}

QStringList FakeWord::callNames() const {
    QStringList names;
    for (const Call& call : calls_)
        names << call.name();
    return names;
}

void FakeWord::record(Call call) {
    // Bounds a run at MaxCalls recorded calls; this logic_error is not an automation error, so it
    // does not pass as a reported step failure.
    if (calls_.size() >= MaxCalls)
        throw std::logic_error("the fake word processor was called too often");
    const QString name = call.name();
    calls_.push_back(std::move(call));
    const int seen = ++seen_[name];
    const auto failure = failures_.find(name);
    // Only the call that reaches the target count throws, and later ones succeed; with 0 every one
    // throws.
    if (failure != failures_.end() && (failure->second == 0 || failure->second == seen))
        throw automation::Error(4242, "Fake failure at " + name);
}

Object FakeWord::document(std::shared_ptr<DocumentState> state) {
    return make(*this, "Document",
                [this, state](const QString& member, CallKind, const Arguments& args) -> Variant {
                    // Content and Range both answer a fresh span over the whole document.
                    if (member == "content" || member == "range")
                        return range(*this, whole(state));
                    if (member == "close") {
                        // Close only marks the state; the document stays in its application's
                        // list.
                        state->closed = true;
                        return {};
                    }
                    if (member == "protectiontype")
                        return std::int32_t(state->protection);
                    if (member == "unprotect") {
                        // Unprotect fails when the traits set a password; otherwise it sets the
                        // protection to -1.
                        if (state->password)
                            throw automation::Error(5485, "The password is incorrect.");
                        state->protection = -1;
                        return {};
                    }
                    if (member == "name")
                        return state->name;
                    // Without arguments Frames is a collection counting the frames; with any
                    // argument it is a single frame.
                    if (member == "frames" && args.positional.empty())
                        return collection(*this, "Frames", state->framesInTable.size());
                    if (member == "frames")
                        return frame(*this, state);
                    throw automation::memberNotSupported();
                });
}

Object FakeWord::application(std::shared_ptr<ApplicationState> state) {
    return make(
        *this, "Application",
        [this, state](const QString& member, CallKind kind, const Arguments& args) -> Variant {
            if (member == "documents")
                return documents(*this, state);
            if (member == "visible" && kind == CallKind::PropertyPut) {
                state->visible = assigned(args).toBool();
                return {};
            }
            if (member == "quit") {
                state->quit = true;
                return {};
            }
            // The default member, called with an empty name, answers like Name.
            if (member.isEmpty() || member == "name")
                return state->name;
            throw automation::memberNotSupported();
        });
}

} // namespace fake
