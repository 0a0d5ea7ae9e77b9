#include "paths.h"

namespace doclist {

QString FixBackslashes(const QString& path, QChar separator) {
    return path;
}

QString joinPath(const QString& folder, const QString& name) {
    return FixBackslashes(folder + PathSeparator + name);
}

} // namespace doclist
