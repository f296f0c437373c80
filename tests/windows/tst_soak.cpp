// SPDX-License-Identifier: GPL-3.0-or-later
// A long session: a thousand labels printed in a row from one window, through
// the real CUPS printer, into a server of the test's own. Each label differs a
// little from the one before (its number in the disk name, the next of the
// nine positions), so a job that went astray or came out twice shows. Every
// job must arrive as exactly its label's page, and printing must not make the
// program grow: its resident memory after the last label stays within 2 MiB
// of where it stood after the tenth, by when the caches that fill once (fonts,
// glyphs, styles, the print system's client state) are nearly all full.
//
// Run with QUILLET_SOAK_BOXES=real (the soak.boxes test), the window shows
// its boxes as the program does, real message boxes answered with their
// default button as a user pressing Enter would: the checklist's OK and the
// question's Yes. Boxes must then cost nothing that stays: the growth allowed
// is 1 MiB.

#include "platform/cupsprinter.h"
#include "platform/qtmessageboxes.h"
#include "printing/labelpage.h"
#include "tests/cups/privatecups.h"
#include "tests/support/boxanswerer.h"
#include "tests/support/sheetpositions.h"
#include "tests/support/warnings.h"
#include "tests/support/windowfixture.h"
#include "views/entrylist.h"
#include "windows/mainwindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <malloc.h>
#include <memory>

// GCC names AddressSanitizer with a macro, clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ADDRESS_SANITIZER 1
#endif
#endif

using namespace quillet;
using namespace quillet::testing;

namespace {

const QString queue = QStringLiteral("labels");

constexpr int labels = 1000;
constexpr int settled = 10;
constexpr qint64 allowedGrowthKiB = 2 * 1024;
constexpr qint64 allowedGrowthWithRealBoxesKiB = 1024;
// The server prints one job at a time, a few milliseconds each on a quiet
// machine; the wait is for a loaded one.
constexpr int allPrintedWait = 240000;

int positionOf(int label) { return (label - 1) % 9; }

QString diskNameOf(int label) { return QStringLiteral("DISK %1").arg(label); }

// The page the server must receive for label number `label` (from 1).
QByteArray expectedDocument(int label)
{
    LabelJob job;
    job.column = expectedPosition(positionOf(label)).column;
    job.line = expectedPosition(positionOf(label)).line;
    job.diskName = diskNameOf(label);
    job.entries = {QStringLiteral("AUTOEXEC"), QStringLiteral("COMMAND")};
    job.comments.at(0) = QStringLiteral("start-up");
    job.comments.at(4) = QStringLiteral("drivers");
    return labelDocument(labelPage(job));
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The process's resident memory in KiB, as the kernel counts it (VmRSS).
//
// Memory the program has given back to the allocator stays resident until
// glibc chooses to return it to the system, which it does when the top of a
// heap happens to be free, not when the program is done with it. Trimming
// first (the top of each heap, and every whole free page inside its arenas)
// makes each reading what the program holds, in the same way at both
// readings; what it still holds, leaked or kept on purpose, is counted.
qint64 residentKiB()
{
    malloc_trim(0);
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return -1;
    }
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmRSS:")) {
            // "VmRSS:     41236 kB"
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return -1;
}

// The style of a desktop whose dialog buttons carry icons (as the X11 one's
// do), on any platform the test runs on: each box then has its icons to draw.
class ButtonsWithIcons final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        return hint == SH_DialogButtonBox_ButtonsHaveIcons ? 1 : QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

} // namespace

class SoakTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void thousandLabelsInARow();

private:
    // Types label number `label` over the one before, chooses its position
    // and prints it, answering Yes; false, with the message shown, when the
    // window told of anything but printing.
    bool printLabelNumber(int label, QString& failure);

    // What the boxes showed for the label just printed; forgotten after.
    QStringList takeShownTexts();

    const bool realBoxes = qEnvironmentVariable("QUILLET_SOAK_BOXES") == QLatin1String("real");
    PrivateCups cups;
    CupsPrinter printer;
    WindowFixture fixture;
    QtMessageBoxes boxes;
    std::unique_ptr<BoxAnswerer> answerer;
    Main* window = nullptr;
};

void SoakTest::initTestCase()
{
    // The window may hand over labels faster than the server prints them:
    // no limit on the jobs it holds, where by default it refuses a job while
    // 500 are waiting.
    cups.setDirectives({QStringLiteral("MaxJobs 0")});
    QUILLET_START_PRIVATE_CUPS(cups, .rawQueues = {queue}, .defaultQueue = queue);
    if (realBoxes) {
        QApplication::setStyle(new ButtonsWithIcons);
    }
}

void SoakTest::init()
{
    failOnStrayWarnings();
    if (realBoxes) {
        window = &fixture.open(printer, boxes);
        boxes.setParent(window);
        answerer = std::make_unique<BoxAnswerer>();
    } else {
        window = &fixture.open(printer);
    }
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

bool SoakTest::printLabelNumber(int label, QString& failure)
{
    // Typed, as a user would: each keystroke stays in the line's undo
    // history for as long as the window lives (some 350 bytes a label), and
    // that is counted like everything else the program holds.
    window->ndisk->selectAll();
    QTest::keyClicks(window->ndisk, diskNameOf(label));
    window->Optlabel.at(static_cast<std::size_t>(positionOf(label)))->click();
    window->cmdprint->click();
    // The checklist and the question, and nothing after them but, once the
    // ninth label of the sheet is printed, the offer of a new one (taken).
    const QStringList shown = takeShownTexts();
    const bool printed = shown.size() == (positionOf(label) == 8 ? 3 : 2);
    if (!printed) {
        failure = QStringLiteral("label %1: ").arg(label) + shown.value(shown.size() - 1);
    }
    // The fake catalogue's record is the test's as well: each label is kept
    // once, then let go.
    if (printed && fixture.catalogue.labels.size() != 1) {
        failure = QStringLiteral("label %1 was kept %2 times").arg(label).arg(fixture.catalogue.labels.size());
    }
    const bool kept = fixture.catalogue.labels.size() == 1;
    fixture.catalogue.labels.clear();
    // The window repaints between one label and the next, as between a
    // user's clicks.
    QCoreApplication::processEvents();
    return printed && kept;
}

QStringList SoakTest::takeShownTexts()
{
    // The record is the test's, not the program's: it must not grow.
    QStringList texts;
    if (realBoxes) {
        texts.swap(answerer->answered);
    } else {
        for (const ShownBox& box : std::as_const(fixture.boxes.shown)) {
            texts.append(box.text);
        }
        fixture.boxes.shown.clear();
    }
    return texts;
}

void SoakTest::thousandLabelsInARow()
{
    QTest::keyClicks(window->txtcomm1.at(0), QStringLiteral("start-up"));
    QTest::keyClicks(window->txtcomm1.at(4), QStringLiteral("drivers"));
    window->files->addEntry(QStringLiteral("COMMAND"));
    window->files->addEntry(QStringLiteral("AUTOEXEC"));

    qint64 settledKiB = 0;
    QString failure;
    for (int label = 1; label <= labels; ++label) {
        QVERIFY2(printLabelNumber(label, failure), qPrintable(failure));
        if (label == settled) {
            settledKiB = residentKiB();
        }
    }
    const qint64 finalKiB = residentKiB();

    QTRY_VERIFY_WITH_TIMEOUT(cups.activeJobs().isEmpty(), allPrintedWait);

    // One job per label and nothing else, each exactly its label's page. The
    // server numbers jobs as it takes them, so in job order they are the
    // labels in the order printed. (The server's job list is no witness here:
    // it answers at most 500 jobs.)
    const QStringList files = QDir(cups.outFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    QCOMPARE(files.size(), labels);
    const QRegularExpression jobFileName(QStringLiteral("^job-(\\d+)\\.txt$"));
    QList<int> jobs;
    jobs.reserve(labels);
    for (const QString& name : files) {
        const QRegularExpressionMatch match = jobFileName.match(name);
        QVERIFY2(match.hasMatch(), qPrintable(name));
        jobs.append(match.captured(1).toInt());
    }
    std::sort(jobs.begin(), jobs.end());
    for (int label = 1; label <= labels; ++label) {
        QCOMPARE(readAll(cups.jobFile(jobs.at(label - 1))), expectedDocument(label));
    }

    const qint64 allowedKiB = realBoxes ? allowedGrowthWithRealBoxesKiB : allowedGrowthKiB;
    qInfo("%s boxes; resident memory: %lld KiB after label %d, %lld KiB after label %d: growth %lld KiB, at most %lld "
          "allowed",
          realBoxes ? "real" : "fake", settledKiB, settled, finalKiB, labels, finalKiB - settledKiB, allowedKiB);
    QVERIFY(settledKiB > 0 && finalKiB > 0);
#if defined(UNDER_ADDRESS_SANITIZER)
    // The sanitizer's quarantine holds freed memory back on purpose, and its
    // shadow grows with every address ever used: resident memory says nothing
    // about the program then.
    QSKIP("resident memory is not judged under AddressSanitizer; the jobs were checked");
#else
    QVERIFY2(finalKiB - settledKiB <= allowedKiB,
             qPrintable(QStringLiteral("grew by %1 KiB").arg(finalKiB - settledKiB)));
#endif
}

QTEST_MAIN(SoakTest)
#include "tst_soak.moc"
