#include "sample_files.h"

#include "automation/error.h"
#include "doclist/file_system.h"
#include "doclist/folder_scan.h"
#include "doclist/list_view.h"
#include "doclist/paths.h"
#include "filename/native_name.h"
#include "services/settings_store.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace doclist {

namespace {

// Both directions count characters in a signed 16-bit integer.
constexpr qsizetype LongestScrambledText = std::numeric_limits<std::int16_t>::max();
constexpr QChar SampleSeparator = u'|';

// Shifts every byte by the key's byte at the same place (the key repeated), wrapping within
// 1 to 255.
QByteArray shiftBytes(const QByteArray& bytes, const QString& key, int direction,
                      platform::MessageLoop& loop) {
    if (bytes.size() > LongestScrambledText)
        throw automation::overflow();
    const QByteArray keyBytes = key.toUtf8();
    QByteArray result;
    result.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        loop.yield();
        const int c = static_cast<unsigned char>(bytes[i]);
        const int k =
            keyBytes.isEmpty() ? 0 : static_cast<unsigned char>(keyBytes[i % keyBytes.size()]);
        int v = c + direction * k;
        if (v > 255)
            v -= 255;
        else if (v < 1)
            v += 255;
        result.append(static_cast<char>(v));
    }
    return result;
}

QString samplesFolder(const QString& programFolder) {
    return programFolder + PathSeparator + SamplesFolderName;
}

// The paths of the stored record; none when nothing is recorded.
QStringList recordedSamples(const QString& stored, platform::MessageLoop& loop) {
    const QString plain = UnscrambleText(stored, SampleKey, loop);
    return plain.isEmpty() ? QStringList() : plain.split(SampleSeparator);
}

} // namespace

QString ScrambleText(const QString& text, const QString& key, platform::MessageLoop& loop) {
    // The bytes of the paths as the file system names them, so every path can be recorded.
    return QString::fromLatin1(shiftBytes(filename::encodeName(text), key, +1, loop));
}

QString UnscrambleText(const QString& text, const QString& key, platform::MessageLoop& loop) {
    QByteArray bytes;
    bytes.reserve(text.size());
    std::vector<qsizetype> strays; // characters no scrambling makes
    for (const QChar c : text) {
        const bool expected = c.unicode() >= 1 && c.unicode() <= 255;
        if (!expected)
            strays.push_back(bytes.size());
        bytes.append(expected ? static_cast<char>(c.unicode()) : '\xff');
    }
    const QByteArray plain = shiftBytes(bytes, key, -1, loop);
    // A stray character is no byte of a path: it reads as U+FFFD; the rest is decoded as file
    // names are.
    QString result;
    qsizetype from = 0;
    for (const qsizetype at : strays) {
        result += filename::decodeName(QByteArrayView(plain).sliced(from, at - from));
        result += QChar::ReplacementCharacter;
        from = at + 1;
    }
    return result + filename::decodeName(QByteArrayView(plain).sliced(from));
}

void SaveSampleList(const QString& programFolder, platform::MessageLoop& loop) {
    const QString folder = samplesFolder(programFolder);
    QStringList paths;
    for (const QString& name : GetFolderFiles(folder, QStringLiteral("*.*")))
        paths.append(folder + PathSeparator + name);
    app::WriteSetting(SnapshotSetting, ScrambleText(paths.join(SampleSeparator), SampleKey, loop));
}

void RefreshSampleList(const QString& programFolder, platform::MessageLoop& loop) {
    const QString stored = app::ReadSetting(SnapshotSetting, QString());
    // A record too long to unscramble names nothing either.
    const QStringList recorded =
        stored.size() <= LongestScrambledText ? recordedSamples(stored, loop) : QStringList();
    if (std::none_of(recorded.begin(), recorded.end(), PathExists))
        SaveSampleList(programFolder, loop);
}

void LoadSampleFiles(ListView1& list, const QString& programFolder, platform::Dialogs& dialogs,
                     platform::MessageLoop& loop) {
    for (const QString& path : recordedSamples(app::ReadSetting(SnapshotSetting, QString()), loop))
        if (PathExists(path) && !IsInList(list, path))
            list.add(path);
    if (dialogs.messageBox(OpenSamplesQuestion, platform::style::YesNo) == platform::answer::Yes)
        dialogs.openFolder(samplesFolder(programFolder) + PathSeparator);
}

} // namespace doclist
