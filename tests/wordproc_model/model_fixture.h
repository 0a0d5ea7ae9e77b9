#pragma once

// Small documents for the model's tests, read from packages built in memory.

#include "wordproc/model/document.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace wordproc::test {

// A document whose body is `bodyXml` (no section properties unless given) and whose
// settings are `settings` (inner XML of w:settings; no settings part when empty).
// The parts bind the main namespace to `wordPrefix` (the XML given is written with "w:").
std::shared_ptr<Document> documentFromBody(const QString& bodyXml, const QByteArray& settings = {},
                                           const QByteArray& wordPrefix = "w");
// One paragraph per text, each a single run.
std::shared_ptr<Document> documentOfParagraphs(const QStringList& texts);

// The story text with CR shown as "|" and the cell mark as "#", so expectations read easily.
QString visible(const QString& text);
QString visibleText(const Document& document);

QString dataPath(const QString& name);

// The main part's XML as the document holds it now, written without indentation.
QByteArray mainPartXml(const Document& document);

} // namespace wordproc::test
