// The renderer stays within bounds on hostile tables and fields, offscreen.

#include "docx_package.h"
#include "wordproc/window/document_renderer.h"

#include <QTextFrame>
#include <QTextTable>
#include <QtTest>

using namespace wordproc;

namespace {

std::shared_ptr<Document> documentFromBody(const QString& body) {
    return Document::fromPackage(test::docxPackage({.body = body}), QStringLiteral("f.docx"));
}

QString cellWithSpan(const QString& span) {
    return QStringLiteral(R"(<w:tc><w:tcPr><w:gridSpan w:val="%1"/></w:tcPr><w:p/></w:tc>)")
        .arg(span);
}

QString repeated(const QString& xml, int times) {
    QString result;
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
        QCOMPARE(frames.size(), 1);
        const auto* table = qobject_cast<QTextTable*>(frames.front());
        QVERIFY(table);
        QCOMPARE(table->columns(), columns);
    }

    // Fields nest at most 32 deep, as in the text: deeper begins are ignored, so the
    // separators and ends past that depth show their results.
    void unmatchedFieldBeginsNestAtMost32Deep() {
        const int fields = 10000;
        const QString begin = QStringLiteral(R"(<w:r><w:fldChar w:fldCharType="begin"/></w:r>)");
        const QString result =
            QStringLiteral(R"(<w:r><w:fldChar w:fldCharType="separate"/><w:t>r</w:t>)"
                           R"(<w:fldChar w:fldCharType="end"/></w:r>)");
        const auto document = documentFromBody("<w:p>" + repeated(begin, fields) +
                                               repeated(result, fields) + "</w:p>");
        const auto page = window::DocumentRenderer::render(*document);
        const QString expected(fields - 31, u'r');
        QCOMPARE(page->toPlainText(), expected);
        QCOMPARE(document->text(document->content()), expected + u'\r');
    }
};

QTEST_MAIN(RendererLimitsTest)
#include "renderer_limits_test.moc"
