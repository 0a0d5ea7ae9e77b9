/*
 * Builds the name and status line a result window shows for one document. captionOf starts from
 * the document's own name and the status that removalStatus gives. While the document has no
 * folder of its own, it adds the source file's name to the name. When no source was read and the
 * application recorded a failed open, it adds that failure to the name instead, and the failure
 * replaces the status. removalStatus gives the current removal counts, or, once removals were put
 * back, what is left of the removals made beside the number restored.
 */
#include "document_caption.h"

#include "wordproc/model/document.h"
#include "wordproc/objects/application.h"
#include "wordproc/objects/document.h"

#include <QFileInfo>

namespace wordproc::window {

namespace {

const QString separator = QStringLiteral(" \u2014 ");

QString fileNameOf(const QString& path) {
    return QFileInfo(path).fileName();
}

// An empty status bar would say nothing at all; the window does not know which mode ran, so it
// names neither paragraphs nor words.
QString removalStatus(const objects::Document& document) {
    const RemovalCounts now = document.model().removalCounts();
    const auto& restored = document.restoredRemovals();
    if (restored.empty()) {
        const QString removed = describeRemovals(now);
        return removed.isEmpty() ? QStringLiteral("No duplicates removed") : removed;
    }
    const RemovalCounts made = document.removalsResult().removalCounts();
    QStringList parts;
    // A kind the removal made none of is left out. For example, with 3 paragraphs and 0 words
    // removed, 2 paragraphs left removed and 1 entry restored, the result is "2 of 3 paragraphs
    // removed, 1 restored".
    const auto outOf = [&parts](int left, int all, const char* singular, const char* plural) {
        if (all > 0)
            parts << QStringLiteral("%1 of %2 %3 removed")
                         .arg(left)
                         .arg(all)
                         .arg(QLatin1String(all == 1 ? singular : plural));
    };
    outOf(now.paragraphs, made.paragraphs, "paragraph", "paragraphs");
    outOf(now.words, made.words, "word", "words");
    parts << QStringLiteral("%1 restored").arg(restored.size());
    return parts.join(QStringLiteral(", "));
}

} // namespace

DocumentCaption captionOf(const objects::Application& application,
                          const objects::Document& document) {
    const wordproc::Document& model = document.model();
    const QString source = model.sourceFile();
    const auto& failure = application.lastOpenFailure();
    DocumentCaption caption{document.name(), removalStatus(document), {}};
    // The failure counts only when no source file was read, and then it overwrites the removal
    // status built above.
    if (source.isEmpty() && failure) {
        const QString notOpened =
            fileNameOf(failure->path) + QStringLiteral(" could not be opened");
        caption.status = notOpened + QStringLiteral(": nothing was copied into this document");
        caption.reason = failure->reason;
        if (document.folder().isEmpty())
            caption.name += separator + notOpened;
    } else if (!source.isEmpty() && document.folder().isEmpty()) {
        caption.name += separator + fileNameOf(source);
    }
    return caption;
}

} // namespace wordproc::window
