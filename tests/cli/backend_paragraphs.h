#pragma once

#include <QString>
#include <QStringList>

// The paragraphs of a document as the backend reads them, without their marks.
QStringList backendParagraphs(const QString& path);
