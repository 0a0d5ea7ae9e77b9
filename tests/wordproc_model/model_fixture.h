#pragma once

// Small documents for the model's tests: body XML wrapped into a package in memory.

#include "wordproc/model/document.h"

#include <QString>
#include <map>
#include <memory>

namespace wordproc::test {

// Extra parts beside the main document, and relationships of the main part as
// {id, {type suffix, target}}.
struct FixtureParts {
    std::map<QString, QByteArray> parts;
    std::map<QString, std::pair<QString, QString>> relationships;
    QByteArray settings; // inner XML of w:settings; no settings part when empty
};

// A package whose body is `bodyXml` (no section properties unless given).
Package packageFromBody(const QString& bodyXml, const FixtureParts& extra = {});
std::shared_ptr<Document> documentFromBody(const QString& bodyXml, const FixtureParts& extra = {});
// One paragraph per text, each a single run.
std::shared_ptr<Document> documentOfParagraphs(const QStringList& texts);

// The story text with CR shown as "|" and the cell mark as "#", so expectations read easily.
QString visible(const QString& text);
QString visibleText(const Document& document);

QString dataPath(const QString& name);

} // namespace wordproc::test
