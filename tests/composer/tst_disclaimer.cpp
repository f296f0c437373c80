/*
 * Checks how the disclaimer text is read and how the main window asks for agreement to it. The
 * reading tests pass bytes through a temporary file to readDisclaimer and compare line ends,
 * decoding and the length limit. The window tests prepare disc.txt and clear firstStart.value
 * before open(), because the opened window already has its choice of controls made. Agreeing sets
 * the flag to true, while closing or declining leaves it false for the next open().
 */
#include "disclaimer.h"
#include "entrylist.h"
#include "warnings.h"
#include "windowfixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace quillet;
using namespace quillet::testing;

namespace {

// A failed check returns from this helper only, so the calling test is marked as failed but by
// default runs on. The file is flushed and closed when it goes out of scope, so a reader sees all
// the bytes after the call.
void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The length leaves out the ending: lines(3, 2, "\n") gives "aa\nbb\ncc\n". The letter changes
// from line to line, so a lost or repeated line shows up in a comparison.
QByteArray lines(int count, int length, const QByteArray& ending)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i) {
        bytes += QByteArray(length, static_cast<char>('a' + i % 26)) + ending;
    }
    return bytes;
}

} // namespace

class DisclaimerTest : public QObject {
    Q_OBJECT
private slots:
    void init() { failOnStrayWarnings(); }
    void readsTheFile_data();
    void readsTheFile();
    void unreadableFileSaysWhy_data();
    void unreadableFileSaysWhy();
    void firstStartShowsTheDisclaimer();
    void agreementIsKeptAcrossStarts();
};

void DisclaimerTest::readsTheFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");

    QTest::newRow("three lines") << QByteArray("one\ntwo\nthree\n") << QStringLiteral("one\r\ntwo\r\nthree\r\n");
    // Each line that is kept ends in CR LF, even when the file's last line has no ending.
    QTest::newRow("last line without a line feed") << QByteArray("one\ntwo") << QStringLiteral("one\r\ntwo\r\n");
    QTest::newRow("CR LF endings") << QByteArray("one\r\ntwo\r\n") << QStringLiteral("one\r\ntwo\r\n");
    QTest::newRow("empty file") << QByteArray() << QString();
    QTest::newRow("empty lines are lines") << QByteArray("\n\nx\n") << QStringLiteral("\r\n\r\nx\r\n");
    QTest::newRow("UTF-8") << QByteArray("Zo\xc3\xab \xe2\x82\xac\n") << QStringLiteral("Zoë €\r\n");
    QTest::newRow("byte-order mark dropped") << QByteArray("\xef\xbb\xbfHi\n") << QStringLiteral("Hi\r\n");
    // The byte 0xeb followed by a space is not valid UTF-8, so the bytes are expected to be taken
    // as Windows-1252, where 0x80 is the euro sign and 0x93 and 0x94 are curly quotes.
    QTest::newRow("Windows-1252") << QByteArray("Zo\xeb \x80 \x93quoted\x94\r\n")
                                  << QStringLiteral("Zoë € “quoted”\r\n");

    // Each line takes 101 characters with its line break; a 298th would pass 30000.
    const QString line297 = [] {
        QString text;
        const QByteArray all = lines(297, 99, "\n");
        for (const QByteArray& line : all.split('\n')) {
            // The split leaves an empty piece after the final line feed, which must not become a
            // 298th line.
            if (!line.isEmpty()) {
                text += QString::fromLatin1(line) + QStringLiteral("\r\n");
            }
        }
        return text;
    }();
    QTest::newRow("400 lines of 99, LF: 297 shown") << lines(400, 99, "\n") << line297;
    QTest::newRow("400 lines of 99, CRLF: 297 shown") << lines(400, 99, "\r\n") << line297;

    // Reading stops at the first line that does not fit; a shorter one after it is not tried.
    QByteArray stops = lines(1, 29990, "\n") + lines(1, 20, "\n") + QByteArray("ab\n");
    // The first line takes 29992 characters with CR LF. The next needs 22 and would reach 30014,
    // while "ab" would still fit with 29996.
    QTest::newRow("stops at the first line that does not fit")
        << stops << QString(29990, QLatin1Char('a')) + QStringLiteral("\r\n");

    // Lengths count characters: 9,999 three-character lines of "ééé" fit (5 with CR LF).
    QByteArray accented;
    for (int i = 0; i < 6001; ++i) {
        accented += "\xc3\xa9\xc3\xa9\xc3\xa9\n";
    }
    QString accentedText;
    for (int i = 0; i < 6000; ++i) {
        accentedText += QStringLiteral("ééé\r\n");
    }
    // 6000 lines of 5 characters make exactly 30000, so a text that just reaches the limit is kept
    // whole and the 6001st line is dropped. Counted in UTF-8 bytes, a line would take 8 and only
    // 3750 would fit.
    QTest::newRow("lengths in characters, not bytes") << accented << accentedText;
}

void DisclaimerTest::readsTheFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("disc.txt"));
    write(path, file);
    const QString read = readDisclaimer(path);
    // Comparing sizes first reports a wrong length as two numbers instead of two very long texts.
    QCOMPARE(read.size(), text.size());
    QCOMPARE(read, text);
    QVERIFY(read.size() <= disclaimerLimit);
}

void DisclaimerTest::unreadableFileSaysWhy_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing"
                             << "the file does not exist";
    QTest::newRow("a directory named disc.txt") << "directory"
                                                << "it is not a regular file";
}

void DisclaimerTest::unreadableFileSaysWhy()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    WindowFixture fixture;
    const QString path = fixture.directory.filePath(QStringLiteral("disc.txt"));
    // For "missing" nothing is created, so the path stays absent.
    if (kind == QLatin1String("directory")) {
        QVERIFY(QDir().mkdir(path));
    }
    fixture.firstStart.value = false;
    Main& window = fixture.open();
    window.show();
    const QString text = window.txtdisc->toPlainText();
    QVERIFY2(text.contains(path), qPrintable(text));
    QVERIFY2(text.contains(reason), qPrintable(text));
    // Both buttons still work.
    QVERIFY(window.cmdagre->isVisible());
    // Agreeing works the same when the box holds the error message instead of the disclaimer.
    window.cmdagre->click();
    QVERIFY(window.cmdprint->isVisible());
    QVERIFY(fixture.firstStart.value);
}

void DisclaimerTest::firstStartShowsTheDisclaimer()
{
    WindowFixture fixture;
    write(fixture.directory.filePath(QStringLiteral("disc.txt")), "Use at your own risk.\nReally.\n");
    fixture.firstStart.value = false;
    Main& window = fixture.open();
    window.show();
    // The text box hands back its line breaks as plain line feeds, so no CR is expected here.
    QCOMPARE(window.txtdisc->toPlainText(), QStringLiteral("Use at your own risk.\nReally.\n"));
    QVERIFY(window.txtdisc->isVisible());
    // QCOMPARE compares doubles with a tolerance, so 9.6 need not match bit for bit.
    QCOMPARE(window.txtdisc->font().pointSizeF(), 9.6);
    QVERIFY(window.txtdisc->font().bold());
    QVERIFY(window.cmdagre->isVisible());
    QVERIFY(window.Cmdnoagre->isVisible());
    QVERIFY(!window.cmdprint->isVisible());
    QVERIFY(!window.files->isVisible());
    QVERIFY(!window.Optlabel.at(0)->isVisible());
    // The flag is set by agreeing, not by being shown.
    QVERIFY(!fixture.firstStart.value);
    QCOMPARE(window.txtver->text(), QStringLiteral("V " QUILLET_VERSION));
}

void DisclaimerTest::agreementIsKeptAcrossStarts()
{
    WindowFixture fixture;
    write(fixture.directory.filePath(QStringLiteral("disc.txt")), "Terms.\n");
    fixture.firstStart.value = false;

    // Closed unanswered: the next start asks again.
    fixture.open().show();
    QVERIFY(fixture.window->close());
    QVERIFY(!fixture.firstStart.value);
    // The reopened window has not been shown, so isVisible() would be false for its children;
    // isVisibleTo() tells whether the box would appear along with the window.
    QVERIFY(fixture.open().txtdisc->isVisibleTo(fixture.window.get()));

    // Not agreed: the program ends and the next start asks again.
    fixture.window->show();
    fixture.window->Cmdnoagre->click();
    QVERIFY(!fixture.window->isVisible());
    QVERIFY(!fixture.firstStart.value);
    QVERIFY(fixture.open().txtdisc->isVisibleTo(fixture.window.get()));

    // Agreed: the label controls come back, and the next start goes straight to them.
    fixture.window->show();
    fixture.window->cmdagre->click();
    QVERIFY(fixture.window->cmdprint->isVisible());
    QVERIFY(!fixture.window->txtdisc->isVisible());
    QVERIFY(fixture.firstStart.value);
    Main& next = fixture.open();
    next.show();
    QVERIFY(!next.txtdisc->isVisible());
    QVERIFY(next.cmdprint->isVisible());
}

// The test class is declared in a .cpp file, so its moc output has to be included below.
QTEST_MAIN(DisclaimerTest)
#include "tst_disclaimer.moc"
