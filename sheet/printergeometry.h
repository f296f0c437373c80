// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where a printer puts plain text: the paper it prints on, the margins the
// text starts from and the pitch of its character grid. Read from the print
// server as numbers (the destination's default media and its margins, then
// the user's options on top), and worded for the "Printer" line.

#include "printing/printer.h"
#include "sheet/sheetpaper.h"

#include <QLocale>
#include <QMap>
#include <QMarginsF>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <optional>

namespace quillet {

// Why nothing can be told of where the text lands.
enum class Unknown {
    RawQueue,           // the printer's own firmware places the text
    NoPrinter,          // no printer is set up at all
    NoDefaultPrinter,   // printers, but none is the default
    NoServer,           // no print server is running (none takes the connection)
    ServerNotAnswering, // the print server did not answer in time
    NoPaper,            // the printer names no paper size
    UnusablePitch,      // cpi or lpi is not a positive number: the filter prints nothing
    NoRoom,             // the margins leave not one character cell on the paper
    OptionsNotAFile,    // an options file the print system reads is not a file (`optionsFile`): nothing was asked
    PrinterGone,        // the printer Quillet was told to use is no longer offered (`printer` names it)
};

// The setting whose number no printer can print with, when that is why a
// geometry is UnusablePitch (Cpi, Lpi), NoRoom (a margin) or NoPaper (Paper).
enum class OutOfRange { Cpi, Lpi, PageLeft, PageTop, PageRight, PageBottom, Paper };

// What any printer can do: a pitch above 0 and at most this many characters
// or lines an inch, and a paper larger than nothing and at most 10 m (a roll)
// either way. Within these every count of cells and lines fits an int.
inline constexpr double maxPitch = 100.0;
inline constexpr double maxPaperPoints = 10'000.0 / 25.4 * 72.0;

struct PrinterGeometry {
    QString printer;                   // the destination's name, "name/instance" for an instance
    std::optional<Unknown> unknown;    // set when the rest says nothing
    QSizeF paper{612.0, 792.0};        // points, as the printer feeds it
    QString paperName;                 // as the print server's media table names it ("A4"); empty: paperName()
    bool borderless = false;           // the paper's borderless variant, printed to every edge
    PaperOrigin paperOrigin;           // why the job is printed on this paper
    QMarginsF margins{18, 36, 18, 36}; // points: left, top, right, bottom, where the filter starts the text
    // The printer's own margins (its media's), the edge of what it can reach:
    // page-* options move the text across them, not the printer's reach.
    QMarginsF printable{18, 36, 18, 36};
    double cpi = 10.0;      // characters per inch
    double lpi = 6.0;       // lines per inch
    bool wrap = true;       // a line longer than the paper wraps; if not, it is cut
    QPointF offset;         // points right and down: where this printer puts the page beyond where the filter says
    NotAFile optionsFile{}; // with Unknown::OptionsNotAFile
    // With `unknown`, the setting whose number is to blame, when one is.
    std::optional<OutOfRange> outOfRange;

    // Two answers of the print server alike in every field: the one
    // comparison of where the text lands and of what the Printer line says,
    // for the lines a layout keeps and for the Preview's Print alike. (Qt
    // compares sizes, margins and points within a millionth of a millionth
    // of their size, far finer than any setting a print server gives.)
    friend bool operator==(const PrinterGeometry&, const PrinterGeometry&) = default;

    static PrinterGeometry unknownBecause(Unknown why, const QString& printer = {})
    {
        PrinterGeometry geometry;
        geometry.printer = printer;
        geometry.unknown = why;
        return geometry;
    }
};

// A paper size and its margins, in points, as the print server reports the
// destination's media (libcups gives hundredths of a millimetre: times
// pointsPerHundredthMm).
struct MediaGeometry {
    QSizeF size;
    QMarginsF margins; // left, top, right, bottom
};

inline constexpr double pointsPerHundredthMm = 72.0 / 2540.0;

// The geometry the text filter uses for a job to `printer` on `media` with
// the destination's options (the user's lpoptions included): page-left,
// page-top, page-right and page-bottom replace the media's margins, read as
// the filter reads them with atoi (whole points: "50.9" is 50, "abc" is 0);
// cpi and lpi replace the pitch, read as atof reads them ("12.5" is 12.5,
// "1e2" is 100; 0 or not a number prints nothing); wrap ("false", "no",
// "off") cuts long lines instead of wrapping them. The media option is
// resolved to `media` by the caller, through the print server; a media of no
// size (MediaGeometry{}) is a printer that names none. Every number is
// checked (numbersOutOfReach()) before anything is worked out from it.
PrinterGeometry geometryFromOptions(const QString& printer, const MediaGeometry& media,
                                    const QMap<QString, QString>& options);

// Why no printer can print with the numbers of `geometry`, in this order: no
// paper named (a size of QSizeF()), or one of no size or over
// maxPaperPoints (Paper); a pitch not above 0, which prints nothing, or above
// maxPitch or not a number (Cpi, Lpi); a margin, the user's or the printer's
// own, as far from its edge as the paper is wide or long (PageLeft ...), or
// own margins that leave the printer nothing to print on. None when every
// number is one a printer can take.
struct NumbersOutOfReach {
    Unknown unknown = Unknown::NoPaper;
    std::optional<OutOfRange> outOfRange; // none: the state says it all
};
std::optional<NumbersOutOfReach> numbersOutOfReach(const PrinterGeometry& geometry);

// The paper's usual name ("Letter", "A4", "Legal") or its size in inches,
// in the decimal sign of `locale` ("8,27 × 11,69 in").
QString paperName(QSizeF paper, const QLocale& locale = QLocale());

// What a drawing of the sheet is based on, for the "Printer" line, its
// numbers in the decimal sign of `locale`:
// "Labels-PDF · Letter · margins 0.25 in left, 0.5 in top · 10 characters, 6 lines per inch",
// and once the printer is lined up " · lined up: 1.5 mm right, 2.0 mm down".
// The paper says where it comes from when that is not plain: "Letter (the
// sheet; the printer's own paper is A4)", "A4 (your media option; the sheet
// is Letter)", "A4 (the printer takes no Letter, the sheet's paper)", and
// "Letter borderless" for the variant printed to every edge.
QString printerLine(const PrinterGeometry& geometry, const QLocale& locale = QLocale());

// A length in points as the user reads it: "0.09 in (2.4 mm)".
QString inchesAndMillimetres(double points);

} // namespace quillet
