// The renderer stays within bounds on hostile tables and fields, offscreen.

#include "docx_package.h"
#include "wordproc/window/document_renderer.h"

#include <QTextFrame>
#include <QTextTable>
#include <QtTest>

using namespace wordproc;

namespace {

// Wraps the body XML in a minimal package; the file name is fixed because these tests never depend
// on it.
std::shared_ptr<Document> documentFromBody(const QString& body) {
    return Document::fromPackage(test::docxPackage({.body = body}), QStringLiteral("f.docx"));
}

QString cellWithSpan(const QString& span) {
    // The span is inserted verbatim, so an empty string gives w:val="" and non-numeric or
    // out-of-range values reach the parser unchanged.
    return QStringLiteral(R"(<w:tc><w:tcPr><w:gridSpan w:val="%1"/></w:tcPr><w:p/></w:tc>)")
        .arg(span);
}

// Tables nested `levels` deep, each cell holding "L<level>" and the next table.
QString nestedTables(int levels, int level = 1) {
    // Recursion stops past levels; for example, levels 3 produces tables holding L1, L2 and L3.
    if (level > levels)
        return {};
    // The <w:p/> after each inner table leaves every cell ending in a paragraph.
    return QStringLiteral("<w:tbl><w:tr><w:tc><w:p><w:r><w:t>L%1</w:t></w:r></w:p>").arg(level) +
           nestedTables(levels, level + 1) + QStringLiteral("<w:p/></w:tc></w:tr></w:tbl>");
}

int tableDepth(const QTextFrame* frame) {
    int deepest = 0;
    // Counts only QTextTable frames on the deepest path; other frames add nothing, and the root
    // itself is not counted, so a body with no tables gives 0.
    for (const QTextFrame* child : frame->childFrames())
        deepest =
            std::max(deepest, tableDepth(child) + (qobject_cast<const QTextTable*>(child) ? 1 : 0));
    return deepest;
}

QString repeated(const QString& xml, int times) {
    QString result;
    // Zero or a negative times gives an empty string.
    for (int i = 0; i < times; ++i)
        result += xml;
    return result;
}

} // namespace

class RendererLimitsTest : public QObject {
    Q_OBJECT

private slots:
    void tableColumnsAreBounded_data() {
        QTest::addColumn<QStringList>("spans");
        QTest::addColumn<int>("columns");
        // The columns value is the expected table width: spans add up (3 + 2 = 5), an empty or
        // negative span counts as one column, and any total above 63 is capped at 63, including
        // spans beyond int and sums that would overflow it.
        QTest::newRow("ordinary") << QStringList{"3", "2"} << 5;
        QTest::newRow("missing or negative") << QStringList{"", "-5"} << 2;
        QTest::newRow("one wide cell") << QStringList{"100"} << 63;
        QTest::newRow("huge cell") << QStringList{"20000000"} << 63;
        QTest::newRow("beyond int") << QStringList{"99999999999"} << 63;
        QTest::newRow("sum overflowing int") << QStringList{"2147483647", "2147483647"} << 63;
        QTest::newRow("many cells") << QStringList(70, QStringLiteral("1")) << 63;
    }

    void tableColumnsAreBounded() {
        QFETCH(QStringList, spans);
        QFETCH(int, columns);
        QString row;
        for (const QString& span : spans)
            row += cellWithSpan(span);
        const auto document = documentFromBody("<w:tbl><w:tr>" + row + "</w:tr></w:tbl><w:p/>");
        const auto page = window::DocumentRenderer::render(*document);
        const QList<QTextFrame*> frames = page->rootFrame()->childFrames();
        // The trailing <w:p/> is a paragraph, not a frame, so the table must be the root's only
        // child frame.
        QCOMPARE(frames.size(), 1);
        const auto* table = qobject_cast<QTextTable*>(frames.front());
        QVERIFY(table);
        QCOMPARE(table->columns(), columns);
    }

    // Deeper tables show their text as plain paragraphs, and the renderer says so.
    void tablesNestAtMostToTheBound() {
        // Four levels past the bound make sure flattening happens, not just the bound being
        // reached.
        const int levels = window::DocumentRenderer::maxTableDepth + 4;
        const auto document = documentFromBody(nestedTables(levels) + "<w:p/>");
        // Starts false so the test proves that render sets it to true.
        bool flattened = false;
        const auto page = window::DocumentRenderer::render(*document, {}, nullptr, &flattened);
        QVERIFY(flattened);
        QCOMPARE(tableDepth(page->rootFrame()), window::DocumentRenderer::maxTableDepth);
        const QString text = page->toPlainText();
        // Flattened levels must keep their text, so every label from L1 to the deepest is checked.
        for (int level = 1; level <= levels; ++level)
            QVERIFY2(text.contains(QStringLiteral("L%1").arg(level)), qPrintable(text));
    }

    // A few rows can ask for more cells than any real table; beyond the budget a table's
    // cells become paragraphs. An ordinary table is still a table.
    void tablesBeyondTheCellBudgetArePlainParagraphs_data() {
        QTest::addColumn<int>("emptyRows");
        QTest::addColumn<bool>("isTable");
        QTest::newRow("ordinary") << 1 << true;
        // One 63-cell row plus maxTableCells / 63 single-cell rows makes a 63-column grid whose
        // rows times columns exceed maxTableCells.
        QTest::newRow("over the budget")
            << int(window::DocumentRenderer::maxTableCells / 63) << false;
    }

    void tablesBeyondTheCellBudgetArePlainParagraphs() {
        QFETCH(int, emptyRows);
        QFETCH(bool, isTable);
        const QString wideRow = "<w:tr>" +
                                repeated(R"(<w:tc><w:p><w:r><w:t>w</w:t></w:r></w:p></w:tc>)", 63) +
                                "</w:tr>";
        const QString emptyRow = R"(<w:tr><w:tc><w:p/></w:tc></w:tr>)";
        const auto document = documentFromBody("<w:tbl>" + wideRow + repeated(emptyRow, emptyRows) +
                                               "</w:tbl><w:p/>");
        // Starts true so the ordinary case proves that render clears it.
        bool flattened = true;
        const auto page = window::DocumentRenderer::render(*document, {}, nullptr, &flattened);
        QCOMPARE(flattened, !isTable);
        QCOMPARE(tableDepth(page->rootFrame()), isTable ? 1 : 0);
        // All 63 'w' texts survive either way, whether as table cells or as plain paragraphs.
        QCOMPARE(page->toPlainText().count(u'w'), 63);
    }

    // Fields nest at most 32 deep, as in the text: deeper begins are ignored, so the
    // separators and ends past that depth show their results.
    void unmatchedFieldBeginsNestAtMost32Deep() {
        // Ten thousand begins exceed the 32-deep bound many times over.
        const int fields = 10000;
        const QString begin = QStringLiteral(R"(<w:r><w:fldChar w:fldCharType="begin"/></w:r>)");
        const QString result =
            QStringLiteral(R"(<w:r><w:fldChar w:fldCharType="separate"/><w:t>r</w:t>)"
                           R"(<w:fldChar w:fldCharType="end"/></w:r>)");
        const auto document = documentFromBody("<w:p>" + repeated(begin, fields) +
                                               repeated(result, fields) + "</w:p>");
        const auto page = window::DocumentRenderer::render(*document);
        // Of the 10000 results, 31 do not show, leaving 9969 'r's.
        const QString expected(fields - 31, u'r');
        QCOMPARE(page->toPlainText(), expected);
        // The document's own text must agree with the rendered page; the content's single
        // paragraph ends in one '\r'.
        QCOMPARE(document->text(document->content()), expected + u'\r');
    }
};

QTEST_MAIN(RendererLimitsTest)
#include "renderer_limits_test.moc"
