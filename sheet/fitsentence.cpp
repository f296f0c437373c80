// SPDX-License-Identifier: GPL-3.0-or-later
// The words of the Fit line (fitSentence(), declared in sheetlayout.h) for
// the fit sheetlayout.cpp works out.

#include "sheet/sheetlayout.h"
#include "sheet/wording.h"
#include "text/text.h"

#include <algorithm>

namespace quillet {

namespace {

// The "Cannot tell" of the Fit line: the state, and for a raw queue what it
// means for where the text lands.
QString cannotTell(const SheetFit& fit, const PrinterGeometry& geometry)
{
    // A fit that gives no reason is worded as NoPaper, so the line still says something.
    const Unknown why = fit.unknown.value_or(Unknown::NoPaper);
    PrinterGeometry told = geometry;
    // The fit can hold an out-of-range finding that the geometry does not. unknownClause() takes
    // its details from a geometry, so a copy is given both the reason and the finding, and the
    // caller's geometry stays as it was.
    if (fit.outOfRange) {
        told.unknown = why;
        told.outOfRange = fit.outOfRange;
    }
    QString clause = unknownClause(why, told, SentencePlace::Within);
    if (why == Unknown::RawQueue) {
        clause += QStringLiteral(": the printer itself decides where the text lands");
    }
    return clause + QLatin1Char('.');
}

// One way of leaving, as a clause of the Fit line. The label is "the label"
// until a clause has named it, then "it".
QString spillClause(const Spill& spill, bool labelNamed)
{
    // The caller passes labelNamed so that the clauses read as one sentence: "the last line ends
    // ... below the label" can be followed by "a line ends ... past its right edge".
    const QString by = inchesAndMillimetres(spill.by);
    const QString label = labelNamed ? QStringLiteral("it") : QStringLiteral("the label");
    const QString labels = labelNamed ? QStringLiteral("its") : QStringLiteral("the label's");
    switch (spill.overflow) {
    // None, like OffPaper::No further down, leaves the switch and gives an empty clause.
    // whereItLands() does not filter those out, so its list should hold real spills only.
    case Overflow::None: break;
    case Overflow::Below: return QStringLiteral("the last line ends %1 below %2").arg(by, label);
    case Overflow::Above: return QStringLiteral("the first line starts %1 above %2").arg(by, label);
    case Overflow::PastRightEdge: return QStringLiteral("a line ends %1 past %2 right edge").arg(by, labels);
    case Overflow::PastLeftEdge: return QStringLiteral("a line starts %1 left of %2").arg(by, label);
    case Overflow::PastPrintableArea:
        return QStringLiteral("the text reaches %1 past the printer's printable area, where the printer does not "
                              "print")
            .arg(by);
    case Overflow::OffThePaper:
        switch (spill.offPaper) {
        case OffPaper::No: break;
        case OffPaper::Wrapped:
            return QStringLiteral("a line runs %1 past the printer's right margin, so its end wraps onto the next line")
                .arg(by);
        case OffPaper::Cut:
            return QStringLiteral("a line runs %1 past the printer's right margin, so its end is cut off").arg(by);
        case OffPaper::NextPage:
            return QStringLiteral("the last line ends %1 below the printer's bottom margin, so it prints on a second "
                                  "page")
                .arg(by);
        case OffPaper::BeyondEdge: return QStringLiteral("the text reaches %1 beyond the edge of the paper").arg(by);
        }
        break;
    }
    return {};
}

// Every way the page leaves its label, then what moves it back: page-top
// for the ways up and down, page-left for the ways across. Nothing moves the
// printer's printable area.
QString whereItLands(const QList<Spill>& spills)
{
    QStringList clauses;
    bool labelNamed = false;
    bool across = false;
    bool upOrDown = false;
    for (const Spill& spill : spills) {
        clauses += spillClause(spill, labelNamed);
        // Clauses about the paper or the printable area do not mention the label. Counting them as
        // having named it would leave a later "it" pointing at nothing.
        const bool onLabel = spill.overflow != Overflow::OffThePaper && spill.overflow != Overflow::PastPrintableArea;
        labelNamed = labelNamed || onLabel;
        // BeyondEdge does not say which edge was crossed, so it counts as both across and up or
        // down, and the advice names both settings. offPaper is read here whatever the overflow
        // is, so a spill of another kind has to carry OffPaper::No.
        const bool beyond = spill.offPaper == OffPaper::BeyondEdge;
        across = across || beyond || spill.overflow == Overflow::PastRightEdge
                 || spill.overflow == Overflow::PastLeftEdge || spill.offPaper == OffPaper::Wrapped
                 || spill.offPaper == OffPaper::Cut;
        upOrDown = upOrDown || beyond || spill.overflow == Overflow::Below || spill.overflow == Overflow::Above
                   || spill.offPaper == OffPaper::NextPage;
    }
    QString sentence = listed(clauses, QStringLiteral(", and ")) + QLatin1Char('.');
    // When PastPrintableArea is the only spill, neither flag is set and no advice follows. A line
    // past the right edge together with one below the label gives "page-left and page-top"; a text
    // that only runs onto the next page gives "page-top".
    if (across || upOrDown) {
        sentence += QStringLiteral(" Line the printer up, or set %1.")
                        .arg(across && upOrDown ? QStringLiteral("page-left and page-top")
                                                : (across ? QStringLiteral("page-left") : QStringLiteral("page-top")));
    }
    return sentence;
}

// What labelPage cut, fields of one kind that lost as many characters
// together: "3 characters of comment 2 are cut at the label's edge.", "4
// characters each of comments 1 to 10 and 2 of entry 4 are cut ...".
QString cutSentence(const QList<FieldCut>& cuts)
{
    // One group becomes one part of the sentence. Field and length together are its key, and
    // numbers keeps the order in which the cuts came.
    struct Group {
        FieldCut::Field field;
        qsizetype characters;
        QList<int> numbers; // from 1
    };
    QList<Group> groups;
    for (const FieldCut& cut : cuts) {
        // If comments at index 0 and 1 and the entry at index 3 each lost 4 characters, the
        // comments share a group with numbers 1 and 2, while the entry gets a group of its own
        // with number 4.
        const auto same = std::find_if(groups.begin(), groups.end(), [&cut](const Group& group) {
            return group.field == cut.field && group.characters == cut.text.size();
        });
        if (same != groups.end()) {
            same->numbers += cut.index + 1;
        } else {
            groups += Group{cut.field, cut.text.size(), {cut.index + 1}};
        }
    }
    QStringList parts;
    for (const Group& group : groups) {
        // Runs of three or more numbers as "1 to 10".
        QStringList numbers;
        // i is the start of a run and end is one past its last number, so 1, 2, 3, 5, 6 gives "1
        // to 3", "5", "6". A run needs neighbours in the list that rise by one, so cuts in another
        // order are named singly. end starts at i + 1, so each round moves on.
        for (qsizetype i = 0; i < group.numbers.size();) {
            qsizetype end = i + 1;
            while (end < group.numbers.size() && group.numbers.at(end) == group.numbers.at(end - 1) + 1) {
                ++end;
            }
            if (end - i >= 3) {
                numbers += QStringLiteral("%1 to %2").arg(group.numbers.at(i)).arg(group.numbers.at(end - 1));
            } else {
                for (qsizetype k = i; k < end; ++k) {
                    numbers += QString::number(group.numbers.at(k));
                }
            }
            i = end;
        }
        // This counts the fields themselves, not the strings in numbers: "1 to 10" is a single
        // string but stands for ten comments and needs the plural and "each of".
        const bool several = group.numbers.size() > 1;
        const QString field =
            group.field == FieldCut::Field::DiskName ? QStringLiteral("the disk name")
            : group.field == FieldCut::Field::Entry
                ? (several ? QStringLiteral("entries ") : QStringLiteral("entry ")) + listed(numbers)
                : (several ? QStringLiteral("comments ") : QStringLiteral("comment ")) + listed(numbers);
        // Only the first part spells out the unit. Four characters from comments 1 and 2, then two
        // from entry 4, give "4 characters each of comments ..." followed by "2 of entry 4".
        const QString count = parts.isEmpty() ? QStringLiteral("%1 character%2")
                                                    .arg(group.characters)
                                                    .arg(group.characters == 1 ? QString() : QStringLiteral("s"))
                                              : QString::number(group.characters);
        parts += count + (several ? QStringLiteral(" each of ") : QStringLiteral(" of ")) + field;
    }
    // The singular needs one group, one character and one field. "1 character of entry 2" takes
    // "is", while one character each of two comments takes "are".
    const bool one = groups.size() == 1 && groups.first().characters == 1 && groups.first().numbers.size() == 1;
    return listed(parts) + (one ? QStringLiteral(" is") : QStringLiteral(" are"))
           + QStringLiteral(" cut at the label's edge.");
}

} // namespace

// The verdict comes first, then the cuts, then the note on paper. The last two do not depend on
// the verdict, so a page that fits can still report cut text, and one that cannot be told can
// still name the paper.
QString fitSentence(const SheetFit& fit, const PrinterGeometry& geometry, const SheetGeometry& sheet,
                    const QList<FieldCut>& cuts)
{
    QString sentence = fit.verdict == Fit::CannotTell ? QStringLiteral("Cannot tell: ") + cannotTell(fit, geometry)
                       : fit.verdict == Fit::Fits     ? QStringLiteral("Fits: every line lands inside the label.")
                                                      : QStringLiteral("Does not fit: ") + whereItLands(fit.spills);
    if (!cuts.isEmpty()) {
        sentence += QLatin1Char(' ') + cutSentence(cuts);
    }
    if (fit.otherPaper) {
        // The printer's own name for its paper is preferred; when that is empty, paperName() words
        // it from the paper in the geometry.
        sentence += QStringLiteral(" The printer's paper is %1, not %2: this assumes the sheet is fed against its top "
                                   "left corner.")
                        .arg((geometry.paperName.isEmpty() ? paperName(geometry.paper) : geometry.paperName),
                             QString::fromLatin1(sheet.paperName));
    }
    return sentence;
}

} // namespace quillet
