#include "sheet/lineupplan.h"

#include "sheet/alignmentpage.h"
#include "sheet/labels.h"
#include "sheet/sheetlayout.h"
#include "sheet/wording.h"
#include "text/text.h"

#include <cmath>

namespace quillet {

PageMargins lineUpMargins(const PrinterGeometry& geometry, double rightMm, double downMm)
{
    // The page moves as a whole: what the left margin gains the right one
    // gives up, so the width of a line (the printer's cells a line) stays.
    return {static_cast<int>(std::lround(geometry.margins.left() + rightMm * pointsPerMillimetre)),
            static_cast<int>(std::lround(geometry.margins.top() + downMm * pointsPerMillimetre)),
            static_cast<int>(std::lround(geometry.margins.right() - rightMm * pointsPerMillimetre))};
}

QString newMarginsSentence(const PrinterGeometry& geometry, PageMargins margins)
{
    const auto points = [](double value) { return QString::number(std::round(value * 10.0) / 10.0); };
    return QStringLiteral("Save sets the margins to left %1 pt, top %2 pt, right %3 pt (from %4 pt, %5 pt, %6 pt now), "
                          "in whole points as the printer reads them.")
        .arg(margins.left)
        .arg(margins.top)
        .arg(margins.right)
        .arg(points(geometry.margins.left()), points(geometry.margins.top()), points(geometry.margins.right()));
}

QString moveInInches(double millimetres) { return QStringLiteral("= %1 in").arg(millimetres / 25.4, 0, 'f', 2); }

QString lineUpRefusal(const PrinterGeometry& geometry, PageMargins margins)
{
    const QString cannot = QStringLiteral("The print cannot be moved that far: ");
    const QString toDo = QStringLiteral("Check the distance on the alignment page and try a smaller move.");
    if (margins.left < 0) {
        return cannot + QStringLiteral("the left margin would be %1 pt, left of the paper's edge.").arg(margins.left)
               + crlf + toDo;
    }
    if (margins.right < 0) {
        return cannot + QStringLiteral("the right margin would be %1 pt, right of the paper's edge.").arg(margins.right)
               + crlf + toDo;
    }
    if (margins.top < 0) {
        return cannot + QStringLiteral("the top margin would be %1 pt, above the paper's edge.").arg(margins.top) + crlf
               + toDo;
    }
    PrinterGeometry moved = geometry;
    moved.margins.setLeft(margins.left);
    moved.margins.setTop(margins.top);
    moved.margins.setRight(margins.right);
    const Label last = Label::all().back();
    const SheetFit fit = layOutOnSheet(alignmentPage(), moved, last).fit;
    if (fit.verdict == Fit::CannotTell) {
        return cannot + QStringLiteral("those margins leave no room to print.") + crlf + toDo;
    }
    if (fit.overflow != Overflow::OffThePaper) {
        return {};
    }
    const QString label = QStringLiteral("the ") + last.questionName() + QStringLiteral(" label's");
    switch (fit.offPaper) {
    case OffPaper::Wrapped:
    case OffPaper::Cut: {
        // The move keeps a line's width, so a line that runs past the right
        // margin after it ran past it before: the printer's lines are
        // narrower than the alignment page's. Lowering the printer's own
        // right margin by the overrun makes the room, and Save then lowers it
        // by the move on top; a margin that would go below 0 makes none.
        const int right = static_cast<int>(std::floor(geometry.margins.right() - fit.by));
        const QString lowerRight =
            right < 0 ? toDo
                      : QStringLiteral("To move the print right, first lower the printer's right margin (lpoptions "
                                       "-p %1 -o page-right=%2), or try a smaller move.")
                            .arg(geometry.printer)
                            .arg(right);
        return cannot + label
               + QStringLiteral(" lines would run %1 past the printer's right margin.")
                     .arg(inchesAndMillimetres(fit.by))
               + crlf + lowerRight;
    }
    case OffPaper::NextPage:
        return cannot + label
               + QStringLiteral(" last line would fall %1 below the printer's bottom margin, onto a second page.")
                     .arg(inchesAndMillimetres(fit.by))
               + crlf + toDo;
    case OffPaper::No:
    case OffPaper::BeyondEdge: break;
    }
    return cannot + label
           + QStringLiteral(" text would reach %1 beyond the edge of the paper.").arg(inchesAndMillimetres(fit.by))
           + crlf + toDo;
}

QString lineUpGuide(const PrinterGeometry& geometry)
{
    if (!geometry.unknown) {
        return QStringLiteral("Print the alignment page (Sheet ▸ Print Alignment Page) and hold it over a sheet of "
                              "labels against the light. Measure how far each + sits from the corner of its label, "
                              "and move the print by that much.");
    }
    const Unknown why = *geometry.unknown;
    const QString state = unknownClause(why, geometry, SentencePlace::Start);
    const QString again = QStringLiteral(", then open Line Up the Printer again.");
    switch (why) {
    case Unknown::RawQueue:
        return state
               + QStringLiteral(": the printer's own firmware places the text, so it cannot be lined up here. Move the "
                                "print with the printer's own settings.");
    case Unknown::NoPrinter: return state + QStringLiteral(", so there is none to line up. Set one up") + again;
    case Unknown::NoDefaultPrinter:
        return state + QStringLiteral(" to line up. Make one the default (lpoptions -d NAME)") + again;
    case Unknown::NoServer:
        return state + QStringLiteral(", so there is no printer to line up. Start the print service (CUPS)") + again;
    case Unknown::ServerNotAnswering:
        return state
               + QStringLiteral(", so the printer cannot be lined up now. Check that the print service (CUPS) is "
                                "running")
               + again;
    case Unknown::NoPaper: return state + QStringLiteral(", so where the page lands cannot be told.");
    case Unknown::UnusablePitch:
        return state
               + QStringLiteral(". Remove its cpi and lpi options (lpoptions -p %1 -r cpi -r lpi)")
                     .arg(geometry.printer)
               + again;
    case Unknown::NoRoom: return state + QStringLiteral(". Reset puts back the printer's own margins.");
    case Unknown::OptionsNotAFile: return state + again;
    }
    return {};
}

QString offsetsMessage(const OptionsOutcome& outcome)
{
    const QString notChanged = QStringLiteral("Where the printer puts the page was not changed: ");
    const auto notSaved = [&notChanged](const QString& what) {
        return notChanged + QStringLiteral("your printer options could not be saved.") + crlf + what + crlf
               + QStringLiteral("They are as they were. Make the file writable, then save again.");
    };
    using Status = OptionsOutcome::Status;
    switch (outcome.status) {
    case Status::Saved: return {};
    case Status::NoServer:
        return notChanged + QStringLiteral("the print server does not answer.") + crlf
               + QStringLiteral("Check that the print service (CUPS) is running, then save again.")
               + (outcome.reason.isEmpty() ? QString()
                                           : crlf + QStringLiteral("The print system said: ") + outcome.reason);
    case Status::PrinterGone:
        return notChanged + QStringLiteral("the printer ") + outcome.printer + QStringLiteral(" is no longer set up.")
               + crlf + QStringLiteral("Close this window and open Line Up the Printer again for the default printer.");
    case Status::NotWritable: return notSaved(outcome.file + QStringLiteral(": ") + outcome.reason);
    case Status::ReadOnly: return notSaved(outcome.file + QStringLiteral(" is read-only."));
    case Status::OptionsNotAFile: return notChanged + notAFileClause({outcome.file, outcome.kind}) + QLatin1Char('.');
    }
    return {};
}

} // namespace quillet
