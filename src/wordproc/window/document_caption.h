#pragma once

#include <QString>

namespace wordproc::objects {
class Application;
class Document;
} // namespace wordproc::objects

namespace wordproc::window {

// How a result window names its document and what its status bar says about it. Every
// application's working copy is its own "Document1", so until it is saved under a name of its
// own the name also tells which file it came from, or that the file could not be opened.
struct DocumentCaption {
    QString name;   // "Document1 — Meeting notes.docx": the title and the close question
    QString status; // "3 paragraphs removed", "broken.docx could not be opened: ..."
    QString reason; // why the source could not be opened; empty otherwise
};

// The caption of an open document of the application.
DocumentCaption captionOf(const objects::Application& application,
                          const objects::Document& document);

} // namespace wordproc::window
