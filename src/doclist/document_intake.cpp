/*
 * Fills the document list from four sources: files picked in the open-file dialog, every file with
 * a typed extension in a chosen folder tree, the sample files, and files or folders dropped onto
 * the list. Each handler builds its own app::ErrorTrap with its location tag and runs each step
 * through it under a step number. Both folder flows share appendTreeFiles, which first collects
 * the subfolders with GetSubDirectories2016 and then lists the matching files folder by folder.
 * The intake keeps no entries of its own; paths go into hooks_.list through add.
 */
#include "document_intake.h"

#include "automation/error.h"
#include "doclist/file_system.h"
#include "doclist/folder_scan.h"
#include "doclist/paths.h"
#include "doclist/sample_files.h"
#include "filename/native_name.h"
#include "services/error_trap.h"
#include "services/location_tags.h"
#include "services/settings_store.h"

#include <QMimeData>
#include <QUrl>

namespace doclist {

namespace {

// Number raised for a dropped path that no longer exists, the same number FileAttributes raises
// for a missing path.
constexpr int FileNotFound = 53;
// Hidden + archive: a hidden plain file, which the folder flows leave out.
constexpr int HiddenPlainFile = attribute::Hidden | attribute::Archive;
// Settings keys for the last extension typed and the last folder chosen; each is offered again as
// the default next time.
const QString ExtensionSetting = QStringLiteral("Extension");
const QString LastFolderSetting = QStringLiteral("LastFolder");

} // namespace

// Registers as the list's drop handler at once, so drags over the list are answered from
// construction on; hooks_ holds the list by reference, so the list must outlive the intake.
DocumentIntake::DocumentIntake(IntakeHooks hooks) : hooks_(std::move(hooks)) {
    hooks_.list.setDropHandler(this);
}

// Unhooks only when the list still points here, so a handler installed later is not cleared by
// this destructor.
DocumentIntake::~DocumentIntake() {
    if (hooks_.list.dropHandler() == this)
        hooks_.list.setDropHandler(nullptr);
}

// Appends every file below `folder` whose name matches `pattern`, folder by folder, leaving
// out names starting with "~" and hidden plain files (steps 110 to 128).
void DocumentIntake::appendTreeFiles(app::ErrorTrap& trap, const QString& folder,
                                     const QString& pattern) {
    QStringList folders;
    // The start entry ends in the separator because the scan builds each subfolder as folder +
    // name + separator and expects its input in the same form.
    trap.step(110, [&] { folders = {folder + PathSeparator}; });
    trap.step(112, [&] {
        // The list is extended in place: afterwards it holds the start folder followed by the
        // folders below it, breadth first.
        GetSubDirectories2016(folders, true, ScanContext{hooks_.dialogs, hooks_.loop});
    });
    for (const QString& entry : folders) {
        QString dir;
        QStringList names;
        // Drops the trailing separator; GetFolderFiles adds it back, and the path below is joined
        // with exactly one.
        trap.step(116, [&] { dir = entry.chopped(1); });
        trap.step(118, [&] { names = GetFolderFiles(dir, pattern); });
        for (const QString& name : names) {
            if (!trap.test(122, [&] { return !name.startsWith(u'~'); }))
                continue;
            QString path;
            trap.step(124, [&] { path = dir + PathSeparator + name; });
            // The attribute word is compared whole, so only a writable hidden regular file that is
            // not a link equals Hidden plus Archive (34) and is left out; a hidden read-only file
            // or a link to a file still gets in.
            if (trap.test(126, [&] { return IsOpenableFile(path); }) &&
                trap.test(126, [&] { return FileAttributes(path) != HiddenPlainFile; }))
                trap.step(126, [&] { hooks_.list.add(FixBackslashes(path)); });
        }
    }
}

void DocumentIntake::PushButton1_Click() {
    app::ErrorTrap trap(app::tags::PushButton1Click, hooks_.dialogs);
    QString fileName;
    platform::OpenFileRequest request;
    trap.step(100, [&] { fileName.clear(); });
    trap.step(102, [&] { request.multiSelect = true; });
    trap.step(104, [&] { request.title = AddFilesTitle; });
    trap.step(106, [&] { request.filter = AddFilesFilter; });
    bool tooMany = false;
    // BufferTooSmall means more names were picked than the dialog can return; only that error
    // becomes the message below, and every other error is rethrown into the trap.
    trap.step(108, [&] {
        try {
            fileName = hooks_.dialogs.openFiles(request);
        } catch (const automation::Error& error) {
            if (error.number() != platform::BufferTooSmall)
                throw;
            tooMany = true;
        }
    });
    if (tooMany) {
        hooks_.dialogs.messageBox(TooManyFilesMessage, platform::style::OkOnly);
        return;
    }
    if (trap.test(110, [&] { return fileName.isEmpty(); }))
        return;
    QStringList parts;
    // The result holds NUL-separated parts: one part is a full path, while several parts are the
    // folder followed by the names picked in it. For the parts "/docs", "a.doc", "b.doc" the loop
    // below adds /docs/a.doc and /docs/b.doc.
    trap.step(112, [&] { parts = fileName.split(QChar(u'\0')); });
    // A single part is added as it stands, without the FixBackslashes applied to the joined names
    // below.
    if (trap.test(114, [&] { return parts.size() - 1 == 0; })) {
        QString path;
        trap.step(116, [&] { path = parts.at(0); });
        trap.step(118, [&] { hooks_.list.add(path); });
        return;
    }
    if (!trap.test(120, [&] { return parts.size() - 1 > 0; }))
        return;
    qsizetype first = 1;
    qsizetype last = 0;
    trap.step(122, [&] { first = 1; });
    trap.step(124, [&] { last = parts.size() - 1; });
    // Runs from the second part to the last; with three parts first is 1 and last is 2.
    for (qsizetype i = first; i <= last; ++i) {
        QString path;
        trap.step(128, [&] { path = parts.at(0) + PathSeparator + parts.at(i); });
        trap.step(130, [&] { path = FixBackslashes(path); });
        trap.step(132, [&] { hooks_.list.add(path); });
    }
}

void DocumentIntake::PushButton3_Click() {
    app::ErrorTrap trap(app::tags::PushButton3Click, hooks_.dialogs);
    trap.step(100, [&] {
        // Clearing is refused while the hourglass shows, that is while a run or a folder scan
        // works.
        if (hooks_.mousePointer() != pointer::Hourglass)
            hooks_.list.clearEntries();
    });
}

void DocumentIntake::PushButton4_Click() {
    app::ErrorTrap trap(app::tags::PushButton4Click, hooks_.dialogs);
    QString ext;
    // The extension saved last time is offered as the default, "doc" when none was saved; an empty
    // answer leaves the saved one unchanged and ends the flow.
    trap.step(100, [&] {
        ext = hooks_.dialogs.inputBox(ExtensionPrompt, {},
                                      app::ReadSetting(ExtensionSetting, QStringLiteral("doc")));
    });
    if (trap.test(100, [&] { return !ext.isEmpty(); }))
        trap.step(100, [&] { app::WriteSetting(ExtensionSetting, ext); });
    if (trap.test(102, [&] { return ext.isEmpty(); }))
        return;
    QString lastFolder;
    QString folder;
    trap.step(104, [&] { lastFolder = app::ReadSetting(LastFolderSetting, QString()); });
    trap.step(104, [&] { folder = BrowseForFolder(hooks_.dialogs, FolderPrompt, lastFolder); });
    if (trap.test(106, [&] { return folder.isEmpty(); }))
        return;
    // The folder is remembered only once the dialog returned one, so a cancel keeps the previous
    // start folder.
    trap.step(333, [&] { lastFolder = folder; });
    trap.step(334, [&] { app::WriteSetting(LastFolderSetting, lastFolder); });
    // The hourglass brackets the scan, which also stops Clear List and the list's own removal
    // while it runs.
    trap.step(108, [&] { hooks_.setMousePointer(pointer::Hourglass); });
    // The pattern is "*." plus the extension: "doc" gives "*.doc", and "*" gives "*.*", which also
    // matches names without a dot.
    appendTreeFiles(trap, folder, QStringLiteral("*.") + ext);
    trap.step(130, [&] { hooks_.setMousePointer(pointer::Default); });
}

void DocumentIntake::PushButton6_Click() {
    app::ErrorTrap trap(app::tags::PushButton6Click, hooks_.dialogs);
    trap.step(100, [&] {
        LoadSampleFiles(hooks_.list, hooks_.programFolder, hooks_.dialogs, hooks_.loop);
    });
}

int DocumentIntake::ListView1_OLEDragOver(const QMimeData& data, int proposed) {
    // Data that is not made only of local files gets None, so the list refuses it; otherwise the
    // caller's proposed effect is returned unchanged.
    return HasFileList(data) ? proposed : effect::None;
}

void DocumentIntake::ListView1_OLEDragDrop(const QMimeData& data) {
    if (!HasFileList(data))
        return;
    app::ErrorTrap trap(DropLocationTag, hooks_.dialogs);
    const QList<QUrl> urls = data.urls();
    for (const QUrl& url : urls) {
        // For a missing path the throw comes before exists is set, so exists stays false and the
        // URL is skipped once the step returns.
        const QString path = filename::localFileOf(url);
        bool exists = false;
        bool folder = false;
        trap.step(100, [&] {
            if (!PathExists(path))
                throw automation::Error(FileNotFound,
                                        QStringLiteral("File not found: %1").arg(path));
            exists = true;
            folder = IsFolder(path);
        });
        if (!exists)
            continue;
        // A folder adds every file below it ("*.*") under the same filters as Add All, while a
        // dropped file is added as given, without an openability check.
        if (folder)
            appendTreeFiles(trap, path, QStringLiteral("*.*"));
        else
            trap.step(102, [&] { hooks_.list.add(path); });
    }
}

bool HasFileList(const QMimeData& data) {
    if (!data.hasUrls())
        return false;
    // All URLs must be local files: a single remote URL rejects the whole drop, and an empty URL
    // list is not a file list.
    const QList<QUrl> urls = data.urls();
    return !urls.isEmpty() &&
           std::all_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

} // namespace doclist
