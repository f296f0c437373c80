// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the Preview draws and says, as values:
//   page + printer geometry (none until the print server answers) + chosen Label + used labels
//     + what the page's job tells beyond its lines (pageNotes())
//     -> sheetScene(): one layOutOnSheet() -> SheetScene
//   several labels printed at once (Several Labels): each label's own page
//     -> sheetScene(): the first as above, one layOutOnSheet() for each other
//   SheetScene -> shownArea() -> the part of the paper a view draws, for each Zoom
//   the scene before + the scene now -> changedCharacters() -> what a view draws again
//   SheetScene -> fitText(), printerText(), labelCaption() -> the lines beside the drawing
// Every view and every line reads the same scene, so a drawing and the verdict
// cannot disagree. Which labels are used changes the drawing and the caption,
// not where the text lands: a caller that changes only `used` keeps the layout.

#include "printing/labelpage.h"
#include "sheet/labels.h"
#include "sheet/printergeometry.h"
#include "sheet/sheetgeometry.h"
#include "sheet/sheetlayout.h"
#include "sheet/sheetstate.h"

#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>

namespace quillet {

// What a page's job tells that its lines do not.
struct PageNotes {
    bool noDiskName = false; // Print refuses a label without one
    QList<FieldCut> cut;     // what labelPage cut at the label's edge
};

PageNotes pageNotes(const LabelJob& job);

// A label the text is printed on at the same time as the chosen one, laid
// out on its own against its own label.
struct AlsoChosen {
    Label label;
    SheetLayout layout;
};

struct SheetScene {
    SheetLayout layout;
    std::optional<PrinterGeometry> printer; // none until the print server has answered
    Label chosen;
    SheetState used;
    PageNotes notes;
    const SheetGeometry* sheet = &diskSheetLetter;
    QList<AlsoChosen> also; // none when one label is printed
};

// A label's page as the Preview is given it, and what its job tells.
struct ChosenPage {
    Label label;
    QStringList page;
    PageNotes notes;
};

// The page of `job` (whose column and line are the label's) and its notes,
// from one labelPage pass.
ChosenPage chosenPage(Label label, const LabelJob& job);
// The pages of `job` printed on `labels` in one pass, each at its own label;
// `chosen` first when it is among them, so that it stays the one enlarged,
// and alone when there are none.
QList<ChosenPage> chosenPages(const QList<Label>& labels, Label chosen, const LabelJob& job);

// Lays `page` out for `printer` against the label `chosen`, with what its
// job cut where it would have been. Until the printer is known the page is
// laid out as for a print server that does not answer: nothing is placed,
// and the lines say the Preview is waiting.
SheetScene sheetScene(const QStringList& page, const std::optional<PrinterGeometry>& printer, Label chosen,
                      const SheetState& used, const PageNotes& notes = {}, const SheetGeometry& sheet = diskSheetLetter,
                      LineCache* cache = nullptr);

// The same for several labels printed in one pass: the first is the chosen
// one (enlarged, and judged as above), each other laid out with its own page
// against its own label. No page: an empty scene of the top left label.
// With a `cache`, each label's lines as layOutOnSheet() keeps them.
SheetScene sheetScene(const QList<ChosenPage>& pages, const std::optional<PrinterGeometry>& printer,
                      const SheetState& used, const SheetGeometry& sheet = diskSheetLetter, LineCache* cache = nullptr);

// Paper: the printer's paper and the sheet on it. Label: the chosen label
// large enough to read every character.
enum class Zoom { Paper, Label };

// The part of the paper (in points from its top-left corner) a view of
// `scene` shows. Zoomed on the label, that is the label, a margin around it
// and whatever spills from it, as far as the labels beside it.
QRectF shownArea(const SheetScene& scene, Zoom zoom);

// Where a drawing of `after` differs from the same view's drawing of
// `before`, when only what the characters say changed: of each line whose
// shown or cut characters differ, those that show (showsOnSheet()) between
// what its drawing starts and ends with alike, as either scene has them, a
// line at a time; empty when none does. Nothing when more changed
// than the characters (the printer, the paper, the labels chosen or used,
// the size a character is drawn at): the whole drawing changed. A view that
// shows another part of the paper for the two scenes (shownArea()) changed
// whole too.
std::optional<QList<PlacedCharacter>> changedCharacters(const SheetScene& before, const SheetScene& after);

// A character that shows on the drawn sheet: it prints something, and on the
// sheet rather than on a page after it.
bool showsOnSheet(const PlacedCharacter& placed);

// The "Fit" line: that there is nothing to print (no disk name), that the
// Preview waits for the print server, or else fitSentence() for the scene's
// printer with what the page cut; with several labels, then each other
// label that does not fit as the chosen one does, named, with its own.
QString fitText(const SheetScene& scene);
// The "Printer" line: printerLine() for the scene's printer, or that the
// print server is being asked.
QString printerText(const SheetScene& scene);
// Above the enlarged label: "Bottom centre label (used), enlarged".
QString labelCaption(const SheetScene& scene);

// What a drawing of the scene shows, for a screen reader. The sheet: "The
// sheet: the Bottom right label chosen; Top left, Middle centre used." (of
// several: "the Top left, Top centre and Top right labels chosen"); the
// label: "Bottom right label, 11 lines; the last line crosses the label's
// bottom edge."
QString sceneDescription(const SheetScene& scene, Zoom zoom);

} // namespace quillet
