// Times the document model on a large generated document: load, walk every paragraph,
// delete every second one and save, next to a plain load and save of the same file.
//
// Usage: wordproc_model_bench [paragraph count] [folder for the files]

#include "wordproc/model/document.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

using namespace wordproc;

namespace {

// Paragraph i reads "Line i % 997", so texts repeat every 997 paragraphs; each has left
// justification and a second, bold run, and 120 bytes per paragraph is reserved up front.
QByteArray bodyOf(int paragraphs) {
    QByteArray body;
    body.reserve(paragraphs * 120);
    for (int i = 0; i < paragraphs; ++i)
        body += QStringLiteral(
                    "<w:p><w:pPr><w:jc w:val=\"left\"/></w:pPr><w:r><w:t xml:space=\"preserve\">"
                    "Line %1 of the generated </w:t></w:r><w:r><w:rPr><w:b/></w:rPr>"
                    "<w:t>document</w:t></w:r></w:p>")
                    .arg(i % 997)
                    .toUtf8();
    return body;
}

// A package built like the blank document, with a large body.
void writeDocument(const QString& path, int paragraphs) {
    Package package = Package::blankDocument();
    const QString main = package.mainPartName();
    QByteArray xml = package.part(main);
    const qsizetype body = xml.indexOf("<w:body>");
    // Eight is the length of "<w:body>", so the generated paragraphs go directly after the opening
    // tag and before whatever the blank document's body already holds.
    xml.insert(body + 8, bodyOf(paragraphs));
    package.setPart(main, xml);
    package.write(path);
}

// Returns the time since the last start or restart and restarts, so consecutive calls time
// consecutive phases.
double seconds(QElapsedTimer& timer) {
    const double elapsed = timer.nsecsElapsed() / 1e9;
    timer.restart();
    return elapsed;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // Defaults to 100000 paragraphs; a non-numeric argument gives 0 from toInt.
    const int paragraphs = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    QTemporaryDir temporary;
    // The temporary folder is removed at exit; a folder given as the second argument keeps the
    // three files.
    const QDir folder(argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path());
    const QString input = folder.filePath(QStringLiteral("bench-input.docx"));

    QElapsedTimer timer;
    timer.start();
    writeDocument(input, paragraphs);
    std::printf("generate %d paragraphs        %7.3f s\n", paragraphs, seconds(timer));

    auto plain = Document::open(input);
    const double plainLoad = seconds(timer);
    plain->save(folder.filePath(QStringLiteral("bench-plain.docx")), SaveFormat::Docx);
    const double plainSave = seconds(timer);
    // Frees the plain document before the second open, so the two are not held in memory together.
    plain.reset();
    std::printf("plain load                     %7.3f s\nplain save                     %7.3f s\n",
                plainLoad, plainSave);

    const auto document = Document::open(input);
    const double load = seconds(timer);
    qint64 characters = 0;
    for (std::optional<Span> p = document->paragraph(0); p; p = document->nextParagraph(*p))
        characters += document->text(*p).size();
    const double walk = seconds(timer);
    // Tracked spans follow the document's edits, so current stays valid after each erase.
    auto current = document->track(document->paragraph(0));
    int deleted = 0;
    // Each pass deletes the paragraph after current, then moves current one past the survivor
    // before it; with P0..P4, P1 is erased, back is P0, current becomes P2, then P3 is erased and
    // current becomes P4, whose next is none, leaving three paragraphs.
    while (const std::optional<Span> next = document->nextParagraph(current->span())) {
        auto candidate = document->track(*next);
        document->erase(candidate->span());
        ++deleted;
        // As the line mode does: back from the point of deletion, then one on.
        const std::optional<Span> back = document->previousParagraph(candidate->span());
        const std::optional<Span> on = document->nextParagraph(*back);
        // Stops when the paragraph before the deletion has no successor, that is, when the last
        // paragraph was just erased.
        if (!on)
            break;
        current->set(*on);
    }
    const double erase = seconds(timer);
    document->save(folder.filePath(QStringLiteral("bench-edited.docx")), SaveFormat::Docx);
    const double save = seconds(timer);
    std::printf("load                           %7.3f s\n"
                "walk %d paragraphs (%lld chars) %7.3f s\n"
                "delete %d paragraphs           %7.3f s\n"
                "save (%d paragraphs left)      %7.3f s\n",
                load, paragraphs, static_cast<long long>(characters), walk, deleted, erase,
                document->paragraphCount(), save);
    return 0;
}
