#pragma once

// An entry of a zip archive as the archive holds it, to tell a copied entry from one
// deflated again.

#include <QByteArray>
#include <QString>

namespace wordproc::test {

struct RawEntry {
    bool deflated = false;
    QByteArray bytes; // as the archive holds them, deflated or not
};
// The entry named `name` as the archive holds it; a test failure when there is none.
RawEntry rawEntry(const QByteArray& archive, const QString& name);

} // namespace wordproc::test
