// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/lineupplan.h"

#include "printing/labelpage.h"
#include "sheet/alignmentpage.h"
#include "sheet/distance.h"
#include "sheet/wording.h"
#include "text/text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <utility>

namespace quillet {

namespace {

// Sums of tenths of a point come out a hair off.
constexpr double slack = 1e-6;

// Where a full label's text may start, along one way of the paper: between
// fitLow and fitHigh every label counted lies inside its label, between
// reachLow and reachHigh inside what the printer prints.
struct Room {
    double fitLow = -1e9;
    double fitHigh = 1e9;
    double reachLow = -1e9;
    double reachHigh = 1e9;

    void join(const Room& other)
    {
        fitLow = std::max(fitLow, other.fitLow);
        fitHigh = std::min(fitHigh, other.fitHigh);
        reachLow = std::max(reachLow, other.reachLow);
        reachHigh = std::min(reachHigh, other.reachHigh);
    }
    bool fits() const { return fitLow <= fitHigh + slack; }
    // The whole points that put the text inside the labels and the reach.
    int first() const { return static_cast<int>(std::ceil(std::max(fitLow, reachLow) - slack)); }
    int last() const { return static_cast<int>(std::floor(std::min(fitHigh, reachHigh) + slack)); }
    // How far the text lies past the reach on the side it misses most: the
    // labels want it past reachHigh (high) or short of reachLow.
    std::pair<bool, double> missed() const
    {
        const double beyondHigh = fitLow - reachHigh;
        const double beyondLow = reachLow - fitHigh;
        return {beyondHigh >= beyondLow, std::max({beyondHigh, beyondLow, reachLow - reachHigh, 0.0})};
    }
};

// One way of the sheet: a room for each of its three lines of labels (the
// columns across, the rows down).
using Lines = std::array<Room, 3>;

// The lines lined up along one way (bit i: line i), their margin, and the
// room the worst placed of their labels has.
struct Placement {
    int lines = 0;
    int margin = 0;
    double room = 0.0;
    int count() const { return std::popcount(static_cast<unsigned>(lines)); }
};

// The whole point nearest the middle of the room that `lines` leave, within
// the printer's reach; none when there is none.
std::optional<Placement> place(const Lines& rooms, int lines)
{
    Room room;
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        if ((lines & (1 << i)) != 0) {
            room.join(rooms.at(i));
        }
    }
    const int first = room.first();
    const int last = room.last();
    if (!room.fits() || first > last) {
        return std::nullopt;
    }
    const double middle = (room.fitLow + room.fitHigh) / 2.0;
    const int margin = std::clamp(static_cast<int>(std::lround(middle)), first, last);
    return Placement{lines, margin, std::min(margin - room.fitLow, room.fitHigh - margin)};
}

// As many lines as one margin can line up, the most room among those, the
// left (top) ones first.
std::optional<Placement> bestPlacement(const Lines& rooms)
{
    std::optional<Placement> best;
    for (const int lines : {0b111, 0b011, 0b101, 0b110, 0b001, 0b010, 0b100}) {
        const std::optional<Placement> placed = place(rooms, lines);
        if (placed
            && (!best || placed->count() > best->count()
                || (placed->count() == best->count() && placed->room > best->room + slack))) {
            best = placed;
        }
    }
    return best;
}

// Why line `index` is not among those `placed` lines up; `low` and `high`
// the sides its room is bounded by.
LeftOut leftOut(const Lines& rooms, int index, const Placement& placed, LeftOut::Line line, Side low, Side high)
{
    const Room& room = rooms.at(static_cast<std::size_t>(index));
    const auto margin = static_cast<double>(placed.margin);
    if (room.first() > room.last()) {
        const auto [isHigh, by] = room.missed();
        return {line, index, LeftOut::Because::Paper, isHigh ? high : low, by};
    }
    if (margin > room.reachHigh + slack) {
        return {line, index, LeftOut::Because::Reach, high, margin - room.reachHigh};
    }
    if (margin < room.reachLow - slack) {
        return {line, index, LeftOut::Because::Reach, low, room.reachLow - margin};
    }
    if (margin > room.fitHigh) {
        return {line, index, LeftOut::Because::Label, high, margin - room.fitHigh};
    }
    return {line, index, LeftOut::Because::Label, low, room.fitLow - margin};
}

// Not one line can be lined up: the side and the amount of the one that
// misses least.
Shortfall nothingReached(const Lines& rooms, Side low, Side high)
{
    Shortfall least{Shortfall::Kind::BeyondReach, low, 1e9};
    for (const Room& room : rooms) {
        const auto [isHigh, by] = room.missed();
        if (by < least.by) {
            least = {Shortfall::Kind::BeyondReach, isHigh ? high : low, by};
        }
    }
    return least;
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

QString paperOf(const PrinterGeometry& geometry)
{
    return geometry.paperName.isEmpty() ? paperName(geometry.paper) : geometry.paperName;
}

// What the sentences say of a side of the paper.
struct SideWords {
    const char* edge;     // "left": the paper's left edge, its left margin
    const char* moves;    // how text lies past that edge: "start ... left of", "end ... past"
    const char* relation; // as the amount is followed
    const char* further;  // "further left": text moved that way
};

SideWords wordsFor(Side side)
{
    switch (side) {
    case Side::Left: return {"left", "start", "left of", "further left"};
    case Side::Top: return {"top", "start", "above", "higher"};
    case Side::Right: return {"right", "end", "past", "further right"};
    case Side::Bottom: return {"bottom", "end", "below", "lower"};
    }
    return {"left", "start", "left of", "further left"};
}

// How near the edge of `side` the printer prints: its own margin there; at
// the bottom, the bottom margin when that is larger, since text below it
// goes onto a second page.
double printsFrom(const PrinterGeometry& geometry, Side side)
{
    switch (side) {
    case Side::Left: return geometry.printable.left();
    case Side::Top: return geometry.printable.top();
    case Side::Right: return geometry.printable.right();
    case Side::Bottom: return std::max(geometry.printable.bottom(), geometry.margins.bottom());
    }
    return 0.0;
}

// The three labels of a column or a row, by their names: "Top right,
// Middle right and Bottom right".
QString lineNames(const LeftOut& line)
{
    QStringList names;
    for (const Label label : Label::all()) {
        if ((line.line == LeftOut::Line::Column ? label.column() : label.row()) == line.index) {
            names += label.spokenName();
        }
    }
    return QStringLiteral("%1, %2 and %3").arg(names.value(0), names.value(1), names.value(2));
}

QString leftOutSentence(const PrinterGeometry& geometry, const LeftOut& line, const QLocale& locale)
{
    const SideWords words = wordsFor(line.side);
    const QString edge = QString::fromLatin1(words.edge);
    const QString moves = QString::fromLatin1(words.moves);
    const QString relation = QString::fromLatin1(words.relation);
    const QString by = millimetresAndInches(line.by, locale);
    const QString onePage = line.side == Side::Bottom ? QStringLiteral(" on one page") : QString();
    const QString paper = paperOf(geometry);
    const bool across = line.side == Side::Left || line.side == Side::Right;
    switch (line.because) {
    case LeftOut::Because::Paper:
        return QStringLiteral("%1 cannot be reached: %2 is %3 %4 and the printer prints no nearer its %5 edge than %6, "
                              "so even alone their text would %7 %8 %9 where it prints%10.")
            .arg(lineNames(line), paper,
                 inMillimetres(across ? geometry.paper.width() : geometry.paper.height(), locale),
                 across ? QStringLiteral("wide") : QStringLiteral("long"), edge,
                 inMillimetres(printsFrom(geometry, line.side), locale), moves, by, relation, onePage);
    case LeftOut::Because::Reach:
        return QStringLiteral("%1 cannot be reached with the others: with the others' text inside their labels, "
                              "theirs would %2 %3 %4 where the printer prints%5, %6 from %7's %8 edge.")
            .arg(lineNames(line), moves, by, relation, onePage, inMillimetres(printsFrom(geometry, line.side), locale),
                 paper, edge);
    case LeftOut::Because::Label:
        return QStringLiteral("%1 cannot be lined up with the others: with the others' text inside their labels, "
                              "theirs would %2 %3 %4 their labels' %5 edges.")
            .arg(lineNames(line), moves, by, relation, edge);
    }
    return {};
}

// How many labels, in words.
QString labelCount(int count)
{
    static const std::array<const char*, 9> words{"no", "one", "two", "three", "four", "five", "six", "seven", "eight"};
    return QString::fromLatin1(words.at(static_cast<std::size_t>(std::clamp(count, 0, 8))));
}

// A measurement far from where any printer puts the page, called into question.
QString checkMeasured(const PrinterGeometry& geometry, const LineUpPlan& plan, const QLocale& locale)
{
    const QPointF moved = plan.offset - geometry.offset;
    return QStringLiteral("The + lies %1 and %2 from where the page says, farther than printers put a page: check "
                          "what you measured on the %3 label, from its corner to where the + at its top left "
                          "crosses.")
        .arg(rightward(moved.x(), locale), downward(moved.y(), locale), plan.measured.questionName());
}

// The sheet's own pitch along one way and how far apart its labels start at
// it, read from the label table and the sheet: the first and last column
// (row) of labels lie that many cells (lines) apart on the page and that many
// points apart on the sheet.
struct SheetPitch {
    double perInch = 0.0;
    QList<int> apart; // between neighbours, each once, in order
};

SheetPitch sheetPitch(const SheetGeometry& sheet, bool across)
{
    std::array<int, 3> starts{};
    for (const Label label : Label::all()) {
        const auto at = static_cast<std::size_t>(across ? label.column() : label.row());
        starts.at(at) = across ? label.pageColumn() : label.pageLine();
    }
    const std::array<double, 3>& points = across ? sheet.columnLefts : sheet.rowTops;
    SheetPitch pitch;
    pitch.perInch = 72.0 * (starts.back() - starts.front()) / (points.back() - points.front());
    for (std::size_t i = 1; i < starts.size(); ++i) {
        if (!pitch.apart.contains(starts.at(i) - starts.at(i - 1))) {
            pitch.apart += starts.at(i) - starts.at(i - 1);
        }
    }
    return pitch;
}

QString pitchRefusal(bool across, const PrinterGeometry& geometry, const QLocale& locale)
{
    const SheetPitch sheets = sheetPitch(diskSheetLetter, across);
    const QString unit = across ? QStringLiteral("characters") : QStringLiteral("lines");
    const QString option = across ? QStringLiteral("cpi") : QStringLiteral("lpi");
    QStringList apart;
    for (const int cells : sheets.apart) {
        apart += QString::number(cells);
    }
    return QStringLiteral("The printer cannot be lined up: at %1 %2 per inch no margins put the text of all three %3 "
                          "of labels inside them.")
               .arg(plainNumber(across ? geometry.cpi : geometry.lpi, locale), unit,
                    across ? QStringLiteral("columns") : QStringLiteral("rows"))
           + crlf
           + QStringLiteral("The sheet's labels are %1 %2 apart at %3 %2 per inch. Print at %3 (lpoptions -p %4 -o "
                            "%5=%3), then line the printer up again.")
                 .arg(apart.join(QStringLiteral(" and ")), unit, plainNumber(sheets.perInch, locale), geometry.printer,
                      option);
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

bool LineUpPlan::linesUp(Label label) const
{
    return std::none_of(leftOut.begin(), leftOut.end(), [label](const LeftOut& line) {
        return line.index == (line.line == LeftOut::Line::Column ? label.column() : label.row());
    });
}

LineUpPlan planLineUp(const PrinterGeometry& geometry, const Measurement& measured, const SheetGeometry& sheet)
{
    LineUpPlan plan;
    plan.measured = measured.label;
    plan.offset = geometry.offset;
    plan.margins = {static_cast<int>(std::lround(geometry.margins.left())),
                    static_cast<int>(std::lround(geometry.margins.top())),
                    static_cast<int>(std::lround(geometry.margins.right()))};
    const std::optional<QPointF> expected = markFromCorner(geometry, measured.label, sheet);
    if (!expected) {
        return plan;
    }
    const QPointF moved = QPointF(measured.rightMm, measured.belowMm) * pointsPerMillimetre - *expected;
    plan.offset += moved;
    const double plausible = plausibleMoveMm * pointsPerMillimetre;
    plan.farOff = std::abs(moved.x()) > plausible + slack || std::abs(moved.y()) > plausible + slack;

    // Where a full label's text lies from the margins, as the filter sets
    // it, for each of the nine: 25 cells from its column, its page's lines
    // of text. On the paper the printer's offset moves it; what the printer
    // reaches is where the filter sets it, before that move.
    const double width = 72.0 / geometry.cpi;
    const double height = 72.0 / geometry.lpi;
    const double pageBottom = geometry.paper.height() - printsFrom(geometry, Side::Bottom);
    Lines columns;
    Lines rows;
    Room all;
    Room allDown;
    for (const Label label : Label::all()) {
        const QRectF box = sheet.labelBox(label);
        const double textLeft = label.pageColumn() * width;
        const double textRight = (label.pageColumn() + labelWidth) * width;
        const double textTop = (label.pageLine() + labelFirstLine) * height;
        const double textBottom = (label.pageLine() + labelLastLine + 1) * height;
        // Moved by the offset, it stays on the paper too.
        const QPointF off = plan.offset;
        const double paperRight = geometry.paper.width();
        const double paperBottom = geometry.paper.height();
        const Room across{box.left() - off.x() - textLeft, box.right() - off.x() - textRight,
                          std::max(geometry.printable.left(), -off.x()) - textLeft,
                          std::min(paperRight - geometry.printable.right(), paperRight - off.x()) - textRight};
        const Room down{box.top() - off.y() - textTop, box.bottom() - off.y() - textBottom,
                        std::max(geometry.printable.top(), -off.y()) - textTop,
                        std::min(pageBottom, paperBottom - off.y()) - textBottom};
        columns.at(static_cast<std::size_t>(label.column())).join(across);
        rows.at(static_cast<std::size_t>(label.row())).join(down);
        all.join(across);
        allDown.join(down);
    }
    // A pitch that keeps the labels' text from their labels is what is
    // wrong, whatever the paper: lining up some of them would hide it.
    if (!all.fits()) {
        plan.refused = Shortfall{Shortfall::Kind::ColumnsApart, Side::Left, all.fitLow - all.fitHigh};
        return plan;
    }
    if (!allDown.fits()) {
        plan.refused = Shortfall{Shortfall::Kind::RowsApart, Side::Top, allDown.fitLow - allDown.fitHigh};
        return plan;
    }
    const std::optional<Placement> left = bestPlacement(columns);
    const std::optional<Placement> top = bestPlacement(rows);
    if (!left || !top) {
        plan.refused =
            left ? nothingReached(rows, Side::Top, Side::Bottom) : nothingReached(columns, Side::Left, Side::Right);
        return plan;
    }
    for (int i = 0; i < 3; ++i) {
        if ((left->lines & (1 << i)) == 0) {
            plan.leftOut += leftOut(columns, i, *left, LeftOut::Line::Column, Side::Left, Side::Right);
        }
    }
    for (int i = 0; i < 3; ++i) {
        if ((top->lines & (1 << i)) == 0) {
            plan.leftOut += leftOut(rows, i, *top, LeftOut::Line::Row, Side::Top, Side::Bottom);
        }
    }

    // The right margin keeps the line's width, but leaves room for the
    // right labels' last cell, lined up or not, so that no line wraps; and
    // stays out of where the printer cannot print when that leaves the room.
    int cells = 0;
    for (const Label label : Label::all()) {
        cells = std::max(cells, label.pageColumn() + labelWidth);
    }
    const auto keepsWidth =
        static_cast<int>(std::lround(geometry.margins.right() - (left->margin - geometry.margins.left())));
    const auto widest = static_cast<int>(std::floor(geometry.paper.width() - left->margin - cells * width + slack));
    int right = std::max(0, std::min(keepsWidth, widest));
    if (const auto reached = static_cast<int>(std::ceil(geometry.printable.right() - slack));
        right < reached && reached <= widest) {
        right = reached;
    }
    plan.margins = {left->margin, top->margin, right};
    for (const auto& [side, set] : {std::pair(Side::Left, plan.margins.left), std::pair(Side::Top, plan.margins.top),
                                    std::pair(Side::Right, plan.margins.right)}) {
        if (set < printsFrom(geometry, side) - slack) {
            plan.outsideReach += side;
        }
    }
    return plan;
}

QString planSentence(const PrinterGeometry& geometry, const LineUpPlan& plan, const QLocale& locale)
{
    QString sentence;
    int lined = 0;
    for (const Label label : Label::all()) {
        lined += plan.linesUp(label) ? 1 : 0;
    }
    if (!plan.leftOut.isEmpty()) {
        sentence += QStringLiteral("Not all nine labels can be lined up on %1. ").arg(paperOf(geometry));
        for (const LeftOut& line : plan.leftOut) {
            sentence += leftOutSentence(geometry, line, locale) + QLatin1Char(' ');
        }
    }
    sentence += showsAsNone(plan.offset.x()) && showsAsNone(plan.offset.y())
                    ? QStringLiteral("The printer puts the page where its margins say.")
                    : QStringLiteral("The printer puts the page %1 and %2 from where its margins say.")
                          .arg(rightward(plan.offset.x(), locale), downward(plan.offset.y(), locale));
    const QString inside = lined == Label::count ? QStringLiteral("each of the nine")
                           : lined == 1          ? QStringLiteral("the one label it can reach")
                                                 : QStringLiteral("each of the %1 it can reach").arg(labelCount(lined));
    sentence +=
        QStringLiteral(" Save keeps that, and sets the margins that put a full label inside %1 with the room "
                       "shared evenly: left %2; top %3; right %4. Now they are left %5, top %6, right %7.")
            .arg(inside, margin(plan.margins.left, locale), margin(plan.margins.top, locale),
                 margin(plan.margins.right, locale), inMillimetres(geometry.margins.left(), locale),
                 inMillimetres(geometry.margins.top(), locale), inMillimetres(geometry.margins.right(), locale));
    for (const Side side : plan.outsideReach) {
        const int set = side == Side::Left  ? plan.margins.left
                        : side == Side::Top ? plan.margins.top
                                            : plan.margins.right;
        sentence += QStringLiteral(" The %1 margin, %2, is nearer the paper's %1 edge than the printer prints (%3): "
                                   "what lies there does not print, and no text of the labels lined up does.")
                        .arg(QString::fromLatin1(wordsFor(side).edge), inMillimetres(set, locale),
                             inMillimetres(printsFrom(geometry, side), locale));
    }
    if (plan.farOff && !plan.leftOut.isEmpty()) {
        sentence += QLatin1Char(' ') + checkMeasured(geometry, plan, locale);
    }
    return sentence;
}

QString planRefusal(const PrinterGeometry& geometry, const LineUpPlan& plan, const QLocale& locale)
{
    if (!plan.refused) {
        return {};
    }
    const Shortfall& why = *plan.refused;
    switch (why.kind) {
    case Shortfall::Kind::ColumnsApart: return pitchRefusal(true, geometry, locale);
    case Shortfall::Kind::RowsApart: return pitchRefusal(false, geometry, locale);
    case Shortfall::Kind::BeyondReach: break;
    }
    const SideWords words = wordsFor(why.side);
    const bool across = why.side == Side::Left || why.side == Side::Right;
    const QString refusal =
        QStringLiteral("The printer cannot be lined up for this measurement: not one %1 of labels lies where the "
                       "printer prints on %2; the nearest would need its text %3 %4 than it prints%5.")
            .arg(across ? QStringLiteral("column") : QStringLiteral("row"), paperOf(geometry),
                 millimetresAndInches(why.by, locale), QString::fromLatin1(words.further),
                 why.side == Side::Bottom ? QStringLiteral(" on one page") : QString());
    return plan.farOff ? refusal + crlf + checkMeasured(geometry, plan, locale) : refusal;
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
