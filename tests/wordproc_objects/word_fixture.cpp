/*
 * Gives each Word object test a class registry with the word processor backend installed and a
 * temporary folder for its files. Helpers write files there, open or add documents through the
 * application's Documents collection, and reduce a raised automation::Error to its number or
 * description.
 */
#include "word_fixture.h"

#include "automation/error.h"
#include "wordproc/objects/backend.h"

#include <QFile>

namespace wordproc::test {

using automation::Object;
using automation::Variant;

WordFixture::WordFixture() {
    // Must run before newApplication, which creates the application by name from this registry.
    objects::registerWordBackend(registry);
}

Object WordFixture::newApplication() const {
    return registry.create(QStringLiteral("Word.Application"));
}

QString WordFixture::pathOf(const QString& name) const {
    return folder.filePath(name);
}

QString WordFixture::writeDocx(const QString& name, const DocxParts& parts) const {
    // Qualified because the member of the same name hides the namespace function here.
    test::writeDocx(pathOf(name), parts);
    return pathOf(name);
}

QString WordFixture::writeFile(const QString& name, const QByteArray& bytes) const {
    QFile file(pathOf(name));
    // EXPECT, not ASSERT, because gtest's fatal assertions compile only in void functions.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return pathOf(name);
}

Object WordFixture::open(const Object& application, const QString& path) {
    return application.get(QStringLiteral("Documents"))
        .toObject()
        .call(QStringLiteral("Open"), {path})
        .toObject();
}

Object WordFixture::add(const Object& application) {
    return application.get(QStringLiteral("Documents"))
        .toObject()
        .call(QStringLiteral("add"))
        .toObject();
}

// Only automation::Error is caught; any other exception reaches the test.
int errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const automation::Error& error) {
        return error.number();
    }
    return 0;
}

QString errorTextOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const automation::Error& error) {
        return error.description();
    }
    return {};
}

} // namespace wordproc::test
