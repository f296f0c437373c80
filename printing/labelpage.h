#pragma once

// A label is one page of plain text in the printer's default font. Its place
// on the sheet of nine labels comes only from blank lines above it and leading
// spaces on each line; the page is a pure function of the label job:
//   LabelJob (from the window's controls) -> labelPage() -> lines
//   lines -> labelDocument() -> the bytes of one print job
// Lengths count characters, never bytes.

#include <QByteArray>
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

// The lines of the page: line + 14 of them.
QStringList labelPage(const LabelJob& job);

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
