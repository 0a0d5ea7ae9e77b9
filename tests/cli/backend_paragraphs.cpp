/*
 * Opens a document through the Word backend, registered in a fresh ClassRegistry, and reads the
 * text of its content. That text is split at each carriage return, one per paragraph mark.
 */
#include "backend_paragraphs.h"

#include "automation/registry.h"
#include "automation/variant.h"
#include "wordproc/objects/backend.h"

QStringList backendParagraphs(const QString& path) {
    automation::ClassRegistry registry;
    wordproc::objects::registerWordBackend(registry);
    const automation::Object document = registry.create("Word.Application")
                                            .get("Documents")
                                            .toObject()
                                            .call("Open", {path})
                                            .toObject();
    QStringList paragraphs = document.get("Content").toObject().get("Text").toText().split('\r');
    // The text ends with a mark, so the split leaves an empty last piece: "x\ry\r" gives "x", "y",
    // "" and then "x", "y".
    paragraphs.removeLast();
    return paragraphs;
}
