// Saving as a package or as plain text.

#include "document_state.h"
#include "wordproc/package/textfile.h"

namespace wordproc {

namespace {

// A paragraph's line of plain text: marks and objects dropped, a line break starts a line.
void appendLines(QStringList& lines, QStringView paragraphText) {
    QString line;
    for (QChar c : paragraphText) {
        switch (c.unicode()) {
        case u'\r':
        case u'\a':
        case objectPlaceholder:
        case 2:
        case 31:
            break;
        case u'\v':
            lines << line;
            line.clear();
            break;
        case 30:
            line += u'-';
            break;
        default:
            line += c;
        }
    }
    lines << line;
}

} // namespace

void Document::save(const QString& path, SaveFormat format) {
    if (format == SaveFormat::Docx) {
        package().write(path);
    } else {
        TextFile file;
        file.format = d_->textFormat.value_or(TextFormat{});
        for (int i = 0; i < paragraphCount(); ++i)
            appendLines(file.lines, d_->paragraphSlots[d_->index.slotOfOrdinal(i)].text);
        writeTextFile(path, file);
    }
    d_->saved = true;
}

} // namespace wordproc
