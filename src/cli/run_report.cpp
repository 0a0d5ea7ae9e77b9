/*
 * toJson turns one InputOutcome into a JSON object. RunReport opens an AtomicFile when it is given
 * a path, adds one compact JSON line per input, and in finish() either commits the file or drops
 * it. The first failed write is stored, ends all further writes, and is raised by finish().
 */
#include "run_report.h"

#include "wordproc/package/package.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace cli {

namespace {

QJsonObject sizeJson(const DocumentSize& size) {
    return {{QStringLiteral("paragraphs"), size.paragraphs}, {QStringLiteral("words"), size.words}};
}

QJsonArray removalsJson(const InputOutcome& outcome) {
    QJsonArray list;
    for (const wordproc::RemovalItem& item : outcome.removals)
        list.append(QJsonObject{{QStringLiteral("number"), item.number},
                                {QStringLiteral("paragraph"), item.paragraph},
                                {QStringLiteral("text"), item.text},
                                {QStringLiteral("kept"), outcome.kept.contains(item.number)}});
    return list;
}

} // namespace

// A written input gets "output"; one not written gets "reason" in its place.
QJsonObject toJson(const InputOutcome& outcome) {
    QJsonObject object{{QStringLiteral("input"), outcome.input},
                       {QStringLiteral("mode"),
                        outcome.linesMode ? QStringLiteral("lines") : QStringLiteral("words")},
                       {QStringLiteral("seconds"), outcome.seconds}};
    if (outcome.output.isEmpty())
        object.insert(QStringLiteral("reason"), outcome.reason);
    else
        object.insert(QStringLiteral("output"), outcome.output);
    // Sizes and the removed count appear only when both sizes were measured, which process clears
    // on failure.
    if (outcome.before && outcome.after) {
        object.insert(QStringLiteral("before"), sizeJson(*outcome.before));
        object.insert(QStringLiteral("after"), sizeJson(*outcome.after));
        object.insert(QStringLiteral("removed"), outcome.removed);
    }
    // Removals are listed only for written outputs, each with whether keep put it back.
    if (!outcome.output.isEmpty() && !outcome.removals.empty())
        object.insert(QStringLiteral("removals"), removalsJson(outcome));
    return object;
}

RunReport::RunReport(const QString& path) : path_(path) {
    if (path.isEmpty())
        return;
    // The AtomicFile error is raised again with the same number and the report's path added.
    try {
        file_ = std::make_unique<wordproc::AtomicFile>(path);
    } catch (const automation::Error& error) {
        throw automation::Error(
            error.number(),
            QStringLiteral("The report %1 cannot be written: %2").arg(path, error.description()));
    }
}

RunReport::~RunReport() = default;

void RunReport::add(const InputOutcome& outcome) {
    // Once a write has failed, later outcomes are skipped, and finish() reports that failure.
    if (!file_ || failure_)
        return;
    try {
        file_->write(QJsonDocument(toJson(outcome)).toJson(QJsonDocument::Compact) + '\n');
    } catch (const automation::Error& error) {
        failure_ = error;
    }
}

void RunReport::finish() {
    if (!file_)
        return;
    // A stored write failure skips the commit. Either way the file is reset before raising, so
    // nothing partial stays in place.
    std::optional<automation::Error> failure = failure_;
    if (!failure) {
        try {
            file_->commit();
        } catch (const automation::Error& error) {
            failure = error;
        }
    }
    file_.reset(); // an uncommitted temporary goes with it
    if (failure)
        throw automation::Error(
            failure->number(),
            QStringLiteral("The report %1 was not written: %2").arg(path_, failure->description()));
}

} // namespace cli
