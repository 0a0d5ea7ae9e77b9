// Times what small crafted documents make the program do, one case per run so the peak
// memory printed is the case's own.
//
// Usage: hostile_input_bench CASE [SIZE]
//   frames N        clear N one-paragraph frames as the removal's preparation does
//   words N         walk the words of one paragraph of N "!"
//   find N          find a whole word of N/2 "a" in a paragraph of N "a"
//   macros N        save as .docx a document with N macro relationships
//   paragraphs N F  write F, a .docx of N empty paragraphs
//   open 0 F        open the document F (a .docx above, or a text file of line feeds)
//   cells N F       write F, a .docx of a table of N cells holding five texts over and over;
//                   time `vandrel-cli --lines` on it (its emptied cells compare equal)
//   nested N        render and lay out tables nested N deep
//   rows N          render N empty rows under a row of 63 cells
//   styles N        render 2000 paragraphs under document defaults of N run properties

#include "automation/error.h"
#include "automation/registry.h"
#include "automation/variant.h"
#include "engine/document_preparation.h"
#include "wordproc/model/document.h"
#include "wordproc/objects/backend.h"
#include "wordproc/window/document_renderer.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextFrame>
#include <QTextTable>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

using namespace wordproc;

namespace {

QByteArray repeated(const QByteArray& xml, int times) {
    return xml.repeated(times);
}

// A package like the blank document with the given body and, when given, run defaults.
Package packageWith(const QByteArray& body, const QByteArray& defaultRunProperties = {}) {
    Package package = Package::blankDocument();
    const QString main = package.mainPartName();
    QByteArray xml = package.part(main);
    xml.insert(xml.indexOf("<w:body>") + 8, body);
    package.setPart(main, xml);
    if (!defaultRunProperties.isEmpty()) {
        const QString styles = QStringLiteral("word/styles.xml");
        QByteArray sheet = package.part(styles);
        const QByteArray defaults = "<w:docDefaults><w:rPrDefault><w:rPr>" + defaultRunProperties +
                                    "</w:rPr></w:rPrDefault></w:docDefaults>";
        const qsizetype rootEnd = sheet.indexOf('>', sheet.indexOf("<w:styles")) + 1;
        sheet.insert(rootEnd, defaults);
        package.setPart(styles, sheet);
    }
    return package;
}

QByteArray textParagraph(const QByteArray& text) {
    return "<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p>";
}

QByteArray repeatedCells(int count) {
    const QByteArrayList texts{"a", "b", "a", "c", "a"};
    QByteArray rows = "<w:tbl>";
    for (int cell = 0; cell < count; ++cell) {
        rows += cell % 3 == 0 ? "<w:tr>" : "";
        rows += "<w:tc>" + textParagraph(texts[cell % texts.size()]) + "</w:tc>";
        rows += cell % 3 == 2 || cell == count - 1 ? "</w:tr>" : "";
    }
    return rows + "</w:tbl><w:p/>";
}

QByteArray nestedTables(int levels) {
    QByteArray xml = textParagraph("deepest");
    for (int level = 0; level < levels; ++level)
        xml = "<w:tbl><w:tr><w:tc>" + xml + "</w:tc></w:tr></w:tbl><w:p/>";
    return xml;
}

void clearFrames(int frames, const QString& folder) {
    const QByteArray framed = "<w:p><w:pPr><w:framePr w:w=\"2000\" w:hAnchor=\"page\"/></w:pPr>"
                              "<w:r><w:t>f</w:t></w:r></w:p><w:p/>";
    const QString path = folder + QStringLiteral("/frames.docx");
    packageWith(repeated(framed, frames)).write(path);
    automation::ClassRegistry registry;
    objects::registerWordBackend(registry);
    const automation::Object document = registry.create(QStringLiteral("Word.Application"))
                                            .get(QStringLiteral("Documents"))
                                            .toObject()
                                            .call(QStringLiteral("Open"), {path})
                                            .toObject();
    engine::ClearFrames(document);
}

void walkWords(int characters) {
    const auto document = Document::fromPackage(
        packageWith(textParagraph(QByteArray(characters, '!'))), QStringLiteral("words.docx"));
    int words = 0;
    for (auto word = document->wordIn(document->content(), 0); word;
         word = document->nextWord(*word))
        ++words;
    std::printf("%d words\n", words);
}

void findWholeWord(int characters) {
    const auto document = Document::fromPackage(
        packageWith(textParagraph(QByteArray(characters, 'a'))), QStringLiteral("find.docx"));
    const auto match = document->findFirst(document->content(), QString(characters / 2, u'a'),
                                           {.matchWholeWord = true});
    std::printf("found: %s\n", match ? "yes" : "no");
}

void saveWithoutMacros(int relationships, const QString& folder) {
    Package package = packageWith(textParagraph("text"));
    const QString main = package.mainPartName();
    QByteArray rels = package.part(QStringLiteral("word/_rels/document.xml.rels"));
    QByteArray added;
    for (int i = 0; i < relationships; ++i)
        added += QStringLiteral("<Relationship Id=\"m%1\" Type=\"http://schemas.microsoft.com/"
                                "office/2006/relationships/vbaProject\" Target=\"vba%1.bin\"/>")
                     .arg(i)
                     .toUtf8();
    rels.insert(rels.lastIndexOf("</Relationships>"), added);
    package.setPart(QStringLiteral("word/_rels/document.xml.rels"), rels);
    const auto document = Document::fromPackage(package, QStringLiteral("macros.docm"));
    document->save(folder + QStringLiteral("/saved.docx"), SaveFormat::Docx);
}

void openFile(const QString& path) {
    try {
        Document::open(path);
        std::printf("opened\n");
    } catch (const automation::Error& error) {
        std::printf("refused: %s\n", qPrintable(error.description()));
    }
}

int tableDepth(const QTextFrame* frame) {
    int deepest = 0;
    for (const QTextFrame* child : frame->childFrames())
        deepest =
            std::max(deepest, tableDepth(child) + (qobject_cast<const QTextTable*>(child) ? 1 : 0));
    return deepest;
}

void render(const Package& package) {
    const auto document = Document::fromPackage(package, QStringLiteral("render.docx"));
    const auto page = window::DocumentRenderer::render(*document);
    page->setTextWidth(800);
    const QSizeF size = page->documentLayout()->documentSize();
    std::printf("laid out %.0f x %.0f, nested tables %d deep\n", size.width(), size.height(),
                tableDepth(page->rootFrame()));
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: hostile_input_bench CASE [SIZE]\n");
        return 2;
    }
    const QByteArray which = argv[1];
    const int size = argc > 2 ? QByteArray(argv[2]).toInt() : 0;
    const QString file = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    QTemporaryDir temporary;
    const QString folder = temporary.path();
    const std::map<QByteArray, std::function<void()>> cases{
        {"frames", [&] { clearFrames(size, folder); }},
        {"words", [&] { walkWords(size); }},
        {"find", [&] { findWholeWord(size); }},
        {"macros", [&] { saveWithoutMacros(size, folder); }},
        {"paragraphs", [&] { packageWith(repeated("<w:p/>", size)).write(file); }},
        {"open", [&] { openFile(file); }},
        {"cells", [&] { packageWith(repeatedCells(size)).write(file); }},
        {"nested", [&] { render(packageWith(nestedTables(size))); }},
        {"rows",
         [&] {
             const QByteArray wide = "<w:tr>" + repeated("<w:tc><w:p/></w:tc>", 63) + "</w:tr>";
             render(packageWith("<w:tbl>" + wide +
                                repeated("<w:tr><w:tc><w:p/></w:tc></w:tr>", size) +
                                "</w:tbl><w:p/>"));
         }},
        {"styles",
         [&] {
             render(packageWith(repeated(textParagraph("styled text"), 2000),
                                repeated("<w:b/>", size)));
         }},
    };
    const auto found = cases.find(which);
    if (found == cases.end()) {
        std::fprintf(stderr, "unknown case %s\n", which.constData());
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    try {
        found->second();
    } catch (const std::exception& error) {
        std::printf("failed: %s\n", error.what());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%s %d: %.3f s, peak %ld MiB\n", which.constData(), size,
                timer.nsecsElapsed() / 1e9, usage.ru_maxrss / 1024);
    return 0;
}
