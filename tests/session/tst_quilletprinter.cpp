// SPDX-License-Identifier: GPL-3.0-or-later
// Quillet's printer and the catalogue's keeper without a window, over the
// fakes: a choice is kept and handed on, where the page lands has the
// printer's own offset in it, a printer found gone gives way to the default
// (said by the print when printing, by fellBack() when asked where the page
// lands), and a fault of the catalogue is told once until it works again.

#include "session/cataloguekeeper.h"
#include "session/quilletprinter.h"
#include "tests/support/fakes.h"
#include "tests/support/warnings.h"

#include <QSignalSpy>
#include <QTest>

using namespace quillet;
using namespace quillet::testing;

namespace {

const QString other = QStringLiteral("Labels-B");

struct Printers {
    FakePrinterChoice choice;
    FakePrinter printer;
    FakePrinterInfo info;
    FakePrinterOffsets offsets;
    QuilletPrinter quillets{choice, printer, info, offsets};
    QSignalSpy changed{&quillets, &QuilletPrinter::changed};
    QSignalSpy fellBack{&quillets, &QuilletPrinter::fellBack};
};

} // namespace

class QuilletPrinterTest : public QObject {
    Q_OBJECT
private slots:
    void init() { failOnStrayWarnings(); }
    void choiceIsKeptAndHandedOn();
    void whereThePageLandsIsLinedUp();
    void goneAtPrintIsReportedByThePrint();
    void goneWhenAskedFallsBackAndSaysSo();
    void catalogueFaultIsToldOnceUntilItWorks();
};

void QuilletPrinterTest::choiceIsKeptAndHandedOn()
{
    Printers printers;
    printers.choice.kept = other;
    printers.quillets.load();
    QCOMPARE(printers.quillets.chosen(), other);
    QCOMPARE(printers.printer.destination, other);
    QCOMPARE(printers.info.destination, other);
    QCOMPARE(printers.changed.size(), 0); // what was kept is no change

    QVERIFY(printers.quillets.choose({}));
    QCOMPARE(printers.choice.kept, QString());
    QCOMPARE(printers.printer.destination, QString());
    QCOMPARE(printers.changed.size(), 1);
    QVERIFY(printers.quillets.choose({}));
    QCOMPARE(printers.changed.size(), 1); // the same printer again changes nothing

    // Nothing can be kept: used all the same while the window runs.
    printers.choice.writable = false;
    QVERIFY(!printers.quillets.choose(other));
    QCOMPARE(printers.quillets.chosen(), other);
    QCOMPARE(printers.info.destination, other);
    QCOMPARE(printers.changed.size(), 2);
}

void QuilletPrinterTest::whereThePageLandsIsLinedUp()
{
    Printers printers;
    printers.offsets.kept.insert(QStringLiteral("Labels-PDF"), QPointF(-3, 4));
    printers.offsets.kept.insert(other, QPointF(1.5, 0));
    QCOMPARE(printers.quillets.geometry().offset, QPointF(-3, 4));
    printers.quillets.choose(other);
    const PrinterGeometry chosen = printers.quillets.geometry();
    QCOMPARE(chosen.printer, other);
    QCOMPARE(chosen.offset, QPointF(1.5, 0));
    // No printer, no offset: nothing to move.
    printers.quillets.choose({});
    printers.info.defaultPrinter = PrinterGeometry::unknownBecause(Unknown::NoDefaultPrinter);
    QCOMPARE(printers.quillets.geometry().offset, QPointF());
}

void QuilletPrinterTest::goneAtPrintIsReportedByThePrint()
{
    Printers printers;
    printers.quillets.choose(other);
    printers.printer.gone = QStringList{other};
    const PrintOutcome outcome = printers.quillets.print(QStringLiteral("Quillet label A"), "A\n");
    QCOMPARE(outcome.status, PrintOutcome::Status::PrinterGone);
    QCOMPARE(printers.quillets.chosen(), QString());
    QCOMPARE(printers.choice.kept, QString());
    QCOMPARE(printers.changed.size(), 2);
    QCOMPARE(printers.fellBack.size(), 0); // printMessage() of the outcome says it
    QVERIFY(printers.printer.jobs.isEmpty());
}

void QuilletPrinterTest::goneWhenAskedFallsBackAndSaysSo()
{
    Printers printers;
    printers.quillets.choose(other);
    printers.info.gone = QStringList{other};
    const PrinterGeometry answer = printers.quillets.geometry();
    QCOMPARE(answer.printer, QStringLiteral("Labels-PDF")); // asked again, for the default
    QCOMPARE(printers.info.asked, 2);
    QCOMPARE(printers.quillets.chosen(), QString());
    QCOMPARE(printers.fellBack.size(), 1);
    QCOMPARE(printers.fellBack.first().first().toString(), other);
    // changed() came first, so the default's sheet shows before anything is said.
    QCOMPARE(printers.changed.size(), 2);
}

void QuilletPrinterTest::catalogueFaultIsToldOnceUntilItWorks()
{
    FakeCatalogue catalogue;
    FakeBoxes boxes;
    CatalogueKeeper keeper(catalogue, boxes);
    QSignalSpy recorded(&keeper, &CatalogueKeeper::recorded);
    LabelJob job;
    job.diskName = QStringLiteral("LETTERS");

    catalogue.status = CatalogueStatus{};
    catalogue.status.kind = CatalogueStatus::Kind::DiskFull;
    catalogue.status.file = QStringLiteral("/tmp/labels.sqlite");
    keeper.printed(job, QStringLiteral("labels"), Label());
    keeper.printed(job, QStringLiteral("labels"), Label());
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown.first().text, catalogueMessage(catalogue.status, CatalogueUse::Recording));
    QCOMPARE(boxes.shown.first().style, 48);
    QCOMPARE(recorded.size(), 0);

    catalogue.status = {};
    keeper.printed(job, QStringLiteral("labels"), Label());
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(recorded.size(), 1);
    QCOMPARE(catalogue.labels.size(), 1);

    // Once it has worked in between, the same fault is told again.
    catalogue.status = CatalogueStatus{};
    catalogue.status.kind = CatalogueStatus::Kind::DiskFull;
    catalogue.status.file = QStringLiteral("/tmp/labels.sqlite");
    keeper.printed(job, QStringLiteral("labels"), Label());
    QCOMPARE(boxes.shown.size(), 2);
}

QTEST_GUILESS_MAIN(QuilletPrinterTest)
#include "tst_quilletprinter.moc"
