#include "output_rules.h"

#include <QDir>
#include <QFileInfo>

namespace cli {

OutputRules::OutputRules(QString outputDir, const QStringList& inputs, bool force)
    : outputDir_(std::move(outputDir)), force_(force) {
    for (const QString& input : inputs)
        if (const QString canonical = QFileInfo(input).canonicalFilePath(); !canonical.isEmpty())
            inputs_.insert(canonical);
}

QString OutputRules::outputFor(const QString& input) const {
    return QDir(outputDir_).filePath(QFileInfo(input).fileName());
}

std::optional<QString> OutputRules::refusal(const QString& output) const {
    const QString canonical = QFileInfo(output).canonicalFilePath();
    if (canonical.isEmpty())
        return std::nullopt;
    if (inputs_.contains(canonical))
        return output + QStringLiteral(" is one of the input files");
    if (written_.contains(canonical))
        return output + QStringLiteral(" was already written for another input");
    if (!force_)
        return output + QStringLiteral(" exists (--force replaces it)");
    return std::nullopt;
}

void OutputRules::written(const QString& output) {
    written_.insert(QFileInfo(output).canonicalFilePath());
}

} // namespace cli
