#include "sample_files.h"

namespace doclist {

QString ScrambleText(const QString& text, const QString&, platform::MessageLoop&) {
    return text;
}
QString UnscrambleText(const QString& text, const QString&, platform::MessageLoop&) {
    return text;
}
void SaveSampleList(const QString&, platform::MessageLoop&) {}
void LoadSampleFiles(ListView1&, const QString&, platform::Dialogs&, platform::MessageLoop&) {}

} // namespace doclist
