// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A label is one page of plain text in the printer's default font. Its place
// on the sheet of nine labels comes only from blank lines above it and leading
// spaces on each line; the page is a pure function of the label job:
//   LabelJob (from the window's controls) -> labelPage() -> lines
//   lines -> labelDocument() -> the bytes of one print job
//   LabelJob -> labelPageCuts() -> what labelPage() cut at the label's edge
//   LabelJob -> cutLabelPage() -> both from one pass over the job's fields
//   LabelJob + several places -> mergedPage() -> one page with the label at each
// Lengths count characters, never bytes.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace quillet {

inline constexpr int labelWidth = 25; // character cells of one label
inline constexpr int entryField = 10; // cells an entry is padded to
inline constexpr int printLines = 10; // entry and comment lines of a label

struct LabelJob {
    int column = 0; // colpos: 0, 27 or 55 cells
    int line = 3;   // linepos: 3, 21 or 39 lines
    QString diskName;
    std::array<QString, printLines> entries; // empty past the last entry
    std::array<QString, printLines> comments;
};

// The page's extent, in lines below the job's line: the disk name on its
// first line of text, a blank line, the entry lines, the last of them its
// last line; the page ends there.
inline constexpr int labelFirstLine = 2;
inline constexpr int labelLastLine = labelFirstLine + 2 + printLines - 1;
inline constexpr int labelPageLines = labelLastLine + 1;

// The lines of the page: line + labelPageLines (14) of them.
QStringList labelPage(const LabelJob& job);

// Where a label's text starts on the page, as a job's column and line give it.
struct LabelPlace {
    int column = 0;
    int line = 3;
    friend bool operator==(const LabelPlace&, const LabelPlace&) = default;
};

// `job` with its text at `place`.
inline LabelJob placedAt(LabelJob job, LabelPlace place)
{
    job.column = place.column;
    job.line = place.line;
    return job;
}

// One page with the text of `job` at each of `places` (the job's own column
// and line are not used): the pages labelPage() makes for the job at each
// place, laid over one another line by line. A place's page gives only the
// cells of its own label's width (from its column, labelWidth cells); a space
// never covers a character of another page, and a cell no page reaches is a
// space. So each label's cells hold exactly what its own page puts there and
// nothing of one label reaches another's; for one place the page is that
// place's labelPage(), byte for byte. No place: no lines.
QStringList mergedPage(const LabelJob& job, const QList<LabelPlace>& places);

// A field of a job that labelPage() cut at its label's right edge: what it
// left out, and where on the page that would have been.
struct FieldCut {
    enum class Field { DiskName, Entry, Comment };
    Field field = Field::DiskName;
    int index = 0;  // the entry's or the comment's, from 0; 0 for the disk name
    int line = 0;   // of the page
    int column = 0; // where the first character cut would have been, the label's edge or past it
    QString text;   // the characters cut, as they would have printed

    friend bool operator==(const FieldCut&, const FieldCut&) = default;
};

// Every field labelPage(job) cuts, in the page's order (the disk name, then
// each entry before its comment); none when each fits the label's width.
// Each line of the page followed by its cuts' text is the line uncut.
QList<FieldCut> labelPageCuts(const LabelJob& job);

// labelPage() and labelPageCuts() of one job, each field made printable
// once: what a caller that needs both (the Preview, at every keystroke) asks.
struct CutPage {
    QStringList page;
    QList<FieldCut> cuts;
};
CutPage cutLabelPage(const LabelJob& job);

// The page as sent to the printer: each line followed by a line feed, UTF-8.
QByteArray labelDocument(const QStringList& page);

// A text as it can be printed, one cell a character: first put in Unicode
// normalization form C, so that a letter and its combining accent are one
// character; then each character a text printer would act on instead of
// printing (C0 and C1 controls, DEL), each that would print as nothing or an
// empty box (format characters, U+2028 and U+2029), and each character
// outside the Basic Multilingual Plane, becomes one "?". The result is in form
// C.
QString printable(const QString& text);

// Rounds to the nearest whole number, a half going to the even neighbour.
int roundHalfToEven(double value);

} // namespace quillet
