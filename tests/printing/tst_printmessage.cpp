// SPDX-License-Identifier: GPL-3.0-or-later
// What the user reads for each outcome of a print. No print server: the
// printer's outcomes are made here as the adapter reports them.

#include "printing/printer.h"
#include "tests/support/warnings.h"

#include <QTest>

using namespace quillet;

// Pins down, word for word, what printMessage tells the user for a PrintOutcome. The tests come in
// pairs: a slot ending in _data fills a table with outcomes and the texts expected of them, and
// the slot of the same name runs once per row, builds the outcome by hand and compares the whole
// string, \r\n line ends included. A reworded message therefore fails its row until the table is
// changed with it. The enums are declared to Qt's meta-type system because they are column types,
// stored in the table and read back by QFETCH.
Q_DECLARE_METATYPE(quillet::PrintOutcome::Status)
Q_DECLARE_METATYPE(quillet::Printed)
Q_DECLARE_METATYPE(quillet::NodeKind)

class PrintMessageTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each data row too, not just once for each test function.
    void init() { testing::failOnStrayWarnings(); }
    void outcomeIsWorded_data();
    void outcomeIsWorded();
    void alignmentPageAndSilentSystemAreWorded_data();
    void alignmentPageAndSilentSystemAreWorded();
    void optionsFileThatIsNotAFileIsNamedWithWhatItIs_data();
    void optionsFileThatIsNotAFileIsNamedWithWhatItIs();
};

// These rows have no column for what was printed, so their texts are the ones for a label. Where
// an expected text ends with REASON, the outcome's reason must be quoted; where it does not, the
// reason must be left out although the outcome carries one.
void PrintMessageTest::outcomeIsWorded_data()
{
    QTest::addColumn<PrintOutcome::Status>("status");
    QTest::addColumn<QString>("message");
    using Status = PrintOutcome::Status;
    // A null and an empty QString compare equal, so either one passes as nothing to say.
    QTest::newRow("printed: nothing to say") << Status::Printed << QString();
    // Held is not a failure: the text must not say that the label was not printed, and it leaves
    // the reason out.
    QTest::newRow("held: waits for the printer")
        << Status::Held
        << QStringLiteral("The label is waiting in the queue of labels: the printer is paused.\r\n"
                          "It prints when the printer is resumed (cupsenable labels).");
    QTest::newRow("no library") << Status::NoLibrary
                                << QStringLiteral(
                                       "The label was not printed: the print system's library could not be loaded.\r\n"
                                       "Install CUPS's client library (Debian: libcups2), then print again.\r\n"
                                       "The print system said: REASON");
    QTest::newRow("no server: names where it was looked for")
        << Status::NoServer
        << QStringLiteral("The label was not printed: no print server is running at /run/cups/cups.sock.\r\n"
                          "Start the print service (CUPS), then print again.\r\n"
                          "The print system said: REASON");
    QTest::newRow("server silent")
        << Status::NoAnswer
        << QStringLiteral("The print server does not answer (/run/cups/cups.sock).\r\n"
                          "The label was not printed. Check that the print service (CUPS) is running, then print "
                          "again.");
    // The outcome still carries the printer name labels here, but the message must not mention it,
    // since no default was found.
    QTest::newRow("no default printer")
        << Status::NoDefaultPrinter
        << QStringLiteral("The label was not printed: no default printer was found.\r\n"
                          "Set up a printer and make it the default (for example with lpoptions -d NAME), then "
                          "print again.\r\n"
                          "The print system said: REASON");
    // The printer's name is needed twice, in the fault and in the command that cures it.
    QTest::newRow("not accepting: names the printer and the cure")
        << Status::NotAccepting
        << QStringLiteral("The label was not printed: the printer labels is not accepting jobs.\r\n"
                          "Let it accept jobs again (cupsaccept labels), then print again.\r\n"
                          "The print system said: REASON");
    QTest::newRow("refused") << Status::Refused
                             << QStringLiteral("The label was not printed: the printer labels did not take the job.\r\n"
                                               "Check the printer, then print again.\r\n"
                                               "The print system said: REASON");
    QTest::newRow("failed on the way")
        << Status::FailedOnTheWay
        << QStringLiteral("The label was not printed: the job to labels failed on the way and was cancelled.\r\n"
                          "Check the printer, then print again.\r\n"
                          "The print system said: REASON");
    QTest::newRow("the printer chosen is gone: back on the default, nothing printed")
        << Status::PrinterGone
        << QStringLiteral("The printer labels is no longer there. Quillet prints on the default printer again.\r\n"
                          "The label was not printed.");
}

void PrintMessageTest::outcomeIsWorded()
{
    QFETCH(PrintOutcome::Status, status);
    QFETCH(QString, message);
    PrintOutcome outcome;
    outcome.status = status;
    // All rows get the same printer, server and reason, whether their status uses them or not, so
    // a message that quotes a field it should leave out fails too.
    outcome.printer = QStringLiteral("labels");
    outcome.server = QStringLiteral("/run/cups/cups.sock");
    outcome.reason = QStringLiteral("REASON");
    // Called without the second argument, so this also checks that the default is the label.
    QCOMPARE(printMessage(outcome), message);
}

// The alignment page's faults name the alignment page, and a fault the print
// system gave no words for ends with what to do, not with an empty quote.
void PrintMessageTest::alignmentPageAndSilentSystemAreWorded_data()
{
    // The reason is a column here, unlike in the table above, so that a row can leave it empty.
    QTest::addColumn<PrintOutcome::Status>("status");
    QTest::addColumn<Printed>("what");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("message");
    using Status = PrintOutcome::Status;
    QTest::newRow("alignment page refused")
        << Status::Refused << Printed::AlignmentPage << QStringLiteral("REASON")
        << QStringLiteral("The alignment page was not printed: the printer labels did not take the job.\r\n"
                          "Check the printer, then print again.\r\n"
                          "The print system said: REASON");
    QTest::newRow("alignment page held")
        << Status::Held << Printed::AlignmentPage << QString()
        << QStringLiteral("The alignment page is waiting in the queue of labels: the printer is paused.\r\n"
                          "It prints when the printer is resumed (cupsenable labels).");
    QTest::newRow("alignment page, server silent")
        << Status::NoAnswer << Printed::AlignmentPage << QString()
        << QStringLiteral("The print server does not answer (/run/cups/cups.sock).\r\n"
                          "The alignment page was not printed. Check that the print service (CUPS) is running, "
                          "then print again.");
    // With no reason the text stops at "Print again.": there is no third line starting "The print
    // system said:".
    QTest::newRow("cancelled, no words from the print system")
        << Status::Cancelled << Printed::Label << QString()
        << QStringLiteral("The label was not printed: it was cancelled before it was complete.\r\nPrint again.");
}

void PrintMessageTest::alignmentPageAndSilentSystemAreWorded()
{
    QFETCH(PrintOutcome::Status, status);
    QFETCH(Printed, what);
    QFETCH(QString, reason);
    QFETCH(QString, message);
    PrintOutcome outcome;
    outcome.status = status;
    outcome.printer = QStringLiteral("labels");
    outcome.server = QStringLiteral("/run/cups/cups.sock");
    outcome.reason = reason;
    // What was printed is passed explicitly, also in the row that prints a label.
    QCOMPARE(printMessage(outcome, what), message);
}

void PrintMessageTest::optionsFileThatIsNotAFileIsNamedWithWhatItIs_data()
{
    QTest::addColumn<NodeKind>("what");
    QTest::addColumn<Printed>("printed");
    QTest::addColumn<QString>("message");
    using What = NodeKind;
    // The two-string form of arg fills both places at once: %1 with what was to be printed, %2
    // with what the path turned out to be. "The label" and "a FIFO" give "The label was not
    // printed: your printer options file /home/user/.cups/lpoptions is a FIFO, not a file." and
    // then the advice.
    const QString message = QStringLiteral("%1 was not printed: your printer options file /home/user/.cups/lpoptions "
                                           "is %2, not a file. Quillet cannot read it; remove it or make it a file.");
    const QString label = QStringLiteral("The label");
    QTest::newRow("a FIFO") << What::Fifo << Printed::Label << message.arg(label, QStringLiteral("a FIFO"));
    QTest::newRow("a device") << What::Device << Printed::Label << message.arg(label, QStringLiteral("a device"));
    QTest::newRow("a directory, for the alignment page")
        << What::Directory << Printed::AlignmentPage
        << message.arg(QStringLiteral("The alignment page"), QStringLiteral("a directory"));
    QTest::newRow("a socket") << What::Socket << Printed::Label << message.arg(label, QStringLiteral("a socket"));
    // A loop of links and a link to nothing are told apart, though neither leads to a file.
    QTest::newRow("a link loop") << What::LinkLoop << Printed::Label
                                 << message.arg(label, QStringLiteral("a loop of links"));
    QTest::newRow("a link to nothing") << What::DanglingLink << Printed::Label
                                       << message.arg(label, QStringLiteral("a link to nothing"));
}

void PrintMessageTest::optionsFileThatIsNotAFileIsNamedWithWhatItIs()
{
    QFETCH(NodeKind, what);
    QFETCH(Printed, printed);
    PrintOutcome outcome;
    outcome.status = PrintOutcome::Status::OptionsNotAFile;
    // The path and the kind of node found there are all this message needs; printer, server and
    // reason stay at their defaults.
    outcome.optionsFile = {QStringLiteral("/home/user/.cups/lpoptions"), what};
    // QTEST fetches the expected value from the column named "message" itself, so that column
    // needs no QFETCH above.
    QTEST(printMessage(outcome, printed), "message");
}

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(PrintMessageTest)
#include "tst_printmessage.moc"
