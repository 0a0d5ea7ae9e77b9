// The main window's small parts: the application title, twips, and pointer image files.

#include "app/mainwindow/application_title.h"
#include "app/mainwindow/pointer_image.h"
#include "automation/error.h"
#include "platform/twips.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Each private slot is a test; a slot ending in _data fills the rows that the slot of the same
// name without it reads with QFETCH.
class MainWindowPartsTest : public QObject {
    Q_OBJECT

private:
    // Holds the files that write() makes and is shared by every test; it is removed when the test
    // object is destroyed.
    QTemporaryDir folder_;

    // Puts the bytes under the name in folder_ and returns the full path; a file left from the
    // last row is replaced. A failed open or a short write ends the whole run through qFatal.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = folder_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    // Words are cut from the end until the title is at most 40 characters, but one word always
    // goes and the first word always stays. The 60-character name loses four words, passing 55, 52
    // and 42, and ends at 37. The last row's first word is 41 characters long, yet it is kept
    // because no blank is left to cut at.
    void applicationTitleDropsTheLastWord_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::newRow("one word stays whole") << "Vandrel"
                                              << "Vandrel";
        QTest::newRow("last word dropped") << "Duplicate Line Remover"
                                           << "Duplicate Line";
        QTest::newRow("two words") << "Vandrel Pro"
                                   << "Vandrel";
        QTest::newRow("cut until at most 40")
            << "Remove Duplicate Lines And Words From Many Documents At Once"
            << "Remove Duplicate Lines And Words From";
        QTest::newRow("exactly 40 after one cut") << "Remove Duplicate Lines From Your Letters Now"
                                                  << "Remove Duplicate Lines From Your Letters";
        QTest::newRow("no blank left to cut") << "Averyveryveryveryveryveryveryverylongname word"
                                              << "Averyveryveryveryveryveryveryverylongname";
    }

    void applicationTitleDropsTheLastWord() {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QCOMPARE(app::ApplicationTitle(name), title);
    }

    // Pixels are twips times dpi over 1440, rounded: 7000 at 96 is 466.67, which becomes 467, and
    // 120 at 192 is exactly 16.
    void twipsScaleWithTheLogicalResolution_data() {
        QTest::addColumn<int>("twips");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<int>("pixels");
        QTest::newRow("client width at 96") << 8040 << 96.0 << 536;
        QTest::newRow("client height at 96") << 6105 << 96.0 << 407;
        QTest::newRow("column at 96, rounded") << 7000 << 96.0 << 467;
        QTest::newRow("rounds up from a half") << 3250 << 96.0 << 217;
        QTest::newRow("client width at 144") << 8040 << 144.0 << 804;
        QTest::newRow("margin at 192") << 120 << 192.0 << 16;
    }

    void twipsScaleWithTheLogicalResolution() {
        QFETCH(int, twips);
        QFETCH(double, dpi);
        QFETCH(int, pixels);
        QCOMPARE(platform::twipsToPixels(twips, dpi), pixels);
    }

    // The cursor file gives a 32 by 32 image with hot spot (7,0); the hot spot must fall on an
    // opaque pixel and the bottom-right corner must be transparent, so the image keeps its alpha.
    void theHandPointsWithTheTipOfItsFinger() {
        const QCursor hand = app::LoadPointerImage(QStringLiteral(VANDREL_RESOURCES "/HAND-M.CUR"));
        QCOMPARE(hand.shape(), Qt::BitmapCursor);
        QCOMPARE(hand.pixmap().size(), QSize(32, 32));
        QCOMPARE(hand.hotSpot(), QPoint(7, 0));
        const QImage image = hand.pixmap().toImage();
        QCOMPARE(qAlpha(image.pixel(hand.hotSpot())), 255);
        QCOMPARE(qAlpha(image.pixel(31, 31)), 0);
    }

    void anIconPointsWithItsCentre() {
        const QCursor drag = app::LoadPointerImage(QStringLiteral(VANDREL_RESOURCES "/drag.ico"));
        QCOMPARE(drag.shape(), Qt::BitmapCursor);
        // The icon's hot spot comes out as its centre, (16,16).
        QCOMPARE(drag.hotSpot(), QPoint(16, 16));
    }

    // The product icon's red mark is round, and the whole icon lies inside its image.
    void theIconsRedMarkIsWhole() {
        const QImage icon(QStringLiteral(VANDREL_RESOURCES "/vandrel.png"));
        QVERIFY(!icon.isNull());
        // A pixel counts as red only when it is fully opaque, its red is above 150 and its green
        // and blue are both below 100.
        const auto red = [&](int x, int y) {
            const QColor c = icon.pixelColor(x, y);
            return c.alpha() == 255 && c.red() > 150 && c.green() < 100 && c.blue() < 100;
        };
        // mark grows to the smallest rectangle holding every red pixel.
        QRect mark;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                if (red(x, y))
                    mark |= QRect(x, y, 1, 1);
        QVERIFY(!mark.isEmpty());
        // The rectangle shrunk by one pixel on each side must hold the mark, so no red pixel
        // touches the edge of the image.
        QVERIFY(icon.rect().adjusted(1, 1, -1, -1).contains(mark));
        // Each pixel must match its mirror across the mark's centre: with left 10 and right 20, x
        // 12 is checked against x 18.
        for (int y = mark.top(); y <= mark.bottom(); ++y)
            for (int x = mark.left(); x <= mark.right(); ++x)
                QVERIFY2(red(x, y) == red(mark.left() + mark.right() - x, y),
                         qPrintable(QStringLiteral("at %1,%2").arg(x).arg(y)));
        QCOMPARE(mark.width(), mark.height());
    }

    // The window takes no arguments: asked for help, the program says so and opens nothing.
    void helpPrintsUsageWithoutOpeningTheWindow() {
        QProcess vandrel;
        vandrel.start(QStringLiteral(VANDREL_BIN_DIR "/vandrel"), {QStringLiteral("--help")});
        // After 30 seconds the process is killed, so it is not left running once the test fails.
        const bool finished = vandrel.waitForFinished(30000);
        if (!finished)
            vandrel.kill();
        QVERIFY(finished);
        QCOMPARE(vandrel.exitCode(), 0);
        QVERIFY(vandrel.readAllStandardOutput().startsWith("Usage: vandrel\n"));
    }

    void unreadableFilesRaise481NamingTheFile_data() {
        QTest::addColumn<QByteArray>("bytes");
        // A QVERIFY failure here ends the data function before any row is added.
        QFile hand(QStringLiteral(VANDREL_RESOURCES "/HAND-M.CUR"));
        QVERIFY(hand.open(QIODevice::ReadOnly));
        const QByteArray real = hand.readAll();
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("not a cursor at all, just some text");
        // These rows change the first bytes of the real cursor and keep the rest of the file after
        // them.
        QTest::newRow("bitmap type") << QByteArray::fromHex("0000030001002020") + real.mid(8);
        QTest::newRow("no images") << QByteArray::fromHex("000002000000") + real.mid(6);
        QTest::newRow("cut short") << real.left(60);
    }

    void unreadableFilesRaise481NamingTheFile() {
        QFETCH(QByteArray, bytes);
        // Every row writes to the same name, replacing the bytes of the last row.
        const QString path = write(QStringLiteral("broken.cur"), bytes);
        try {
            app::LoadPointerImage(path);
            // Reached only when nothing was thrown; a thrown exception of any other type is not
            // caught here.
            QFAIL("no error raised");
        } catch (const automation::Error& error) {
            QCOMPARE(error.number(), 481);
            QVERIFY2(error.description().contains(path), qPrintable(error.description()));
        }
    }

    void aMissingFileRaises481() {
        // The name is never written, so the file is absent; only the type of the exception is
        // checked here, not its number.
        const QString path = folder_.filePath(QStringLiteral("absent.cur"));
        QVERIFY_THROWS_EXCEPTION(automation::Error, app::LoadPointerImage(path));
    }
};

QTEST_MAIN(MainWindowPartsTest)
#include "parts_test.moc"
