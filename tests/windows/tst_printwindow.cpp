// SPDX-License-Identifier: GPL-3.0-or-later
// The print command from end to end: the window with the real CUPS printer,
// against a CUPS server of the test's own. A name and comments are typed, a
// position clicked, Print clicked; the server must receive exactly the page of
// that label, and every failure must be shown with the window ready to print
// the same label again.

#include "platform/cupsprinter.h"
#include "platform/messagestyle.h"
#include "printing/labelpage.h"
#include "tests/cups/privatecups.h"
#include "tests/support/sheetpositions.h"
#include "tests/support/warnings.h"
#include "tests/support/windowfixture.h"
#include "views/entrylist.h"
#include "windows/mainwindow.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

using namespace quillet;
using namespace quillet::testing;

namespace {

const QString queue = QStringLiteral("labels");
const QString diskName = QStringLiteral("SYSTEM DISK 1");

// The page the server must receive for the label typed by compose().
QByteArray expectedDocument(int index)
{
    LabelJob job;
    job.column = expectedPosition(index).column;
    job.line = expectedPosition(index).line;
    job.diskName = diskName;
    job.entries = {QStringLiteral("AUTOEXEC"), QStringLiteral("COMMAND")};
    job.comments.at(0) = QStringLiteral("start-up");
    job.comments.at(4) = QStringLiteral("drivers");
    return labelDocument(labelPage(job));
}

int newestJob(const QList<QueuedJob>& jobs)
{
    int newest = 0;
    for (const QueuedJob& job : jobs) {
        newest = std::max(newest, job.id);
    }
    return newest;
}

enum class Failure { NoServer, NoDefault, Refusing, Paused };

} // namespace

Q_DECLARE_METATYPE(Failure)

class PrintWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyPositionLandsItsExactPage_data();
    void everyPositionLandsItsExactPage();
    void failureIsShownAndTheLabelPrintsAgain_data();
    void failureIsShownAndTheLabelPrintsAgain();

private:
    // Types the label in the window and chooses position `index`.
    void compose(int index);
    // Clicks Print, answering Yes, and gives the job the server made; 0 when none.
    int clickPrint();

    PrivateCups cups;
    CupsPrinter printer;
    std::unique_ptr<WindowFixture> fixture;
    Main* window = nullptr;
};

void PrintWindowTest::initTestCase() { QUILLET_START_PRIVATE_CUPS(cups, .rawQueues = {queue}); }

void PrintWindowTest::init()
{
    failOnStrayWarnings();
    QVERIFY2(cups.setDefault(queue), qPrintable(cups.error()));
    fixture = std::make_unique<WindowFixture>();
    window = &fixture->open(printer);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

// Whatever a test broke, the next one finds the server running, its queue
// enabled, accepting and the default, and no job waiting.
void PrintWindowTest::cleanup()
{
    window = nullptr;
    fixture.reset();
    if (!cups.isRunning()) {
        cups.start();
    }
    cups.addRawQueue(queue);
    for (const QueuedJob& job : cups.activeJobs()) {
        cups.command(QStringLiteral("cancel"), {QString::number(job.id)});
    }
}

void PrintWindowTest::compose(int index)
{
    QTest::keyClicks(window->ndisk, diskName);
    QTest::keyClicks(window->txtcomm1.at(0), QStringLiteral("start-up"));
    QTest::keyClicks(window->txtcomm1.at(4), QStringLiteral("drivers"));
    window->files->addEntry(QStringLiteral("COMMAND"));
    window->files->addEntry(QStringLiteral("AUTOEXEC"));
    window->Optlabel.at(static_cast<std::size_t>(index))->click();
}

int PrintWindowTest::clickPrint()
{
    const int before = cups.isRunning() ? newestJob(cups.allJobs()) : 0;
    window->cmdprint->click();
    const int after = cups.isRunning() ? newestJob(cups.allJobs()) : 0;
    return after > before ? after : 0;
}

void PrintWindowTest::everyPositionLandsItsExactPage_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < static_cast<int>(expectedPositions.size()); ++i) {
        QTest::addRow("Optlabel(%d) %s", i, expectedPosition(i).question) << i;
    }
}

void PrintWindowTest::everyPositionLandsItsExactPage()
{
    QFETCH(int, index);
    compose(index);

    const int job = clickPrint();
    QVERIFY(job > 0);
    QCOMPARE(cups.printedText(job), expectedDocument(index));

    // The checklist and the question, and nothing after them.
    QCOMPARE(fixture->boxes.shown.size(), 2);
    QCOMPARE(fixture->boxes.shown.at(1).text, QStringLiteral("You are about to print on the ")
                                                  + QLatin1String(expectedPosition(index).question)
                                                  + QStringLiteral(" label"));
    QVERIFY(window->cmdreset->isVisible());
}

void PrintWindowTest::failureIsShownAndTheLabelPrintsAgain_data()
{
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<QString>("message");
    QTest::newRow("no server running") << Failure::NoServer << QStringLiteral("no print server is running");
    QTest::newRow("no default printer") << Failure::NoDefault << QStringLiteral("no default printer was found");
    QTest::newRow("printer refusing jobs")
        << Failure::Refusing << QStringLiteral("the printer labels is not accepting jobs");
    QTest::newRow("printer paused") << Failure::Paused << QStringLiteral("waiting in the queue of labels");
}

void PrintWindowTest::failureIsShownAndTheLabelPrintsAgain()
{
    QFETCH(Failure, failure);
    QFETCH(QString, message);
    constexpr int bottomCentre = 5;
    compose(bottomCentre);

    switch (failure) {
    case Failure::NoServer: cups.stop(); break;
    case Failure::NoDefault: QVERIFY(cups.command(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue})); break;
    case Failure::Refusing: QVERIFY(cups.command(QStringLiteral("cupsreject"), {queue})); break;
    case Failure::Paused: QVERIFY(cups.command(QStringLiteral("cupsdisable"), {queue})); break;
    }

    const int held = clickPrint();
    QCOMPARE(fixture->boxes.shown.size(), 3);
    QCOMPARE(fixture->boxes.shown.last().title, QStringLiteral("System Message"));
    QCOMPARE(fixture->boxes.shown.last().style, static_cast<int>(StyleMessage));
    QVERIFY2(fixture->boxes.shown.last().text.contains(message), qPrintable(fixture->boxes.shown.last().text));
    QVERIFY(window->cmdreset->isVisible());

    // Only a paused printer keeps the job; otherwise nothing is queued.
    if (!cups.isRunning()) {
        QVERIFY2(cups.start(), qPrintable(cups.error()));
    }
    const QList<QueuedJob> active = cups.activeJobs();
    QCOMPARE(active.size(), failure == Failure::Paused ? 1 : 0);
    QCOMPARE(held != 0, failure == Failure::Paused);

    // Put right, the printer prints the label as it stands, unchanged.
    switch (failure) {
    case Failure::NoServer: break;
    case Failure::NoDefault:
        QVERIFY2(cups.addRawQueue(queue) && cups.setDefault(queue), qPrintable(cups.error()));
        break;
    case Failure::Refusing: QVERIFY(cups.command(QStringLiteral("cupsaccept"), {queue})); break;
    case Failure::Paused: QVERIFY(cups.command(QStringLiteral("cupsenable"), {queue})); break;
    }
    if (held != 0) {
        QCOMPARE(cups.printedText(held), expectedDocument(bottomCentre));
        // The held job took the label: choosing it again asks once more.
        window->Optlabel.at(bottomCentre)->click();
    }
    const int job = clickPrint();
    QVERIFY(job > 0);
    QCOMPARE(cups.printedText(job), expectedDocument(bottomCentre));
    QCOMPARE(fixture->boxes.shown.size(), held != 0 ? 6 : 5);
    QVERIFY(window->cmdreset->isVisible());
}

QTEST_MAIN(PrintWindowTest)
#include "tst_printwindow.moc"
