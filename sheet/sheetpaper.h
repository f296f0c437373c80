// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which paper a label job is printed on, decided in one place: the geometry
// that predicts where the text lands (PrinterInfo::geometry()) and the job
// that prints it (Printer::print()) both ask paperSource(), from the same
// two answers of the print server, so the prediction and the job never
// disagree. The sheet is cut from Letter (sheet/sheetgeometry.h); a printer
// that takes Letter is asked for it whatever its own default, since on A4 the
// right column's lines do not fit.

#include <QString>

namespace quillet {

enum class PaperSource {
    Sheet,       // the sheet's paper, asked for as the job's media: the printer takes it
    Users,       // the user's own media or PageSize option for the printer, naming a paper it has
    PrintersOwn, // the printer takes no paper of the sheet's size: its own default
};

// `usersPaperTaken`: the user's options for the printer name a paper the
// printer has (one it lacks the filter ignores, so it is no choice);
// `sheetPaperTaken`: the printer has the sheet's paper.
constexpr PaperSource paperSource(bool usersPaperTaken, bool sheetPaperTaken)
{
    if (usersPaperTaken) {
        return PaperSource::Users;
    }
    return sheetPaperTaken ? PaperSource::Sheet : PaperSource::PrintersOwn;
}

// Where a geometry's paper comes from, as the Printer line tells it.
struct PaperOrigin {
    PaperSource source = PaperSource::Sheet;
    QString option;   // with Users: the option that named the paper, "media" or "PageSize"
    QString ownPaper; // with Sheet: the printer's own paper when it is another ("A4"); else empty
    friend bool operator==(const PaperOrigin&, const PaperOrigin&) = default;
};

} // namespace quillet
