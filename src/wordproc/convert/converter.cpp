/*
 * Converts documents through LibreOffice in batches inside a lazily made private folder. prepare
 * copies matching inputs under numbered names, converts them in one run through convertAll, and
 * keeps per input either an output or an open error in prepared_; docxFor then takes that entry,
 * preparing a single file when none is waiting. exportAll groups exports by suffix, runs one
 * conversion per group and copies each output to its target. Every public call holds the recursive
 * mutex, so docxFor can call prepare, and dropPrepared can call discard, without deadlock.
 */
#include "converter.h"

#include "filename/native_files.h"
#include "office_process.h"
#include "wordproc/package/open_error.h"
#include "wordproc/package/package.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace wordproc::convert {

namespace {

// Larger inputs are refused before they are copied: no word-processor file is that big.
constexpr qint64 MaxInputBytes = qint64(256) << 20;
// The number of seconds allowed between two reports from the converter, unless the variable holds
// a positive integer.
constexpr int DefaultSecondsPerFile = 60;
// soffice.bin asks its launcher for a restart once it has made a fresh profile.
constexpr int RestartRequested = 81;

// Tests name a stand-in converter and a shorter limit; users have no reason to.
const char* const ProgramVariable = "VANDREL_CONVERTER";
const char* const SecondsVariable = "VANDREL_CONVERTER_SECONDS";

// The profile's settings: no macro ever runs, no link or remote picture is fetched (Writer's
// link updates: 0 never, 1 on request, 2 always).
const QByteArray ProfileSettings = R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Common/Security/Scripting"><prop oor:name="MacroSecurityLevel" oor:op="fuse"><value>3</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Security/Scripting"><prop oor:name="DisableMacrosExecution" oor:op="fuse"><value>true</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Security/Scripting"><prop oor:name="BlockUntrustedRefererLinks" oor:op="fuse"><value>true</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="UseLocking" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Writer/Content/Update"><prop oor:name="Link" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
)";

QString missingOffice(const QString& verb, const QString& suffix) {
    return QStringLiteral("LibreOffice is needed to %1 .%2 files and is not installed (install "
                          "the package %3)")
        .arg(verb, suffix, QString::fromLatin1(OfficePackage));
}

// The converter to start, or empty when there is none: soffice found through PATH, run as the
// soffice.bin beside it (the launcher script would leave a child behind when killed).
QString findOffice() {
    // A name set in the environment is used as given, with no search and no check that it exists.
    const QString chosen = qEnvironmentVariable(ProgramVariable);
    if (!chosen.isEmpty())
        return chosen;
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (launcher.isEmpty())
        return {};
    // canonicalPath resolves links, so soffice.bin is looked for beside the real launcher. When it
    // is missing or not executable, the launcher found through PATH is used instead.
    const QFileInfo binary(QFileInfo(launcher).canonicalPath() + QStringLiteral("/soffice.bin"));
    return binary.isExecutable() ? binary.filePath() : launcher;
}

int secondsPerFile() {
    bool valid = false;
    const int seconds = qEnvironmentVariableIntValue(SecondsVariable, &valid);
    // For example, "10" gives 10, while "0", "-5", "abc" or an unset variable give 60.
    return valid && seconds > 0 ? seconds : DefaultSecondsPerFile;
}

void writeWhole(const QString& path, const QByteArray& bytes) {
    QFile file(path); // a path of ours: ASCII
    // A short write counts as a failure, just as a failed open does.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw automation::Error(
            automation::errors::InvalidProcedureCall,
            QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

QString outputOf(const QString& staged, const QString& folder, const OfficeFormat& format) {
    // The expected output keeps the staged base name and takes the format's suffix; e.g. in3/7.doc
    // converted to docx is looked for as out4/7.docx.
    return folder + u'/' + QFileInfo(staged).completeBaseName() + u'.' + format.suffix;
}

} // namespace

Converter& Converter::shared() {
    // Built on the first call and destroyed at program exit, which removes its folder.
    static Converter converter;
    return converter;
}

Converter::~Converter() {
    // Entries are dropped without calling discard, because the folder's removal takes their files
    // with it.
    prepared_.clear();
    folder_.reset();
}

PrivateFolder& Converter::folder() {
    // Made only on first need, so no temporary folder exists until something is converted or
    // staged.
    if (!folder_)
        folder_ = std::make_unique<PrivateFolder>();
    return *folder_;
}

QString Converter::profileUrl() {
    // The profile is made once per converter and reused by every later batch. Its settings file is
    // written before the first run, so that run already has macros and link updates off.
    if (profile_.isEmpty()) {
        profile_ = folder().newFolder(QStringLiteral("profile"));
        QDir().mkpath(profile_ + QStringLiteral("/user"));
        writeWhole(profile_ + QStringLiteral("/user/registrymodifications.xcu"), ProfileSettings);
    }
    // The -env:UserInstallation option takes a file URL; FullyEncoded percent-encodes characters
    // such as spaces in the path.
    return QUrl::fromLocalFile(profile_).toString(QUrl::FullyEncoded);
}

QProcessEnvironment Converter::environment() {
    // Home and temporary folder inside ours, so that nothing it writes lands elsewhere.
    const QString home = folder().path() + QStringLiteral("/home");
    QDir().mkpath(home);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("TMPDIR"), home);
    // The headless plugin, together with removing the display variables, lets the converter run
    // with no screen to connect to.
    environment.insert(QStringLiteral("SAL_USE_VCLPLUGIN"), QStringLiteral("svp"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}

std::vector<std::pair<QString, QString>> Converter::convertAll(const QString& program,
                                                               const QStringList& staged,
                                                               const OfficeFormat& format,
                                                               const std::function<void()>& idle) {
    // Each call gets a new numbered output folder, so outputs from different batches never
    // collide.
    const QString outputs = folder().newFolder(QStringLiteral("out"));
    const QStringList arguments{QStringLiteral("-env:UserInstallation=") + profileUrl(),
                                QStringLiteral("--headless"),
                                QStringLiteral("--invisible"),
                                QStringLiteral("--nologo"),
                                QStringLiteral("--nodefault"),
                                QStringLiteral("--norestore"),
                                QStringLiteral("--nolockcheck"),
                                QStringLiteral("--convert-to"),
                                format.filter,
                                QStringLiteral("--outdir"),
                                outputs};
    const QProcessEnvironment env = environment();
    const auto start = [&](const QStringList& inputs) {
        BatchCall call{program, arguments, inputs, env, secondsPerFile(), idle};
        BatchEnd end = runBatch(call);
        // A run that ends asking for a restart without reporting on any file is started once more,
        // with the same call.
        if (end.finished && end.exitCode == RestartRequested && end.reported == 0)
            end = runBatch(call);
        return end;
    };
    std::vector<std::pair<QString, QString>> results;
    // Success is decided by whether the output file exists, not by the converter's reports. A file
    // with no output gets the given failure text.
    const auto settle = [&](const QString& input, const QString& failure) {
        const QString output = outputOf(input, outputs, format);
        if (filename::exists(output))
            results.emplace_back(output, QString());
        else
            results.emplace_back(QString(), failure);
    };
    const QString unreadable = QStringLiteral("LibreOffice could not convert it");
    qsizetype next = 0;
    while (next < staged.size()) {
        const QStringList batch = staged.mid(next);
        const BatchEnd end = start(batch);
        // A run that went to its end settles every input in the batch, and the loop stops.
        if (end.finished) {
            for (const QString& input : batch)
                settle(input, unreadable);
            break;
        }
        // Cut short: the files reported on before the last are done; the last one reported
        // (its output perhaps half written) and the one after it are each tried alone, so
        // that only the file that stops the converter is refused.
        const int settled = end.reported - (end.lastConverted ? 1 : 0);
        for (int i = 0; i < settled; ++i)
            settle(batch[i], unreadable);
        const int suspectsEnd = std::min<int>(end.reported + 1, int(batch.size()));
        for (int i = settled; i < suspectsEnd; ++i) {
            // A half-written output left by the killed run is removed first, so settle cannot take
            // it for a result.
            QFile::remove(outputOf(batch[i], outputs, format));
            const BatchEnd alone = start({batch[i]});
            // A file that is stopped again when run alone gets that run's own reason, such as the
            // time limit or a crash.
            settle(batch[i], alone.finished ? unreadable : alone.failure);
        }
        next += suspectsEnd;
    }
    return results;
}

void Converter::dropPrepared() {
    // discard removes each output and also its batch folder once that folder is empty.
    for (const auto& [input, converted] : prepared_)
        if (!converted.output.isEmpty())
            discard(converted.output);
    prepared_.clear();
}

void Converter::prepare(const QStringList& inputs, const std::function<void()>& idle) {
    const std::lock_guard lock(mutex_);
    // Results of an earlier call that docxFor never took are removed before new ones are made.
    dropPrepared();
    QStringList wanted;
    for (const QString& input : inputs) {
        const QString path = filename::absolutePath(input);
        // Only suffixes read through the converter are kept, and a path named twice is staged
        // once. The entry is made at once, so even a refused file counts as prepared.
        if (readsThroughOffice(QFileInfo(path).suffix().toLower()) && !prepared_.contains(path)) {
            prepared_[path] = {};
            wanted.append(path);
        }
    }
    if (wanted.isEmpty())
        return;
    const QString program = findOffice();
    // With no converter, every entry is removed, so docxFor finds none and raises the
    // missing-program error for each file.
    if (program.isEmpty()) { // each open says so
        prepared_.clear();
        return;
    }
    const QString stage = folder().newFolder(QStringLiteral("in"));
    QStringList staged;
    QStringList stagedInputs;
    for (const QString& path : wanted) {
        try {
            // The staged name is a counter plus the lower-cased suffix. staged_ is shared with
            // stagingPath, so numbers never repeat within this converter.
            const QString copy = stage + u'/' + QString::number(++staged_) + u'.' +
                                 QFileInfo(path).suffix().toLower();
            // An unreadable or oversized input records its error under its own path and is left
            // out of the batch.
            writeWhole(copy, readFileWithin(path, MaxInputBytes));
            staged.append(copy);
            stagedInputs.append(path);
        } catch (const automation::Error& error) {
            prepared_[path].error = error;
        }
    }
    std::vector<std::pair<QString, QString>> results;
    try {
        results = convertAll(program, staged, docxFormat(), idle);
    } catch (...) { // the wait was ended (the window closed): nothing is left prepared
        QDir(stage).removeRecursively();
        dropPrepared();
        throw;
    }
    QDir(stage).removeRecursively();
    // results lines up index by index with staged, and so with stagedInputs. A missing output
    // becomes an open error naming the user's own path.
    for (qsizetype i = 0; i < stagedInputs.size(); ++i) {
        Converted& converted = prepared_[stagedInputs[i]];
        converted.output = results[i].first;
        if (converted.output.isEmpty())
            converted.error = openError(stagedInputs[i], results[i].second);
    }
}

QString Converter::docxFor(const QString& input) {
    const std::lock_guard lock(mutex_);
    const QString path = filename::absolutePath(input);
    const QString suffix = QFileInfo(path).suffix().toLower();
    // Preparing this one path also drops any other results that are still waiting.
    if (!prepared_.contains(path))
        prepare({path});
    // A path still absent after prepare had a suffix not read through the converter, or no
    // converter was found. A file that does not exist is reported as such first.
    if (!prepared_.contains(path)) {
        if (!filename::exists(path))
            throw openError(path, QStringLiteral("the file does not exist"));
        throw openError(path, missingOffice(QStringLiteral("read"), suffix));
    }
    const Converted converted = prepared_[path];
    // Each entry is taken once; a second call for the same path converts the file again.
    prepared_.erase(path);
    if (converted.error)
        throw *converted.error;
    return converted.output;
}

void Converter::discard(const QString& path) {
    const std::lock_guard lock(mutex_);
    QFile::remove(path);
    // rmdir removes only an empty folder, so the batch folder goes away with its last file.
    QDir().rmdir(QFileInfo(path).path()); // the batch's folder, once empty
}

QString Converter::stagingPath() {
    const std::lock_guard lock(mutex_);
    // Each staging path gets its own save folder, so discarding the file also removes that folder.
    return folder().newFolder(QStringLiteral("save")) + QStringLiteral("/") +
           QString::number(++staged_) + QStringLiteral(".docx");
}

std::vector<std::optional<automation::Error>>
Converter::exportAll(const std::vector<Export>& exports, const std::function<void()>& idle) {
    const std::lock_guard lock(mutex_);
    std::vector<std::optional<automation::Error>> errors(exports.size());
    const QString program = findOffice();
    std::map<QString, std::vector<std::size_t>> byFormat;
    // std::map orders the groups by suffix, while the members of each group keep the order of the
    // exports.
    for (std::size_t i = 0; i < exports.size(); ++i)
        byFormat[exports[i].format.suffix].push_back(i);
    for (const auto& [suffix, members] : byFormat) {
        QStringList staged;
        for (std::size_t i : members)
            staged.append(exports[i].docx);
        std::vector<std::pair<QString, QString>> results;
        // With no converter, each member still passes through the loop below, which records the
        // error and discards the staged .docx.
        if (program.isEmpty())
            results.assign(members.size(),
                           {QString(), missingOffice(QStringLiteral("write"), suffix)});
        else
            results = convertAll(program, staged, exports[members.front()].format, idle);
        for (std::size_t k = 0; k < members.size(); ++k) {
            const Export& item = exports[members[k]];
            try {
                if (results[k].first.isEmpty())
                    throw saveError(item.target, results[k].second);
                // A failure here is recorded for this export alone, and the remaining exports go
                // on.
                writeFileAtomically(item.target, readFileWithin(results[k].first, MaxInputBytes));
            } catch (const automation::Error& error) {
                errors[members[k]] = error;
            }
            if (!results[k].first.isEmpty())
                discard(results[k].first);
            // The staged .docx is removed whether the write succeeded or not.
            discard(item.docx);
        }
    }
    return errors;
}

} // namespace wordproc::convert
