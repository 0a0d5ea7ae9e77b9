#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <mutex>
#include <optional>
#include <vector>

namespace cli {

// Every path the program writes: where each input's result goes, where the report goes, and
// which of them must not be written. Threads may share it.
class OutputRules {
public:
    // `format` is the suffix every result is written as; empty for each input's own.
    OutputRules(QString outputDir, const QStringList& inputs, bool force, QString format = {});

    // outputDir/<the input's file name>, its suffix the format's when one was chosen, or
    // .docx when the input's own format is one LibreOffice reads but does not write for us.
    QString outputFor(const QString& input) const;
    // Why the output must not be written; nothing when it may be.
    std::optional<QString> refusal(const QString& output) const;
    // Why the report must not be written at `report`: the rules of outputs, never where a
    // result of this run goes (nor the output folder or one holding it), and never a
    // symbolic link, even with force (a report is made before the run, when nothing may be
    // removed yet). Nothing when it may be.
    std::optional<QString> reportRefusal(const QString& report) const;
    // Makes way for writing the output: a symbolic link there (allowed only with force) is
    // removed, so the save replaces the link and never writes where it points. False when
    // it cannot be removed.
    bool clear(const QString& output) const;
    // Remembers a written output (or one to be written at the end), so that a later input
    // with the same name does not replace it.
    void written(const QString& output);
    // For each input in order, the first input whose output may be the same file (by name,
    // by what is there now, or by where a link there leads): such inputs must be decided one
    // after the other in their order, since the first written refuses the others.
    std::vector<int> sharedOutputs() const;

private:
    // The refusals outputs and the report share; a link is replaced only when `linkReplaceable`
    // and with force.
    std::optional<QString> fileRefusal(const QString& path, bool linkReplaceable) const;

    QString outputDir_;
    QString format_;
    QStringList outputs_; // where the results of the inputs go, in their order
    // Files compare by device and inode: a second path to a file (bind mount, hard link,
    // linked folder) is the same file.
    QSet<QString> inputs_;
    mutable std::mutex mutex_; // guards written_
    QSet<QString> written_;
    bool force_;
};

} // namespace cli
