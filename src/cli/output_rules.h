#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace cli {

// Where each input's result goes, and which outputs must not be written.
class OutputRules {
public:
    OutputRules(QString outputDir, const QStringList& inputs, bool force);

    // outputDir/<the input's file name>.
    QString outputFor(const QString& input) const;
    // Why the output must not be written; nothing when it may be.
    std::optional<QString> refusal(const QString& output) const;
    // Makes way for writing the output: a symbolic link there (allowed only with force) is
    // removed, so the save replaces the link and never writes where it points. False when
    // it cannot be removed.
    bool clear(const QString& output) const;
    // Remembers a written output, so that a later input with the same name does not replace it.
    void written(const QString& output);

private:
    QString outputDir_;
    // Files compare by device and inode: a second path to a file (bind mount, hard link,
    // linked folder) is the same file.
    QSet<QString> inputs_;
    QSet<QString> written_;
    bool force_;
};

} // namespace cli
