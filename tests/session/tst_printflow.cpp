// SPDX-License-Identifier: GPL-3.0-or-later
// What a print does once the user said Yes, without a window, over the
// fakes: the used-label question, the refusal of a job with no disk name,
// the page sent, what the print server said told before anything follows,
// each label kept in the catalogue, the labels marked used and the next one
// named; a print the server did not take, or one cancelled on its way,
// changes nothing.

#include "printing/labelpage.h"
#include "session/printflow.h"
#include "tests/support/fakes.h"
#include "tests/support/warnings.h"

#include <QSignalSpy>
#include <QTest>

using namespace quillet;
using namespace quillet::testing;

namespace {

Label at(int index) { return *Label::fromIndex(index); }

// The session's objects over the fakes, the tray's sheet as `sheet` holds it.
struct Session {
    FakeBoxes boxes;
    FakePrinter printer;
    FakePrinterInfo info;
    FakePrinterOffsets offsets;
    FakePrinterChoice choice;
    FakeSheetStore store;
    FakeCatalogue catalogue;
    QuilletPrinter quillets{choice, printer, info, offsets};
    SheetTray tray{store, boxes};
    CatalogueKeeper keeper{catalogue, boxes};
    PrintFlow flow{quillets, tray, keeper};
    QSignalSpy sending{&flow, &PrintFlow::sendingChanged};
    QSignalSpy sent{&flow, &PrintFlow::sent};

    explicit Session(const QString& sheet = {})
    {
        store.text = sheet;
        tray.load({});
    }

    QStringList boxTexts() const
    {
        QStringList texts;
        for (const ShownBox& box : boxes.shown) {
            texts += box.text;
        }
        return texts;
    }
};

LabelJob namedJob(Label label)
{
    LabelJob job;
    job.column = label.pageColumn();
    job.line = label.pageLine();
    job.diskName = QStringLiteral("LETTERS");
    job.entries.at(0) = QStringLiteral("REPORT");
    job.comments.at(0) = QStringLiteral("first draft");
    return job;
}

} // namespace

Q_DECLARE_METATYPE(QList<quillet::Label>)

class PrintFlowTest : public QObject {
    Q_OBJECT
private slots:
    void init() { failOnStrayWarnings(); }
    void takenPrintIsKeptMarkedAndTheNextNamed_data();
    void takenPrintIsKeptMarkedAndTheNextNamed();
    void usedLabelIsAskedAboutFirst();
    void noDiskNameIsRefusedAfterTheQuestion();
    void printNotTakenChangesNothing();
    void cancelledOnItsWayIsNotTold();
    void ninthLabelOffersANewSheet();
    void alignmentPageMarksNothing();
};

void PrintFlowTest::takenPrintIsKeptMarkedAndTheNextNamed_data()
{
    QTest::addColumn<QList<Label>>("labels");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("next");
    QTest::newRow("one label: its own page, the next free one named")
        << QList<Label>{at(4)} << QStringLiteral("000010000") << 5;
    QTest::newRow("several: one page with the text at each, the free one after the last named")
        << QList<Label>{at(0), at(2), at(3)} << QStringLiteral("101100000") << 4;
}

void PrintFlowTest::takenPrintIsKeptMarkedAndTheNextNamed()
{
    QFETCH(QList<Label>, labels);
    QFETCH(QString, kept);
    QFETCH(int, next);
    Session session;
    // The chosen label's job, as the window gives it: its place is the first label's.
    const LabelJob job = namedJob(labels.first());

    const PrintFlow::Result result = session.flow.print(job, labels);

    QCOMPARE(result.step, PrintFlow::Step::Taken);
    QCOMPARE(result.next, at(next));
    QList<LabelPlace> places;
    for (const Label label : labels) {
        places += label.pagePlace();
    }
    QCOMPARE(session.printer.jobs.size(), 1);
    QCOMPARE(session.printer.jobs.first().document, labelDocument(mergedPage(job, places)));
    QCOMPARE(session.printer.jobs.first().title, QStringLiteral("Quillet label LETTERS"));
    // Told once, and only while it was on its way was it sending.
    QCOMPARE(session.sent.size(), 1);
    QCOMPARE(session.sent.first().at(1).value<Printed>(), Printed::Label);
    QCOMPARE(session.sending.size(), 2);
    QCOMPARE(session.sending.at(0).at(0).toBool(), true);
    QCOMPARE(session.sending.at(1).at(0).toBool(), false);
    QVERIFY(!session.flow.isSending());
    QCOMPARE(session.catalogue.labels.size(), labels.size());
    for (qsizetype i = 0; i < labels.size(); ++i) {
        QCOMPARE(session.catalogue.labels.at(i).label, labels.at(i));
        QCOMPARE(session.catalogue.labels.at(i).diskName, job.diskName);
        QCOMPARE(session.catalogue.labels.at(i).printer, QStringLiteral("labels"));
    }
    QCOMPARE(session.store.text, kept);
    QCOMPARE(session.boxTexts(), QStringList{});
}

void PrintFlowTest::usedLabelIsAskedAboutFirst()
{
    Session session(QStringLiteral("100000000"));
    session.boxes.answers.enqueue(AnswerNo);
    QCOMPARE(session.flow.print(namedJob(at(0)), {at(0)}).step, PrintFlow::Step::Declined);
    QCOMPARE(session.boxTexts(),
             QStringList{QStringLiteral("The TOP LEFT label was already printed on. Print on it again?")});
    QVERIFY(session.printer.jobs.isEmpty());
    QVERIFY(session.sending.isEmpty());

    // Yes prints on it again.
    QCOMPARE(session.flow.print(namedJob(at(0)), {at(0)}).step, PrintFlow::Step::Taken);
    QCOMPARE(session.printer.jobs.size(), 1);
}

void PrintFlowTest::noDiskNameIsRefusedAfterTheQuestion()
{
    Session session(QStringLiteral("100000000"));
    LabelJob job = namedJob(at(0));
    job.diskName.clear();
    const PrintFlow::Result result = session.flow.print(job, {at(0)});
    QCOMPARE(result.step, PrintFlow::Step::NoDiskName);
    QCOMPARE(result.next, std::nullopt);
    QCOMPARE(session.boxes.shown.size(), 1); // the used-label question came first
    QVERIFY(session.printer.jobs.isEmpty());
    QVERIFY(session.sending.isEmpty());
    QVERIFY(session.catalogue.labels.isEmpty());
    QCOMPARE(session.store.text, QStringLiteral("100000000"));
}

void PrintFlowTest::printNotTakenChangesNothing()
{
    Session session;
    session.printer.outcome = {PrintOutcome::Status::NotAccepting, 0, QStringLiteral("labels"), {}, {}, {}};
    const PrintFlow::Result result = session.flow.print(namedJob(at(1)), {at(1), at(2)});
    QCOMPARE(result.step, PrintFlow::Step::NotTaken);
    QCOMPARE(result.next, std::nullopt);
    // What the server said is told; the job stays as it was, to print again.
    QCOMPARE(session.sent.size(), 1);
    QCOMPARE(session.sent.first().at(0).value<PrintOutcome>().status, PrintOutcome::Status::NotAccepting);
    QVERIFY(session.catalogue.labels.isEmpty());
    QCOMPARE(session.catalogue.recordings, 0);
    QCOMPARE(session.store.text, QString());
    QCOMPARE(session.store.saves, 0);
    QVERIFY(!session.flow.isSending());

    session.printer.outcome.status = PrintOutcome::Status::Printed;
    QCOMPARE(session.flow.print(namedJob(at(1)), {at(1), at(2)}).step, PrintFlow::Step::Taken);
    QCOMPARE(session.store.text, QStringLiteral("011000000"));
}

void PrintFlowTest::cancelledOnItsWayIsNotTold()
{
    Session session;
    // The window closes while the job is on its way.
    session.printer.whilePrinting = [&session] { session.flow.cancel(); };
    session.printer.outcome.status = PrintOutcome::Status::Cancelled;
    QCOMPARE(session.flow.print(namedJob(at(0)), {at(0)}).step, PrintFlow::Step::Cancelled);
    QVERIFY(session.sent.isEmpty());
    QCOMPARE(session.sending.size(), 2);
    QVERIFY(session.catalogue.labels.isEmpty());
    QCOMPARE(session.store.text, QString());
    QVERIFY(session.boxes.shown.isEmpty());
}

void PrintFlowTest::ninthLabelOffersANewSheet()
{
    for (const int answer : {AnswerYes, AnswerNo}) {
        Session session(QStringLiteral("111111110"));
        session.boxes.answers.enqueue(answer);
        const PrintFlow::Result result = session.flow.print(namedJob(at(8)), {at(8)});
        QCOMPARE(result.step, PrintFlow::Step::Taken);
        QCOMPARE(session.boxTexts(),
                 QStringList{QStringLiteral("Start a new sheet? All nine labels will count as free.")});
        // A new sheet starts at its top left; the full one kept names none.
        QCOMPARE(result.next, answer == AnswerYes ? std::optional(at(0)) : std::nullopt);
        QCOMPARE(session.store.text, answer == AnswerYes ? QStringLiteral("000000000") : QStringLiteral("111111111"));
        QCOMPARE(session.catalogue.labels.size(), 1);
    }
}

void PrintFlowTest::alignmentPageMarksNothing()
{
    Session session;
    QCOMPARE(session.flow.printAlignmentPage(session.quillets.geometry()), PrintFlow::Step::Taken);
    QCOMPARE(session.printer.jobs.size(), 1);
    QCOMPARE(session.sent.size(), 1);
    QCOMPARE(session.sent.first().at(1).value<Printed>(), Printed::AlignmentPage);
    QVERIFY(session.catalogue.labels.isEmpty());
    QCOMPARE(session.store.saves, 0);

    session.printer.outcome.status = PrintOutcome::Status::NoServer;
    QCOMPARE(session.flow.printAlignmentPage(session.quillets.geometry()), PrintFlow::Step::NotTaken);
}

QTEST_GUILESS_MAIN(PrintFlowTest)
#include "tst_printflow.moc"
