// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/printer.h"
#include "text/text.h"

namespace quillet {

namespace {

// Words the outcome of a print for the user, from the status and the names stored in it; nothing
// here asks the print system or keeps state between calls. printMessage() chooses the text by
// status and takes its subject from documentName(), so the same wording serves a label and the
// alignment page. A gone printer and an options file that is not a file have functions of their
// own, so other messages can use the same words.
QString documentName(Printed what)
{
    return what == Printed::AlignmentPage ? QStringLiteral("The alignment page") : QStringLiteral("The label");
}

QString whatIsThere(NodeKind kind)
{
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when a NodeKind is added.
    switch (kind) {
    case NodeKind::Fifo: return QStringLiteral("a FIFO");
    case NodeKind::Device: return QStringLiteral("a device");
    case NodeKind::Directory: return QStringLiteral("a directory");
    case NodeKind::Socket: return QStringLiteral("a socket");
    case NodeKind::LinkLoop: return QStringLiteral("a loop of links");
    case NodeKind::DanglingLink: return QStringLiteral("a link to nothing");
    case NodeKind::Missing:
    case NodeKind::File:
    case NodeKind::Unreachable: break; // a file, or none in the way: no NotAFile
    }
    return {};
}

} // namespace

// The clause starts in lower case and has no final full stop: the caller puts the words and the
// colon before it and closes the sentence after it.
QString notAFileClause(const NotAFile& file)
{
    return QStringLiteral("your printer options file ") + file.path + QStringLiteral(" is ") + whatIsThere(file.kind)
           + QStringLiteral(", not a file. Quillet cannot read it; remove it or make it a file");
}

QString printerGoneMessage(const QString& printer)
{
    return QStringLiteral("The printer ") + printer
           + QStringLiteral(" is no longer there. Quillet prints on the default printer again.");
}

QString printMessage(const PrintOutcome& outcome, Printed what)
{
    // The name is capitalised, so each message below uses it only to open a sentence.
    const QString document = documentName(what);
    // The print system's own words, when it gave any.
    const auto notPrinted = [&](const QString& why, const QString& toDo, const QString& reason) {
        // The cause follows the colon on the first line and the remedy takes the second. Refused
        // for printer "Labels-B" with no reason gives "The label was not printed: the printer
        // Labels-B did not take the job." and, below it, "Check the printer, then print again."
        QString message = document + QStringLiteral(" was not printed: ") + why + crlf + toDo;
        // Without a reason the message ends after the remedy, with no empty third line.
        if (!reason.isEmpty()) {
            message += crlf + QStringLiteral("The print system said: ") + reason;
        }
        return message;
    };

    const QString& printer = outcome.printer;
    switch (outcome.status) {
    case PrintOutcome::Status::Printed: return {};
    case PrintOutcome::Status::Held:
        // A held job was accepted, so it must not go through notPrinted(), which would tell the
        // user to print again and so queue a second copy.
        return document + QStringLiteral(" is waiting in the queue of ") + printer
               + QStringLiteral(": the printer is paused.") + crlf
               + QStringLiteral("It prints when the printer is resumed (cupsenable ") + printer + QStringLiteral(").");
    case PrintOutcome::Status::NoLibrary:
        return notPrinted(QStringLiteral("the print system's library could not be loaded."),
                          QStringLiteral("Install CUPS's client library (Debian: libcups2), then print again."),
                          outcome.reason);
    case PrintOutcome::Status::NoServer:
        return notPrinted(QStringLiteral("no print server is running at ") + outcome.server + QStringLiteral("."),
                          QStringLiteral("Start the print service (CUPS), then print again."), outcome.reason);
    case PrintOutcome::Status::NoAnswer:
        // The server comes first here instead of the document, so this text is built without
        // notPrinted() and leaves out outcome.reason.
        return QStringLiteral("The print server does not answer (") + outcome.server + QStringLiteral(").") + crlf
               + document
               + QStringLiteral(" was not printed. Check that the print service (CUPS) is running, then print again.");
    case PrintOutcome::Status::NoDefaultPrinter:
        // The reason tells "none set up" from "the one named in lpoptions is gone".
        return notPrinted(QStringLiteral("no default printer was found."),
                          QStringLiteral("Set up a printer and make it the default (for example with "
                                         "lpoptions -d NAME), then print again."),
                          outcome.reason);
    case PrintOutcome::Status::NotAccepting:
        return notPrinted(QStringLiteral("the printer ") + printer + QStringLiteral(" is not accepting jobs."),
                          QStringLiteral("Let it accept jobs again (cupsaccept ") + printer
                              + QStringLiteral("), then print again."),
                          outcome.reason);
    case PrintOutcome::Status::Refused:
        return notPrinted(QStringLiteral("the printer ") + printer + QStringLiteral(" did not take the job."),
                          QStringLiteral("Check the printer, then print again."), outcome.reason);
    case PrintOutcome::Status::FailedOnTheWay:
        return notPrinted(QStringLiteral("the job to ") + printer
                              + QStringLiteral(" failed on the way and was cancelled."),
                          QStringLiteral("Check the printer, then print again."), outcome.reason);
    case PrintOutcome::Status::Cancelled:
        return notPrinted(QStringLiteral("it was cancelled before it was complete."), QStringLiteral("Print again."),
                          outcome.reason);
    case PrintOutcome::Status::OptionsNotAFile:
        // Adds the full stop that notAFileClause() leaves off.
        return document + QStringLiteral(" was not printed: ") + notAFileClause(outcome.optionsFile) + QLatin1Char('.');
    case PrintOutcome::Status::PrinterGone:
        return printerGoneMessage(printer) + crlf + document + QStringLiteral(" was not printed.");
    }
    // Every status returns in the switch, so only a value outside the enumeration gets here.
    return {};
}

} // namespace quillet
