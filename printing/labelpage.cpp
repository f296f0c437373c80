// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/labelpage.h"

#include <algorithm>
#include <cmath>

namespace quillet {

namespace {

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Characters that take no place where the text reads, so that the filter's
// empty box for them would be the only sign they are there: format characters
// (joiners, direction marks, a byte-order mark) and the line and paragraph
// separators.
bool isInvisible(QChar c)
{
    const QChar::Category category = c.category();
    return category == QChar::Other_Format || category == QChar::Separator_Line
           || category == QChar::Separator_Paragraph;
}

QString spaces(qsizetype count) { return QString(std::max<qsizetype>(count, 0), QLatin1Char(' ')); }

// No line reaches past its label's right edge, so nothing lands on the
// neighbouring label.
qsizetype labelEdge(const LabelJob& job) { return qsizetype{job.column} + labelWidth; }

QString cutAtEdge(QString line, const LabelJob& job)
{
    line.truncate(labelEdge(job));
    return line;
}

// The disk name's line, centred on the label, before it is cut at its edge.
QString nameLine(const LabelJob& job)
{
    const QString name = printable(job.diskName);
    const double centred = (labelWidth - static_cast<double>(name.size())) / 2.0 + job.column;
    return spaces(roundHalfToEven(centred)) + name;
}

// Entry line `i` before it is cut at the label's edge, and the cells its
// entry and its comment take.
struct EntryLine {
    QString text;
    qsizetype entryEnd = 0;     // one past the entry's last cell
    qsizetype commentStart = 0; // the comment's first cell: after the entry or its padding
};

EntryLine entryLine(const LabelJob& job, std::size_t i)
{
    const QString entry = printable(job.entries.at(i));
    const QString comment = printable(job.comments.at(i));
    // A long entry is followed directly by its comment. The line is put in
    // form C once more for that join alone: a comment that begins with a
    // combining mark goes onto the entry's last letter. The padding is
    // spaces, which nothing composes with.
    EntryLine line;
    line.text = printable(spaces(job.column) + entry + spaces(entryField - entry.size()) + comment);
    line.entryEnd = job.column + entry.size();
    line.commentStart = job.column + std::max<qsizetype>(entry.size(), entryField);
    return line;
}

} // namespace

int roundHalfToEven(double value)
{
    const double lower = std::floor(value);
    const double fraction = value - lower;
    double rounded = lower;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(lower, 2.0) != 0.0)) {
        rounded = lower + 1.0;
    }
    return static_cast<int>(rounded);
}

QString printable(const QString& text)
{
    // The filter gives every code point a cell, so a letter and its combining
    // accent are put together first; text already in form C is left as it is.
    // A mark with no composed form (q and an acute) keeps a cell of its own,
    // beside its letter, as the filter prints it. Normalizing comes before
    // the replacing: it can give a character outside the BMP (a compatibility
    // ideograph such as U+FA6C stands for one in plane 2) or change a text's
    // length (U+0958 is two code points in form C), and the cells are counted
    // in what is printed. A "?" never composes with what follows it, so the
    // result stays in form C.
    //
    // Printable ASCII is already all of that: in form C, no control, one
    // cell a character. Most of what is typed is, and the Preview asks this
    // of every field at every keystroke.
    const bool plain =
        std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
    if (plain) {
        return text;
    }
    const QString composed = text.normalized(QString::NormalizationForm_C);
    QString result;
    result.reserve(composed.size());
    for (qsizetype i = 0; i < composed.size(); ++i) {
        const QChar c = composed.at(i);
        if (c.isHighSurrogate() && i + 1 < composed.size() && composed.at(i + 1).isLowSurrogate()) {
            ++i; // one character outside the BMP, one cell
            result += QLatin1Char('?');
        } else if (c.isSurrogate() || isControl(c.unicode()) || isInvisible(c)) {
            result += QLatin1Char('?');
        } else {
            result += c;
        }
    }
    return result;
}

QStringList labelPage(const LabelJob& job) { return cutLabelPage(job).page; }

QStringList mergedPage(const LabelJob& job, const QList<LabelPlace>& places)
{
    QStringList merged;
    for (const LabelPlace& place : places) {
        LabelJob at = job;
        at.column = place.column;
        at.line = place.line;
        const QStringList page = labelPage(at);
        while (merged.size() < page.size()) {
            merged += QString();
        }
        const qsizetype first = place.column;
        const qsizetype end = labelEdge(at);
        for (qsizetype n = 0; n < page.size(); ++n) {
            const QString& line = page.at(n);
            QString& into = merged[n];
            if (into.size() < line.size()) {
                into += spaces(line.size() - into.size());
            }
            for (qsizetype c = 0; c < line.size(); ++c) {
                // Only what lies in this label's width; what a page has
                // outside it (the blank lines' space, the indent, a name
                // wider than the label) stays a space.
                const bool ownCell = c >= first && c < end;
                if (ownCell && line.at(c) != QLatin1Char(' ')) {
                    into[c] = line.at(c);
                }
            }
        }
    }
    return merged;
}

QList<FieldCut> labelPageCuts(const LabelJob& job) { return cutLabelPage(job).cuts; }

CutPage cutLabelPage(const LabelJob& job)
{
    CutPage result;
    QStringList& page = result.page;
    QList<FieldCut>& cuts = result.cuts;
    const qsizetype edge = labelEdge(job);
    // The cells [from, to) of `text` past the edge, when there are any.
    const auto cut = [&cuts, edge](FieldCut::Field field, int index, int line, const QString& text, qsizetype from,
                                   qsizetype to) {
        from = std::max(from, edge);
        if (to > from) {
            cuts += FieldCut{field, index, line, static_cast<int>(from), text.mid(from, to - from)};
        }
    };
    page.reserve(job.line + labelPageLines);
    const int nameAt = job.line + labelFirstLine;
    for (int i = 0; i < nameAt; ++i) {
        page += QStringLiteral(" ");
    }
    const QString name = nameLine(job);
    cut(FieldCut::Field::DiskName, 0, nameAt, name, 0, name.size());
    page += cutAtEdge(name, job);
    page += QString();
    for (int i = 0; i < printLines; ++i) {
        const EntryLine line = entryLine(job, static_cast<std::size_t>(i));
        const int at = nameAt + 2 + i;
        cut(FieldCut::Field::Entry, i, at, line.text, 0, std::min(line.entryEnd, line.text.size()));
        cut(FieldCut::Field::Comment, i, at, line.text, line.commentStart, line.text.size());
        page += cutAtEdge(line.text, job);
    }
    return result;
}

QByteArray labelDocument(const QStringList& page)
{
    QByteArray document;
    for (const QString& line : page) {
        document += line.toUtf8();
        document += '\n';
    }
    return document;
}

} // namespace quillet
