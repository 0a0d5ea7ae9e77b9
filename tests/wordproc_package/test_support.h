#pragma once

// Shared helpers of the package tests: scratch folders, zip archives built with libzip, and
// the check that an operation fails with an error naming the file.

#include "automation/error.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace wordproc::test {

QString dataPath(const QString& name);
QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);

struct ZipEntry {
    QString name;
    QByteArray bytes;
    int compressionLevel = 6; // 0 stores the entry
};
// A zip archive of the entries, built with libzip.
QByteArray makeZip(const std::vector<ZipEntry>& entries);
struct StoredEntry {
    QString name;
    int year; // of the entry's time stamp, local time
};
// The entries of an archive in stored order.
std::vector<StoredEntry> storedEntries(const QByteArray& archive);

// The parts of a minimal word-processing package; callers change or drop some.
std::vector<ZipEntry> minimalPackageEntries();

// Runs `action` and checks it raises automation::Error whose description names `fileName`
// and holds `reasonPart`.
void expectFileError(const std::function<void()>& action, const QString& fileName,
                     const QString& reasonPart);

// A scratch folder removed with the test.
class ScratchFolder {
public:
    QString path(const QString& name) const { return dir_.filePath(name); }
    QStringList entries() const;

private:
    QTemporaryDir dir_;
};

} // namespace wordproc::test
