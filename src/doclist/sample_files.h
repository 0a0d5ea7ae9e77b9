#pragma once

#include "platform/dialogs.h"
#include "platform/message_loop.h"

#include <QString>

namespace doclist {

class ListView1;

inline const QString SampleKey = QStringLiteral("tarnwick");
inline const QString SnapshotSetting = QStringLiteral("Snapshot");
inline const QString SamplesFolderName = QStringLiteral("Samples");
inline const QString OpenSamplesQuestion = QStringLiteral(
    "Would you like this software to open the folder where these sample files are stored (so "
    "that you can view them before working with them)?");

// Scrambles the UTF-8 bytes of `text` with the key's bytes (codes 1 to 255, the key
// repeated); the result holds one character U+0001..U+00FF per byte. Yields once per byte.
// Raises 6 "Overflow" for more than 32767 bytes.
QString ScrambleText(const QString& text, const QString& key, platform::MessageLoop& loop);
// The inverse of ScrambleText for every text whose bytes lie in 1 to 255. Characters outside
// U+0001..U+00FF, and bytes that do not form UTF-8, come back as U+FFFD.
QString UnscrambleText(const QString& text, const QString& key, platform::MessageLoop& loop);

// Records the paths of the files in programFolder/Samples, joined by "|" and scrambled, in
// the "Snapshot" setting. Failures reach the caller.
void SaveSampleList(const QString& programFolder, platform::MessageLoop& loop);

// Records the samples again when none of the recorded ones exists: nothing was recorded, or the
// program moved (the paths are absolute). Failures reach the caller.
void RefreshSampleList(const QString& programFolder, platform::MessageLoop& loop);

// Appends every recorded sample that exists and is not yet listed (exact comparison), then
// asks whether to open the Samples folder and opens it on Yes. Failures reach the caller.
void LoadSampleFiles(ListView1& list, const QString& programFolder, platform::Dialogs& dialogs,
                     platform::MessageLoop& loop);

} // namespace doclist
