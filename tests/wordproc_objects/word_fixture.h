#pragma once

// A registry with the word processor installed and a folder for the documents of one test.

#include "automation/registry.h"
#include "automation/variant.h"
#include "docx_package.h"
#include "docx_paragraphs.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace wordproc::test {

class WordFixture : public ::testing::Test {
protected:
    WordFixture();

    automation::Object newApplication() const;
    // Writes a .docx into the test's folder and returns its path.
    QString writeDocx(const QString& name, const DocxParts& parts) const;
    QString writeFile(const QString& name, const QByteArray& bytes) const;
    QString pathOf(const QString& name) const;
    // Opens the file in the application.
    static automation::Object open(const automation::Object& application, const QString& path);
    static automation::Object add(const automation::Object& application);

    automation::ClassRegistry registry;
    QTemporaryDir folder;
};

// The error number a call raises; 0 when it does not raise.
int errorOf(const std::function<void()>& call);
// The description of the error a call raises; empty when it does not raise.
QString errorTextOf(const std::function<void()>& call);

} // namespace wordproc::test
