// Times the folder flow that a dropped folder runs (every folder below it, then every file of
// each) on a generated tree, next to `find DIR -type f | wc -l` on the same tree.
//
//   doclist_scan_bench                  generate 10 000 folders / 50 000 files in a temporary
//                                       folder, time both, remove the tree
//   doclist_scan_bench generate DIR     only generate the tree in DIR
//   doclist_scan_bench scan DIR         only scan DIR and print the number of files found

#include "doclist/file_system.h"
#include "doclist/folder_scan.h"
#include "platform/doubles/scripted_dialogs.h"
#include "platform/qt/qt_message_loop.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int Folders = 10000;
constexpr int FilesPerFolder = 5;
constexpr int FanOut = 10;

// Folder i (1-based) sits below folder (i - 1) / FanOut; folder 0 is the root.
QString folderPath(const QString& root, int i) {
    QStringList parts;
    for (; i > 0; i = (i - 1) / FanOut)
        parts.prepend(QStringLiteral("d%1").arg(i, 5, 10, QChar(u'0')));
    return parts.isEmpty() ? root : root + u'/' + parts.join(u'/');
}

bool generate(const QString& root) {
    const char* extensions[] = {"docx", "doc", "txt", "DOCX", "odt"};
    for (int i = 0; i <= Folders; ++i) {
        const QString folder = folderPath(root, i);
        if (i > 0 && !QDir().mkdir(folder))
            return false;
        if (i == 0)
            continue;
        for (int f = 0; f < FilesPerFolder; ++f) {
            QFile file(QStringLiteral("%1/file%2.%3").arg(folder).arg(f).arg(extensions[f]));
            if (!file.open(QIODevice::WriteOnly))
                return false;
        }
    }
    return true;
}

struct ScanResult {
    qsizetype folders = 0;
    qsizetype files = 0;
    double scanSeconds = 0;
    double totalSeconds = 0;
};

// The dropped-folder flow without the list: collect the folders, list each folder's files,
// apply the file tests.
ScanResult scan(const QString& root) {
    platform::ScriptedDialogs dialogs;
    platform::QtMessageLoop loop;
    QElapsedTimer timer;
    timer.start();
    QStringList folders{root + u'/'};
    doclist::GetSubDirectories2016(folders, true, doclist::ScanContext{dialogs, loop});
    ScanResult result;
    result.scanSeconds = timer.nsecsElapsed() / 1e9;
    result.folders = folders.size();
    for (const QString& entry : folders) {
        const QString dir = entry.chopped(1);
        for (const QString& name : doclist::GetFolderFiles(dir, QStringLiteral("*.*"))) {
            const QString path = dir + u'/' + name;
            if (!name.startsWith(u'~') && doclist::IsOpenableFile(path) &&
                doclist::FileAttributes(path) != 34)
                ++result.files;
        }
    }
    result.totalSeconds = timer.nsecsElapsed() / 1e9;
    if (!dialogs.calls().empty())
        std::fprintf(stderr, "%zu error reports during the scan\n", dialogs.calls().size());
    return result;
}

// Seconds and the count printed by `find DIR -type f | wc -l`.
std::pair<double, QString> timeFind(const QString& root) {
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), QStringLiteral("find \"$1\" -type f | wc -l"),
                   QStringLiteral("sh"), root});
    process.waitForFinished(-1);
    return {timer.nsecsElapsed() / 1e9,
            QString::fromUtf8(process.readAllStandardOutput()).trimmed()};
}

void printScan(const ScanResult& r) {
    std::printf("scan:  %.3f s folders (%lld found), %.3f s with every file (%lld files)\n",
                r.scanSeconds, static_cast<long long>(r.folders), r.totalSeconds,
                static_cast<long long>(r.files));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments().mid(1);
    if (args.size() == 2 && args[0] == QStringLiteral("generate"))
        return generate(args[1]) ? 0 : 1;
    if (args.size() == 2 && args[0] == QStringLiteral("scan")) {
        printScan(scan(args[1]));
        return 0;
    }
    if (!args.isEmpty()) {
        std::fprintf(stderr, "usage: doclist_scan_bench [generate DIR | scan DIR]\n");
        return 2;
    }

    QTemporaryDir dir;
    QElapsedTimer timer;
    timer.start();
    if (!dir.isValid() || !generate(dir.path())) {
        std::fprintf(stderr, "cannot generate the tree\n");
        return 1;
    }
    std::printf("tree:  %d folders, %d files generated in %.1f s\n", Folders,
                Folders * FilesPerFolder, timer.nsecsElapsed() / 1e9);
    for (int round = 1; round <= 3; ++round) {
        const auto [findSeconds, findCount] = timeFind(dir.path());
        std::printf("round %d\nfind:  %.3f s (%s files)\n", round, findSeconds,
                    qPrintable(findCount));
        printScan(scan(dir.path()));
    }
    return 0;
}
