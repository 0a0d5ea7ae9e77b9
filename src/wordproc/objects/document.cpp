/*
 * Implements the automation object for one open document: a member table maps names such as Range,
 * Paragraphs, SaveAs2 and Close onto the model the object holds. A null model pointer marks the
 * document as closed, and model() raises on it, which is how most members refuse a closed
 * document. Saving writes .docx or .txt directly, or stages a .docx that the shared converter
 * exports to other office formats. Choosing removals swaps the model between the removals result
 * and copies with some removals restored.
 */
#include "document.h"

#include "application.h"
#include "arguments.h"
#include "direct_story.h"
#include "filename/native_files.h"
#include "frames.h"
#include "object_errors.h"
#include "paragraphs.h"
#include "range.h"
#include "tables.h"
#include "wordproc/convert/converter.h"
#include "words.h"

#include <QFileInfo>

namespace wordproc::objects {

using automation::Arguments;
using automation::Object;
using automation::Variant;

namespace {

// File format codes accepted by the FileFormat argument of SaveAs2.
inline constexpr int FormatDocument97 = 0;
inline constexpr int FormatText = 2;
inline constexpr int FormatRtf = 6;
inline constexpr int FormatXmlDocument = 12;
inline constexpr int FormatDocumentDefault = 16;
inline constexpr int FormatOpenDocumentText = 23;

// Without FileFormat, the format follows the path's suffix. FormatXmlDocument and
// FormatDocumentDefault both give .docx, and any other unlisted code raises valueOutOfRange naming
// that code.
SaveFormat formatFor(const Variant* code, const QString& path) {
    if (!code)
        return saveFormatOf(path);
    switch (code->toLong()) {
    case FormatDocument97:
        return SaveFormat::Doc;
    case FormatText:
        return SaveFormat::Text;
    case FormatRtf:
        return SaveFormat::Rtf;
    case FormatOpenDocumentText:
        return SaveFormat::Odt;
    case FormatXmlDocument:
    case FormatDocumentDefault:
        return SaveFormat::Docx;
    default:
        throw valueOutOfRange(
            QStringLiteral("the file format %1 cannot be saved").arg(code->toLong()));
    }
}

// A missing argument takes the fallback, and the result is clamped to 0..length; on a
// 100-character story, Range(-5, 999) gives 0..100.
Position clampedPosition(const Variant* value, Position fallback, Position length) {
    const Position position = value ? value->toLong() : fallback;
    return std::clamp(position, Position(0), length);
}

// Start defaults to 0 and End to the story length; reversed bounds are reordered, so Range(10, 4)
// gives the span 4..10.
Variant rangeOf(Document& document, const Arguments& args) {
    const Position length = document.model().storyLength();
    const Position start = clampedPosition(argument(args, 0, QStringLiteral("Start")), 0, length);
    const Position end = clampedPosition(argument(args, 1, QStringLiteral("End")), length, length);
    return Variant(Object(
        Range::create(document.shared_from_this(), {std::min(start, end), std::max(start, end)})));
}

void saveAs(Document& document, const Arguments& args) {
    checkNamedArguments(args, {QStringLiteral("FileName"), QStringLiteral("FileFormat")});
    const Variant* fileName = argument(args, 0, QStringLiteral("FileName"));
    if (!fileName)
        throw automation::argumentNotOptional();
    const QString path = fileName->toText();
    document.saveAs(path, formatFor(argument(args, 1, QStringLiteral("FileFormat")), path));
}

const automation::MemberMap<Document>& members() {
    static const auto map = [] {
        automation::MemberMap<Document> m;
        const auto name = [](Document& d, const Arguments&) { return Variant(d.name()); };
        m.readable({}, name).readable("Name", name);
        m.readable("FullName", [](Document& d, const Arguments&) { return Variant(d.fullName()); });
        m.readable("Path", [](Document& d, const Arguments&) { return Variant(d.folder()); });
        m.readable("Saved",
                   [](Document& d, const Arguments&) { return Variant(d.model().isSaved()); });
        m.readable("Content", [](Document& d, const Arguments&) {
            return Variant(Object(Range::create(d.shared_from_this(), d.model().content())));
        });
        m.readable("Range", rangeOf);
        m.readable("DirectStory", [](Document& d, const Arguments&) {
            d.model(); // a closed document has none
            return Variant(Object(std::make_shared<DirectStory>(d.shared_from_this())));
        });
        m.readable("Paragraphs", [](Document& d, const Arguments& args) {
            return Paragraphs::getOrItem(d.shared_from_this(), nullptr, args);
        });
        m.readable("Words", [](Document& d, const Arguments& args) {
            return Words::getOrItem(d.shared_from_this(), nullptr, args);
        });
        m.readable("Tables", [](Document& d, const Arguments& args) {
            return Tables::getOrItem(d.shared_from_this(), nullptr, args);
        });
        m.readable("Frames", [](Document& d, const Arguments& args) {
            return Frames::getOrItem(d.shared_from_this(), args);
        });
        m.readable("ProtectionType", [](Document& d, const Arguments&) {
            return Variant(std::int32_t(d.model().protectionType()));
        });
        // Methods are registered as readable members as well, so they are called the way a
        // property get is and they return an empty variant.
        m.readable("Unprotect", [](Document& d, const Arguments&) {
            d.model().unprotect();
            return Variant();
        });
        m.readable("SaveAs2", [](Document& d, const Arguments& args) {
            saveAs(d, args);
            return Variant();
        });
        m.readable("Close", [](Document& d, const Arguments&) {
            d.close();
            return Variant();
        });
        return m;
    }();
    return map;
}

} // namespace

Document::Document(std::shared_ptr<wordproc::Document> model,
                   std::weak_ptr<Application> application, QString path)
    : model_(std::move(model)), application_(std::move(application)), path_(std::move(path)) {}

Variant Document::invoke(const QString& member, automation::CallKind kind, const Arguments& args) {
    return members().invoke(*this, member, kind, args);
}

// This check is the single gate through which members refuse a closed document.
wordproc::Document& Document::model() const {
    if (!model_)
        throw objectDeleted();
    return *model_;
}

QString Document::name() const {
    return model().name();
}

QString Document::fullName() const {
    // A new document with no file gives its name, for example Document1, as its FullName.
    return path_.isEmpty() ? name() : path_;
}

QString Document::folder() const {
    // Called only for its check, so a closed document raises here instead of returning its old
    // folder.
    model();
    return path_.isEmpty() ? QString() : QFileInfo(path_).absolutePath();
}

// The first choice stores the current model as result_, so every later choice starts from that
// same base and never from a previous choice's output.
void Document::chooseRemovals(const std::set<int>& restored) {
    model();
    if (!result_)
        result_ = model_;
    std::shared_ptr<wordproc::Document> chosen =
        restored.empty() ? result_ : result_->withRemovalsRestored(restored);
    chosen->setName(model_->name());
    chosen->setSaved(false);
    model_ = std::move(chosen);
    restored_ = restored;
}

void Document::saveAs(const QString& path, SaveFormat format, bool trackRemovals) {
    const QString fullPath = filename::absolutePath(path);
    // Formats that have an office equivalent are first written as .docx to a staging path and then
    // exported by the shared converter.
    if (const auto office = convert::officeFormatFor(suffixOf(format))) {
        auto& converter = convert::Converter::shared();
        const QString staged = converter.stagingPath();
        // The saved flag is captured first because writing the staged copy marks the model saved
        // even when the export later fails.
        const bool wasSaved = model().isSaved();
        try {
            saveDocx(staged, format, trackRemovals);
        } catch (const automation::Error&) {
            converter.discard(staged);
            throw;
        }
        // exportAll takes a batch and returns one optional error per entry; only the single
        // entry's result matters here.
        if (const auto error = converter.exportAll({{staged, fullPath, *office}}).front()) {
            model().setSaved(wasSaved); // only the staged copy was written
            throw *error;
        }
    } else {
        saveDocx(fullPath, format, trackRemovals);
    }
    // The path and the name change only after a successful write, so a failed save leaves FullName
    // as it was.
    path_ = fullPath;
    model_->setName(QFileInfo(fullPath).fileName());
}

void Document::saveDocx(const QString& path, SaveFormat format, bool trackRemovals) {
    // Without tracking, anything but plain text is written as .docx, which is also the staging
    // form for converted saves.
    if (trackRemovals)
        model().saveWithRemovalsTracked(path, QStringLiteral("Vandrel"));
    else
        model().save(path, format == SaveFormat::Text ? format : SaveFormat::Docx);
}

void Document::close() {
    // Closing an already closed document raises through model() before the application is told a
    // second time.
    model();
    markClosed();
    // The application is held only weakly; once it is gone, the document just closes without
    // telling it.
    if (auto application = application_.lock())
        application->documentClosed(*this);
}

void Document::markClosed() {
    model_.reset();
    result_.reset();
    restored_.clear();
}

} // namespace wordproc::objects
