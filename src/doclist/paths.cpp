#include "paths.h"

namespace doclist {

namespace {

// One left-to-right pass over non-overlapping pairs: each pair becomes one separator.
QString collapsePairs(const QString& text, QChar separator) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        result += text[i];
        if (text[i] == separator && i + 1 < text.size() && text[i + 1] == separator)
            ++i;
    }
    return result;
}

} // namespace

QString FixBackslashes(const QString& path, QChar separator) {
    if (path.isEmpty() || path.front() != separator)
        return collapsePairs(path, separator);
    qsizetype rest = 1;
    while (rest < path.size() && path[rest] == separator)
        ++rest;
    // A leading "\\" names a network path and keeps both; "/" alone is the root.
    const QString lead = separator == u'\\' ? QString(2, separator) : QString(separator);
    return lead + collapsePairs(path.mid(rest), separator);
}

QString joinPath(const QString& folder, const QString& name) {
    return FixBackslashes(folder + PathSeparator + name);
}

} // namespace doclist
