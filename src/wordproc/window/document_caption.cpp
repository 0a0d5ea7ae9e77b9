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
QString removalStatus(const wordproc::Document& model) {
    const QString removed = describeRemovals(model.removalCounts());
    return removed.isEmpty() ? QStringLiteral("No duplicates removed") : removed;
}

} // namespace

DocumentCaption captionOf(const objects::Application& application,
                          const objects::Document& document) {
    const wordproc::Document& model = document.model();
    const QString source = model.sourceFile();
    const auto& failure = application.lastOpenFailure();
    DocumentCaption caption{document.name(), removalStatus(model), {}};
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
