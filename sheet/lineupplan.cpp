// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/lineupplan.h"

#include "printing/labelpage.h"
#include "sheet/alignmentpage.h"
#include "sheet/distance.h"
#include "sheet/wording.h"
#include "text/text.h"

#include <algorithm>
#include <cmath>

namespace quillet {

namespace {

// Sums of tenths of a point come out a hair off.
constexpr double slack = 1e-6;

// Where a full label's text may start, along one way of the paper: between
// fitLow and fitHigh every one of the nine lies inside its label, between
// reachLow and reachHigh inside what the printer prints.
struct Room {
    // All four are values for the left or top margin, in points. planLineUp() has already taken
    // each label's own column or line off them, so one margin serves all nine labels.
    double fitLow = 0.0;
    double fitHigh = 0.0;
    double reachLow = 0.0;
    double reachHigh = 0.0;
};

// `margin` means something only while `shortfall` is empty; place() leaves it 0 when it finds no
// margin.
struct Placement {
    int margin = 0;
    std::optional<Shortfall> shortfall;
};

// The whole point nearest the middle of the labels' room within the
// printer's reach; or why there is none, `low` and `high` the sides the room
// is bounded by.
Placement place(const Room& room, Side low, Side high, Shortfall::Kind apart)
{
    // No margin suits all the labels, whatever the printer can reach. The side passed on here
    // plays no part in the wording: planRefusal() answers this kind before it looks at the side.
    if (room.fitLow > room.fitHigh + slack) {
        return {0, Shortfall{apart, low, room.fitLow - room.fitHigh}};
    }
    const double lowest = std::max(room.fitLow, room.reachLow);
    const double highest = std::min(room.fitHigh, room.reachHigh);
    // Margins are whole points, so the range shrinks inwards to the whole points it holds. Without
    // the slack a bound of 18.0000000001 would be rounded up to 19. A range from 18.2 to 18.8
    // gives first 19 and last 18, which means there is none.
    const auto first = static_cast<int>(std::ceil(lowest - slack));
    const auto last = static_cast<int>(std::floor(highest + slack));
    if (first > last) {
        // The labels want the text farther one way than the printer prints.
        const double beyondHigh = room.fitLow - room.reachHigh;
        // If the labels allow 30 to 40 and the printer 5 to 24, beyondHigh is 6 and beyondLow is
        // -35, so the shortfall is 6 points on the high side. The third term below covers a
        // printer whose own range is empty, and the 0.0 covers ranges that overlap but hold no
        // whole point.
        const double beyondLow = room.reachLow - room.fitHigh;
        const double by = std::max({beyondHigh, beyondLow, room.reachLow - room.reachHigh, 0.0});
        return {0, Shortfall{Shortfall::Kind::BeyondReach, beyondHigh >= beyondLow ? high : low, by}};
    }
    // This aims for the middle of the labels' room, not of the part the printer reaches. Labels
    // that allow 10 to 30 give 20, but 24 if the printer starts at 24. The second clamp is needed
    // because rounding can leave the range: 24.6 as the highest value would round to 25, where
    // `last` is 24.
    const double middle = std::clamp((room.fitLow + room.fitHigh) / 2.0, lowest, highest);
    return {std::clamp(static_cast<int>(std::lround(middle)), first, last), std::nullopt};
}

// A length as Save's sentence gives it: "6.4 mm, 0.25 in (18 pt)".
QString margin(int points, const QLocale& locale)
{
    return inMillimetres(points, locale) + QStringLiteral(", ") + inInches(points, locale)
           + QStringLiteral(" (%1 pt)").arg(points);
}

QString millimetresAndInches(double points, const QLocale& locale)
{
    return inMillimetres(points, locale) + QStringLiteral(" (") + inInches(points, locale) + QLatin1Char(')');
}

// A pitch the sheet's labels do not lie at, along one way of the sheet.
struct Pitch {
    // The pitch the printer is set to now; `sheets` below is the one the refusal tells the user to
    // print at.
    double now;
    const char* unit;   // "characters", "lines"
    const char* spread; // "columns", "rows"
    const char* apart;  // how far apart the labels are at the sheet's pitch
    const char* option; // the printer's option for it
    int sheets;         // the sheet's pitch
};

QString pitchRefusal(const Pitch& pitch, const PrinterGeometry& geometry, const QLocale& locale)
{
    const QString unit = QString::fromLatin1(pitch.unit);
    const QString option = QString::fromLatin1(pitch.option);
    // The second sentence gets all its strings in one arg() call, which fills every place in a
    // single pass. A printer name that holds a percent sign and a digit is therefore not filled in
    // again.
    return QStringLiteral("The printer cannot be lined up: at %1 %2 per inch no margins put the text of all three %3 "
                          "of labels inside them.")
               .arg(plainNumber(pitch.now, locale), unit, QString::fromLatin1(pitch.spread))
           + crlf
           + QStringLiteral("The sheet's labels are %1 apart at %2 %3 per inch. Print at %2 (lpoptions -p %4 -o "
                            "%5=%2), then line the printer up again.")
                 .arg(QString::fromLatin1(pitch.apart), QString::number(pitch.sheets), unit, geometry.printer, option);
}

} // namespace

// The text is kept as typed apart from the blanks around it, so distanceProblem() can quote it,
// "mm" included. `number` is only a view into typed.text, which must therefore be set first and
// left alone until the number is read.
TypedDistance readDistance(const QString& text, const QLocale& locale)
{
    TypedDistance typed;
    typed.text = text.trimmed();
    QStringView number = typed.text;
    if (number.endsWith(QLatin1String("mm"), Qt::CaseInsensitive)) {
        number.chop(2);
    }
    const DecimalReading reading = readDecimal(number, locale);
    typed.status = reading.status;
    typed.millimetres = reading.value;
    // The limit holds in both directions and includes the limit itself. A number beyond it keeps
    // the status Number, so whoever uses the distance has to look at both fields.
    typed.beyondLimit = reading.status == DecimalReading::Status::Number && std::abs(reading.value) > distanceLimitMm;
    return typed;
}

// An empty result means the distance can be used. The status is dealt with first, since the limit
// has a meaning only for text that was read as a number.
QString distanceProblem(const TypedDistance& typed, const QString& box, const QLocale& locale)
{
    const QString named = box + QStringLiteral(": ");
    const QString typedAs = QStringLiteral("\u201C") + typed.text + QStringLiteral("\u201D");
    const QString asIn = QStringLiteral("Type the millimetres with at most one decimal sign, as 12.5 or 12,5.");
    using Status = DecimalReading::Status;
    switch (typed.status) {
    case Status::Empty: return named + QStringLiteral("type the distance you measured, in millimetres.");
    case Status::NotANumber: return named + typedAs + QStringLiteral(" is not a number of millimetres. ") + asIn;
    case Status::DigitGroups:
        return named + typedAs
               + QStringLiteral(" reads as groups of digits, a thousand in one language and one in another. ") + asIn;
    case Status::Number: break;
    }
    if (typed.beyondLimit) {
        return named
               + QStringLiteral("%1 mm is more than this box takes: at most %2 mm either way. A + that far from its "
                                "label's corner is not lined up from here; check what you measured.")
                     .arg(plainNumber(typed.millimetres, locale), plainNumber(distanceLimitMm, locale));
    }
    return {};
}

// A plan ends in one of three ways: for a geometry that gives no expected mark, the offset and
// margins stay as they are; when no margins work, `refused` is set and the margins stay, though
// the offset is already the new one; otherwise both are new.
LineUpPlan planLineUp(const PrinterGeometry& geometry, const Measurement& measured, const SheetGeometry& sheet)
{
    LineUpPlan plan;
    plan.offset = geometry.offset;
    plan.margins = {static_cast<int>(std::lround(geometry.margins.left())),
                    static_cast<int>(std::lround(geometry.margins.top())),
                    static_cast<int>(std::lround(geometry.margins.right()))};
    const std::optional<QPointF> expected = markFromCorner(geometry, measured.label, sheet);
    if (!expected) {
        return plan;
    }
    // markFromCorner() already counts the present offset in, so only the difference between
    // measured and expected is added. With an offset of 3 points, a mark expected at 12.5 and
    // measured at 5.4 mm (15.3 points), the new offset is 5.8 points.
    plan.offset += QPointF(measured.rightMm, measured.belowMm) * pointsPerMillimetre - *expected;

    // Where a full label's text lies from the margins, as the filter sets
    // it, for each of the nine: 25 cells from its column, lines R + 2 to
    // R + 13. On the paper the printer's offset moves it; what the printer
    // reaches is where the filter sets it, before that move.
    const double width = 72.0 / geometry.cpi;
    const double height = 72.0 / geometry.lpi;
    // Text has to end above both the strip the printer cannot print and the bottom margin, so the
    // larger of the two counts. The plan sets no bottom margin, so the present one is taken as
    // fixed.
    const double pageBottom =
        geometry.paper.height() - std::max(geometry.printable.bottom(), geometry.margins.bottom());
    // Both ranges start practically unbounded, and each label in the loop can only narrow them.
    constexpr double far = 1e9;
    Room across{-far, far, -far, far};
    Room down{-far, far, -far, far};
    for (const Label label : Label::all()) {
        const QRectF box = sheet.labelBox(label);
        const double textLeft = label.pageColumn() * width;
        const double textRight = (label.pageColumn() + labelWidth) * width;
        const double textTop = (label.pageLine() + alignmentFirstLine) * height;
        const double textBottom = (label.pageLine() + alignmentLastLine + 1) * height;
        // The text lands at margin + offset + textLeft, which must not be less than the box's left
        // edge; solved for the margin, that is this lower bound. The largest lower bound and the
        // smallest upper bound of the nine are kept, so what remains suits every label.
        across.fitLow = std::max(across.fitLow, box.left() - plan.offset.x() - textLeft);
        across.fitHigh = std::min(across.fitHigh, box.right() - plan.offset.x() - textRight);
        across.reachLow = std::max(across.reachLow, geometry.printable.left() - textLeft);
        across.reachHigh = std::min(across.reachHigh, geometry.paper.width() - geometry.printable.right() - textRight);
        down.fitLow = std::max(down.fitLow, box.top() - plan.offset.y() - textTop);
        down.fitHigh = std::min(down.fitHigh, box.bottom() - plan.offset.y() - textBottom);
        down.reachLow = std::max(down.reachLow, geometry.printable.top() - textTop);
        down.reachHigh = std::min(down.reachHigh, pageBottom - textBottom);
    }
    const Placement left = place(across, Side::Left, Side::Right, Shortfall::Kind::ColumnsApart);
    const Placement top = place(down, Side::Top, Side::Bottom, Shortfall::Kind::RowsApart);
    // One way that fails refuses the whole plan, and when both fail the user is told of the one
    // across.
    if (left.shortfall || top.shortfall) {
        plan.refused = left.shortfall ? left.shortfall : top.shortfall;
        return plan;
    }

    // The right margin keeps the line's width, but leaves room for the
    // right labels' last cell.
    int cells = 0;
    // The farthest cell any label uses: 55 + 25 = 80 with the labels as they are placed now.
    for (const Label label : Label::all()) {
        cells = std::max(cells, label.pageColumn() + labelWidth);
    }
    // Whatever the left margin gains the right one loses: left from 18 to 20 takes right from 36
    // to 34.
    const auto keepsWidth =
        static_cast<int>(std::lround(geometry.margins.right() - (left.margin - geometry.margins.left())));
    // On paper 612 points wide, at 10 cpi with a left margin of 20, the 80 cells leave 612 - 20 -
    // 576 = 16 points. The smaller value wins below, so 34 would become 16, and a negative result
    // becomes 0.
    const auto widest = static_cast<int>(std::floor(geometry.paper.width() - left.margin - cells * width + slack));
    plan.margins = {left.margin, top.margin, std::max(0, std::min(keepsWidth, widest))};
    return plan;
}

// Meant for a plan that was not refused, since a refused one still carries the present margins as
// if they were new. If only one way shows as none, both are still named, so "0.0 mm right" can
// appear beside a real distance down.
QString planSentence(const PrinterGeometry& geometry, const LineUpPlan& plan, const QLocale& locale)
{
    const QString where = showsAsNone(plan.offset.x()) && showsAsNone(plan.offset.y())
                              ? QStringLiteral("The printer puts the page where its margins say.")
                              : QStringLiteral("The printer puts the page %1 and %2 from where its margins say.")
                                    .arg(rightward(plan.offset.x(), locale), downward(plan.offset.y(), locale));
    return where
           + QStringLiteral(" Save keeps that, and sets the margins that put a full label inside each of the nine "
                            "with the room shared evenly: left %1; top %2; right %3. Now they are left %4, top %5, "
                            "right %6.")
                 .arg(margin(plan.margins.left, locale), margin(plan.margins.top, locale),
                      margin(plan.margins.right, locale), inMillimetres(geometry.margins.left(), locale),
                      inMillimetres(geometry.margins.top(), locale), inMillimetres(geometry.margins.right(), locale));
}

// Empty when the plan was not refused. `measured` only names the label whose measurement the user
// is asked to check; a pitch refusal leaves it out, as measuring again would not help there.
QString planRefusal(const PrinterGeometry& geometry, const LineUpPlan& plan, Label measured, const QLocale& locale)
{
    if (!plan.refused) {
        return {};
    }
    const Shortfall& why = *plan.refused;
    const QString cannot = QStringLiteral("The printer cannot be lined up for this measurement: ");
    const QString by = millimetresAndInches(why.by, locale);
    const QString check = QStringLiteral("Check what you measured on the %1 label: from its corner to where the + at "
                                         "its top left crosses.")
                              .arg(measured.questionName());
    switch (why.kind) {
    // These distances repeat in words what Label's table holds: columns at 0, 27 and 55, rows at
    // 3, 21 and 39. A change to that table has to be made here too.
    case Shortfall::Kind::ColumnsApart:
        return pitchRefusal({geometry.cpi, "characters", "columns", "27 and 28 characters", "cpi", 10}, geometry,
                            locale);
    case Shortfall::Kind::RowsApart:
        return pitchRefusal({geometry.lpi, "lines", "rows", "18 lines", "lpi", 6}, geometry, locale);
    case Shortfall::Kind::BeyondReach: break;
    }
    // Only BeyondReach gets here. The side is the one towards which place() found the labels
    // wanting their text beyond the printer's reach.
    switch (why.side) {
    case Side::Left:
        return cannot
               + QStringLiteral("the labels on the left would need their text %1 further left than the printer "
                                "prints.")
                     .arg(by)
               + crlf + check;
    case Side::Right:
        return cannot
               + QStringLiteral("the labels on the right would need their text %1 further right than the printer "
                                "prints.")
                     .arg(by)
               + crlf + check;
    case Side::Top:
        return cannot
               + QStringLiteral("the top labels would need their text %1 higher than the printer prints.").arg(by)
               + crlf + check;
    case Side::Bottom:
        return cannot
               + QStringLiteral("the bottom labels would need their text %1 lower than the printer prints on one "
                                "page.")
                     .arg(by)
               + crlf + check;
    }
    return {};
}

// For the settings file alone; trouble with the printer options is worded by offsetsMessage().
QString offsetNotKeptMessage()
{
    return QStringLiteral("Where the printer puts the page was not changed: Quillet's settings file could not be "
                          "saved.")
           + crlf + QStringLiteral("Make the file and its folder writable, then save again.");
}

QString lineUpGuide(const PrinterGeometry& geometry)
{
    if (!geometry.unknown) {
        return QStringLiteral("Print the alignment page (Sheet ▸ Print Alignment Page) and hold it over a sheet of "
                              "labels against the light. Each label of the page says where the + at its top left "
                              "should sit. Choose a label, measure how far the point where the + crosses lies right "
                              "of the label's left edge and below its top edge, and type both distances.");
    }
    const Unknown why = *geometry.unknown;
    // The clause opens the sentence and has no closing mark, so each case below brings its own
    // colon, comma or full stop.
    const QString state = unknownClause(why, geometry, SentencePlace::Start);
    // Starts with a comma, so the text before it must not end in a full stop. Cases that would
    // gain nothing from opening the window again leave it out.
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
        // arg() applies to this literal alone and not to `state`, so nothing in the clause is
        // taken for a place to fill.
        return state
               + QStringLiteral(". Remove its cpi and lpi options (lpoptions -p %1 -r cpi -r lpi)")
                     .arg(geometry.printer)
               + again;
    case Unknown::NoRoom: return state + QStringLiteral(". Reset puts back the printer's own margins.");
    case Unknown::OptionsNotAFile: return state + again;
    case Unknown::PrinterGone: return state + QStringLiteral(". Choose a printer (Sheet ▸ Choose Printer…)") + again;
    }
    return {};
}

// Empty only when the options were saved. Every other outcome opens with the same words, that
// nothing was changed, and then gives its own cause.
QString offsetsMessage(const OptionsOutcome& outcome)
{
    const QString notChanged = QStringLiteral("Where the printer puts the page was not changed: ");
    // Shared by the two cases where the options file itself would not take the change; `what` is
    // the line that names the file and the cause.
    const auto notSaved = [&notChanged](const QString& what) {
        return notChanged + QStringLiteral("your printer options could not be saved.") + crlf + what + crlf
               + QStringLiteral("They are as they were. Make the file writable, then save again.");
    };
    using Status = OptionsOutcome::Status;
    switch (outcome.status) {
    case Status::Saved: return {};
    case Status::NoServer:
        // The print system's own words get a line of their own, left out when it gave none.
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
