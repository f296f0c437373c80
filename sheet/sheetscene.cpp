#include "sheet/sheetscene.h"

namespace quillet {

namespace {

constexpr double zoomMargin = 18.0; // points shown around the enlarged label

} // namespace

PageNotes pageNotes(const LabelJob& job) { return {job.diskName.isEmpty(), labelPageCuts(job)}; }

SheetScene sheetScene(const QStringList& page, const std::optional<PrinterGeometry>& printer, Label chosen,
                      const SheetState& used, const PageNotes& notes, const SheetGeometry& sheet)
{
    const PrinterGeometry laidOutFor = printer.value_or(PrinterGeometry::unknownBecause(Unknown::ServerNotAnswering));
    return {layOutOnSheet(page, laidOutFor, chosen, sheet, notes.cut), printer, chosen, used, notes, &sheet};
}

bool showsOnSheet(const PlacedCharacter& placed) { return placed.page == 0 && placed.character != QLatin1Char(' '); }

QRectF shownArea(const SheetScene& scene, Zoom zoom)
{
    const SheetGeometry& sheet = *scene.sheet;
    if (zoom == Zoom::Paper) {
        return scene.layout.paper.united(QRectF(QPointF(0, 0), sheet.paper));
    }
    const QRectF label = sheet.labelBox(scene.chosen);
    const QRectF reach = label.adjusted(-label.width(), -label.height(), label.width(), label.height());
    QRectF area = label.adjusted(-zoomMargin, -zoomMargin, zoomMargin, zoomMargin);
    for (const QList<PlacedCharacter>* characters : {&scene.layout.characters, &scene.layout.cut}) {
        for (const PlacedCharacter& placed : *characters) {
            if (showsOnSheet(placed) && !placed.inside) {
                area = area.united(placed.cell.intersected(reach));
            }
        }
    }
    return area;
}

QString fitText(const SheetScene& scene)
{
    if (scene.notes.noDiskName) {
        return QStringLiteral("Nothing to print: the label has no disk name.");
    }
    if (!scene.printer) {
        return QStringLiteral("Cannot tell: waiting for the print server to answer.");
    }
    return fitSentence(scene.layout.fit, *scene.printer, *scene.sheet, scene.notes.cut);
}

QString printerText(const SheetScene& scene)
{
    return scene.printer ? printerLine(*scene.printer) : QStringLiteral("Asking the print server…");
}

QString labelCaption(const SheetScene& scene)
{
    const bool used = scene.used.isUsed(scene.chosen);
    return scene.chosen.spokenName()
           + (used ? QStringLiteral(" label (used), enlarged") : QStringLiteral(" label, enlarged"));
}

} // namespace quillet
