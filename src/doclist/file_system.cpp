#include "file_system.h"

namespace doclist {

int FileAttributes(const QString&) {
    return 0;
}
bool PathExists(const QString&) {
    return false;
}
bool IsFolder(const QString&) {
    return false;
}
bool IsOpenableFile(const QString&) {
    return false;
}
bool IsRootFolder(const QString&) {
    return false;
}
bool HasBadCharacters(const QString&) {
    return false;
}

} // namespace doclist
