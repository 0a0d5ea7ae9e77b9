#include "folder_scan.h"

namespace doclist {

void GetSubDirectories2016(QStringList&, bool, const ScanContext&) {}
QStringList GetFolderFiles(const QString&, const QString&) {
    return {};
}
bool MatchesPattern(const QString&, const QString&) {
    return false;
}
QString BrowseForFolder(platform::Dialogs&, const QString&, const QString&) {
    return {};
}

} // namespace doclist
