// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/sheetscene.h"

#include "text/text.h"

#include <algorithm>
#include <tuple>

namespace quillet {

namespace {

// Turns label jobs and a printer's geometry into a scene of the sheet, and answers from that scene
// what a drawing and its texts need. A job becomes a page with notes in chosenPage() or
// chosenPages(); sheetScene() has layOutOnSheet() place each page on its label. The later
// functions only read the finished scene: which characters differ from an earlier one, which area
// to show, and the sentences that describe it. Nothing is remembered here between calls; what is
// reused lies in the caller's LineCache.
constexpr double zoomMargin = 18.0; // points shown around the enlarged label

} // namespace

PageNotes pageNotes(const LabelJob& job) { return {job.diskName.isEmpty(), labelPageCuts(job)}; }

ChosenPage chosenPage(Label label, const LabelJob& job)
{
    CutPage cut = cutLabelPage(job);
    return {label, std::move(cut.page), {job.diskName.isEmpty(), std::move(cut.cuts)}};
}

// The first page returned becomes the scene's chosen label in sheetScene(), so the order of this
// list matters.
QList<ChosenPage> chosenPages(const QList<Label>& labels, Label chosen, const LabelJob& job)
{
    QList<Label> order = labels.isEmpty() ? QList<Label>{chosen} : labels;
    // Index 0 needs no move, and -1 (the chosen label is not among `labels`) leaves the order as
    // it is. With three labels and the third chosen, move(2, 0) gives third, first, second: the
    // others keep their order.
    if (const qsizetype at = order.indexOf(chosen); at > 0) {
        order.move(at, 0);
    }
    QList<ChosenPage> pages;
    for (const Label label : std::as_const(order)) {
        // The job is placed anew for each label, since a page's lines depend on the label's own
        // place on the sheet.
        pages += chosenPage(label, placedAt(job, label.pagePlace()));
    }
    return pages;
}

SheetScene sheetScene(const QStringList& page, const std::optional<PrinterGeometry>& printer, Label chosen,
                      const SheetState& used, const PageNotes& notes, const SheetGeometry& sheet, LineCache* cache)
{
    // Without an answer the layout gets an unknown geometry, so layOutOnSheet() returns early with
    // CannotTell and no characters. The scene still keeps the empty `printer`, by which fitText()
    // and printerText() tell waiting from a printer that failed.
    const PrinterGeometry laidOutFor = printer.value_or(PrinterGeometry::unknownBecause(Unknown::ServerNotAnswering));
    // The scene holds the address of `sheet`, not a copy, so the sheet must outlive the scene.
    // changedCharacters() and LineCache compare sheets by that address too.
    return {layOutOnSheet(page, laidOutFor, chosen, sheet, notes.cut, cache), printer, chosen, used, notes, &sheet, {}};
}

SheetScene sheetScene(const QList<ChosenPage>& pages, const std::optional<PrinterGeometry>& printer,
                      const SheetState& used, const SheetGeometry& sheet, LineCache* cache)
{
    // first() below needs a page; with none, the scene is an empty page on a default label.
    if (pages.isEmpty()) {
        return sheetScene({}, printer, Label(), used, {}, sheet);
    }
    const ChosenPage& first = pages.first();
    SheetScene scene = sheetScene(first.page, printer, first.label, used, first.notes, sheet, cache);
    const PrinterGeometry laidOutFor = printer.value_or(PrinterGeometry::unknownBecause(Unknown::ServerNotAnswering));
    for (const ChosenPage& other : pages.sliced(1)) {
        // One cache serves all the labels, because LineCache keeps its lines by label. Of the
        // other pages' notes only the cuts are used, to place them.
        scene.also +=
            AlsoChosen{other.label, layOutOnSheet(other.page, laidOutFor, other.label, sheet, other.notes.cut, cache)};
    }
    return scene;
}

// A character on a later page has coordinates from that page's own corner, so drawing it here
// would put it over the first sheet's text.
bool showsOnSheet(const PlacedCharacter& placed) { return placed.page == 0 && printsSomething(placed); }

namespace {

// Whether two characters of one kind (the page's, or what it cut) are
// drawn alike: what they are, where, and in which colour.
bool drawnAlike(const PlacedCharacter& x, const PlacedCharacter& y)
{
    // A line laid out before is a copy of its cells: they compare exactly,
    // before Qt's comparison within a fraction of their size.
    const bool sameCell = (x.cell.x() == y.cell.x() && x.cell.y() == y.cell.y() && x.cell.width() == y.cell.width()
                           && x.cell.height() == y.cell.height())
                          || x.cell == y.cell;
    // Glyph box and ink are not compared: both follow from the character, its cell and its
    // baseline.
    return x.character == y.character && x.baseline == y.baseline && x.inside == y.inside && x.inReach == y.inReach
           && sameCell;
}

// Adds, of each line, the characters that show between what `was` and
// `now` draw alike at its start and its end: the same kind of characters of
// two layouts, each in the order of the page's lines. Walks the two once,
// with nothing copied but what changed.
void addChangedLines(const QList<PlacedCharacter>& was, const QList<PlacedCharacter>& now,
                     QList<PlacedCharacter>& changed)
{
    const auto lineEnd = [](const QList<PlacedCharacter>& characters, qsizetype from, int line) {
        while (from < characters.size() && characters.at(from).line == line) {
            ++from;
        }
        return from;
    };
    const auto shown = [](const QList<PlacedCharacter>& characters, qsizetype at) {
        return showsOnSheet(characters.at(at));
    };
    qsizetype a = 0;
    qsizetype b = 0;
    // Merges the two by line number, so both lists must be in line order. A line only one of them
    // has gets an empty range in the other, and all its showing characters count as changed.
    while (a < was.size() || b < now.size()) {
        const bool wasFirst = b == now.size() || (a < was.size() && was.at(a).line < now.at(b).line);
        const int line = wasFirst ? was.at(a).line : now.at(b).line;
        const qsizetype aEnd = lineEnd(was, a, line);
        const qsizetype bEnd = lineEnd(now, b, line);
        // A key typed at the end of a comment changes the one character it types.
        qsizetype i = a;
        qsizetype j = b;
        // Blanks are stepped over on both sides, so only characters that show are paired. From
        // "abc" to "axc" this stops at b and x.
        for (;;) {
            while (i < aEnd && !shown(was, i)) {
                ++i;
            }
            while (j < bEnd && !shown(now, j)) {
                ++j;
            }
            if (i == aEnd || j == bEnd || !drawnAlike(was.at(i), now.at(j))) {
                break;
            }
            ++i;
            ++j;
        }
        qsizetype iEnd = aEnd;
        qsizetype jEnd = bEnd;
        // The same from the line's end, never going back past `i` and `j`, so no character is
        // matched twice. From "abc" to "axc" the c is dropped, leaving b and x.
        for (;;) {
            while (iEnd > i && !shown(was, iEnd - 1)) {
                --iEnd;
            }
            while (jEnd > j && !shown(now, jEnd - 1)) {
                --jEnd;
            }
            if (iEnd == i || jEnd == j || !drawnAlike(was.at(iEnd - 1), now.at(jEnd - 1))) {
                break;
            }
            --iEnd;
            --jEnd;
        }
        // Both the old and the new characters are added, since the place a character has left
        // changes as well. Alike characters between two changes are added too: from "abcd" to
        // "xbcy", b and c come along twice.
        for (const auto& [characters, from, to] : {std::tuple{&was, i, iEnd}, std::tuple{&now, j, jEnd}}) {
            for (qsizetype k = from; k < to; ++k) {
                if (shown(*characters, k)) {
                    changed += characters->at(k);
                }
            }
        }
        // `line` came from one of the two positions, so at least one of them moves on and the loop
        // ends.
        a = aEnd;
        b = bEnd;
    }
}

// What a layout cut, in the order of the page's lines as its characters are.
QList<PlacedCharacter> cutByLine(const SheetLayout& layout)
{
    const auto byLine = [](const PlacedCharacter& x, const PlacedCharacter& y) { return x.line < y.line; };
    // layOutOnSheet() places cuts in the order it was given them, which need not be by line. The
    // stable sort keeps each line's characters in their order.
    if (std::is_sorted(layout.cut.cbegin(), layout.cut.cend(), byLine)) {
        return layout.cut;
    }
    QList<PlacedCharacter> sorted = layout.cut;
    std::stable_sort(sorted.begin(), sorted.end(), byLine);
    return sorted;
}

// The height every character is drawn at: the first cell's on the sheet.
double characterHeight(const SheetLayout& layout)
{
    for (const PlacedCharacter& placed : layout.characters) {
        if (placed.page == 0) {
            return placed.cell.height();
        }
    }
    // No character on the sheet itself, as with an empty page or a CannotTell.
    return 0.0;
}

void addChangedLines(const SheetLayout& before, const SheetLayout& after, QList<PlacedCharacter>& changed)
{
    // Printed and cut characters are walked apart, so one is never paired with the other.
    addChangedLines(before.characters, after.characters, changed);
    addChangedLines(cutByLine(before), cutByLine(after), changed);
}

} // namespace

std::optional<QList<PlacedCharacter>> changedCharacters(const SheetScene& before, const SheetScene& after)
{
    const auto sameLabels = [&] {
        if (before.also.size() != after.also.size()) {
            return false;
        }
        for (qsizetype i = 0; i < before.also.size(); ++i) {
            if (before.also.at(i).label != after.also.at(i).label) {
                return false;
            }
        }
        return true;
    };
    // Any of these differences reaches beyond single characters, so there is no list to give. A
    // page going from empty to filled counts as one: its height goes from 0 to 12 pt at 6 lpi.
    // sameLabels() also makes the shared index into both `also` lists below valid, and the same
    // labels in another order do not pass.
    if (before.sheet != after.sheet || before.chosen != after.chosen || !(before.used == after.used) || !sameLabels()
        || before.layout.paper != after.layout.paper || before.layout.fit.otherPaper != after.layout.fit.otherPaper
        || characterHeight(before.layout) != characterHeight(after.layout)) {
        return std::nullopt;
    }
    QList<PlacedCharacter> changed;
    addChangedLines(before.layout, after.layout, changed);
    for (qsizetype i = 0; i < before.also.size(); ++i) {
        addChangedLines(before.also.at(i).layout, after.also.at(i).layout, changed);
    }
    return changed;
}

QRectF shownArea(const SheetScene& scene, Zoom zoom)
{
    const SheetGeometry& sheet = *scene.sheet;
    if (zoom == Zoom::Paper) {
        // The printer's paper may differ from the sheet's, or be unknown; the union shows both
        // whole. A4 (595 x 842) with Letter (612 x 792) gives 612 x 842.
        return scene.layout.paper.united(QRectF(QPointF(0, 0), sheet.paper));
    }
    const QRectF label = sheet.labelBox(scene.chosen);
    // The view grows by at most one label's size each way. For the middle label, at (207, 252) and
    // 198 pt square, it starts as 234 x 234 pt and can reach 594 x 594.
    const QRectF reach = label.adjusted(-label.width(), -label.height(), label.width(), label.height());
    QRectF area = label.adjusted(-zoomMargin, -zoomMargin, zoomMargin, zoomMargin);
    for (const QList<PlacedCharacter>* characters : {&scene.layout.characters, &scene.layout.cut}) {
        for (const PlacedCharacter& placed : *characters) {
            if (showsOnSheet(placed) && !placed.inside) {
                // A character wholly beyond `reach` intersects to a null rectangle, which united()
                // ignores, so it does not widen the view.
                area = area.united(placed.cell.united(placed.ink).intersected(reach));
            }
        }
    }
    return area;
}

QString fitText(const SheetScene& scene)
{
    // Asked before the printer, since without a disk name no answer from the print server matters.
    if (scene.notes.noDiskName) {
        return QStringLiteral("Nothing to print: the label has no disk name.");
    }
    if (!scene.printer) {
        return QStringLiteral("Cannot tell: waiting for the print server to answer.");
    }
    QString text = fitSentence(scene.layout.fit, *scene.printer, *scene.sheet, scene.notes.cut);
    // Each label of several lies at its own place on the paper, so each is
    // judged on its own; one that does not fit as the chosen one does is told.
    const QString chosenFit = fitSentence(scene.layout.fit, *scene.printer, *scene.sheet);
    for (const AlsoChosen& other : scene.also) {
        // Both sentences are made without cuts, so a cut on the chosen label does not make every
        // other label seem to differ.
        if (const QString fit = fitSentence(other.layout.fit, *scene.printer, *scene.sheet); fit != chosenFit) {
            text += QLatin1Char(' ') + other.label.spokenName() + QStringLiteral(" label: ") + fit;
        }
    }
    return text;
}

QString printerText(const SheetScene& scene)
{
    return scene.printer ? printerLine(*scene.printer) : QStringLiteral("Asking the print server…");
}

namespace {

// How the worst spill of the text crosses the label, in a few words.
QString crossing(const SheetFit& fit)
{
    // `spills` is empty for a CannotTell as well, so the caller must rule that out first.
    if (fit.spills.isEmpty()) {
        return QStringLiteral("every line lies inside the label");
    }
    // layOutOnSheet() sorts the spills worst first, so the printable area is named only when
    // nothing leaves the label.
    switch (fit.spills.first().overflow) {
    case Overflow::None: break;
    case Overflow::Below: return QStringLiteral("the last line crosses the label's bottom edge");
    case Overflow::Above: return QStringLiteral("the first line crosses the label's top edge");
    case Overflow::PastRightEdge: return QStringLiteral("a line crosses the label's right edge");
    case Overflow::PastLeftEdge: return QStringLiteral("a line crosses the label's left edge");
    case Overflow::OffThePaper: return QStringLiteral("some of the text is not printed where the page puts it");
    case Overflow::PastPrintableArea: return QStringLiteral("some of the text lies where the printer does not print");
    }
    return QStringLiteral("every line lies inside the label");
}

} // namespace

QString sceneDescription(const SheetScene& scene, Zoom zoom)
{
    if (zoom == Zoom::Paper) {
        QStringList used;
        for (const Label label : Label::all()) {
            if (scene.used.isUsed(label)) {
                used += label.spokenName();
            }
        }
        QStringList chosen{scene.chosen.spokenName()};
        for (const AlsoChosen& other : scene.also) {
            chosen += other.label.spokenName();
        }
        const QString labels =
            chosen.size() == 1 ? chosen.first() + QStringLiteral(" label") : listed(chosen) + QStringLiteral(" labels");
        return QStringLiteral("The sheet: the %1 chosen; ").arg(labels)
               + (used.isEmpty() ? QStringLiteral("no label used.")
                                 : used.join(QStringLiteral(", ")) + QStringLiteral(" used."));
    }
    const QString label = scene.chosen.spokenName() + QStringLiteral(" label");
    if (scene.layout.fit.verdict == Fit::CannotTell) {
        return label + QStringLiteral("; where the text lands cannot be told.");
    }
    // The lines that print something, each counted once however it wraps.
    QList<int> lines;
    // Characters come in line order and a wrapped one keeps its page line, so comparing with the
    // last line noted is enough. Lines of blanks alone are not counted.
    for (const PlacedCharacter& placed : scene.layout.characters) {
        if (printsSomething(placed) && (lines.isEmpty() || lines.last() != placed.line)) {
            lines += placed.line;
        }
    }
    const QString count = lines.size() == 1 ? QStringLiteral("1 line") : QStringLiteral("%1 lines").arg(lines.size());
    return label + QStringLiteral(", ") + count + QStringLiteral("; ") + crossing(scene.layout.fit) + QLatin1Char('.');
}

QString labelCaption(const SheetScene& scene)
{
    const bool used = scene.used.isUsed(scene.chosen);
    return scene.chosen.spokenName()
           + (used ? QStringLiteral(" label (used), enlarged") : QStringLiteral(" label, enlarged"));
}

} // namespace quillet
