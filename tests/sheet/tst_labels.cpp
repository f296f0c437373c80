// SPDX-License-Identifier: GPL-3.0-or-later
// The nine labels, counted one way: each label's place on the page, names and
// position button against the tests' own table, and the page a button prints
// laid out on the sheet's label of the same Label.

#include "printing/labelpage.h"
#include "sheet/labels.h"
#include "sheet/sheetlayout.h"
#include "tests/support/sheetpositions.h"
#include "tests/support/warnings.h"

#include <QTest>

using namespace quillet;
using namespace quillet::testing;

namespace {

// Fills each of the printLines entries and comments, so that a page laid over the wrong label has
// characters that fall outside it. The label's own page column and line set where the text starts.
LabelJob fullJob(Label label)
{
    LabelJob job;
    job.column = label.pageColumn();
    job.line = label.pageLine();
    job.diskName = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
    for (std::size_t i = 0; i < printLines; ++i) {
        job.entries.at(i) = QStringLiteral("ENTRY%1").arg(i);
        job.comments.at(i) = QStringLiteral("remark about file %1").arg(i);
    }
    return job;
}

// A printer whose margins put every label of the sheet in place.
PrinterGeometry fittingPrinter()
{
    PrinterGeometry geometry;
    geometry.printer = QStringLiteral("Labels-PDF");
    // QMarginsF takes left, top, right, bottom, in points here. The remaining fields keep the
    // geometry's defaults.
    geometry.margins = QMarginsF(18, 18, 18, 18);
    return geometry;
}

} // namespace

class LabelsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { failOnStrayWarnings(); }

    void eachButtonsLabelIsTheSheets()
    {
        // The sizes are compared first, because the loop looks up an expected position for each
        // button number below Label::count.
        QCOMPARE(Label::all().size(), expectedPositions.size());
        for (int button = 0; button < Label::count; ++button) {
            const ExpectedPosition& expected = expectedPosition(button);
            const std::optional<Label> label = Label::ofButton(button);
            // QVERIFY leaves the test on failure, so the dereferences below never reach an empty
            // optional.
            QVERIFY(label);
            QCOMPARE(label->button(), button);
            QCOMPARE(label->pageColumn(), expected.column);
            QCOMPARE(label->pageLine(), expected.line);
            QCOMPARE(label->questionName(), QString::fromLatin1(expected.question));
            QCOMPARE(label->spokenName(), QString::fromLatin1(expected.spoken));
            // Both ways back are compared as optionals, so a lookup that finds nothing fails the
            // comparison instead of being dereferenced.
            QCOMPARE(Label::atPage(expected.column, expected.line), label);
            QCOMPARE(Label::fromIndex(label->index()), label);
        }
        // One step outside either end of 0 to 8 must give an empty optional, for buttons and for
        // sheet indexes alike.
        QVERIFY(!Label::ofButton(-1) && !Label::ofButton(Label::count));
        QVERIFY(!Label::fromIndex(-1) && !Label::fromIndex(Label::count));
    }

    // A button is three times its column plus its row, an index three times its row plus its
    // column. Button 5 is column 1, row 2, so its index is 2 * 3 + 1 = 7.
    void buttonsCountDownColumnsTheSheetAcrossRows_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("index");
        QTest::newRow("top left is first in both") << 0 << 0;
        QTest::newRow("second button is middle left, the sheet's fourth") << 1 << 3;
        QTest::newRow("third button is bottom left, the sheet's seventh") << 2 << 6;
        QTest::newRow("fourth button is top centre, the sheet's second") << 3 << 1;
        QTest::newRow("the middle is fifth in both") << 4 << 4;
        QTest::newRow("sixth button is bottom centre, the sheet's eighth") << 5 << 7;
        QTest::newRow("seventh button is top right, the sheet's third") << 6 << 2;
        QTest::newRow("eighth button is middle right, the sheet's sixth") << 7 << 5;
        QTest::newRow("bottom right is last in both") << 8 << 8;
    }
    void buttonsCountDownColumnsTheSheetAcrossRows()
    {
        QFETCH(int, button);
        QFETCH(int, index);
        // The optionals are dereferenced unchecked, which holds as long as the rows above stay
        // within 0 to 8.
        QCOMPARE(Label::ofButton(button)->index(), index);
        QCOMPARE(Label::fromIndex(index)->button(), button);
        // Index 7 gives row 7 / 3 = 2 and column 7 % 3 = 1, the bottom centre label.
        QCOMPARE(Label::fromIndex(index)->row(), index / 3);
        QCOMPARE(Label::fromIndex(index)->column(), index % 3);
    }

    void pageOffsetsNameTheirLabel_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("name");
        QTest::newRow("top left") << 0 << 3 << QStringLiteral("TOP LEFT");
        QTest::newRow("middle centre") << 27 << 21 << QStringLiteral("MIDDLE CENTER");
        QTest::newRow("bottom centre") << 27 << 39 << QStringLiteral("BOTTOM CENTER");
        QTest::newRow("bottom right") << 55 << 39 << QStringLiteral("BOTTOM RIGHT");
        QTest::newRow("a column between labels names none") << 54 << 3 << QString();
        QTest::newRow("a line between labels names none") << 0 << 4 << QString();
    }
    void pageOffsetsNameTheirLabel()
    {
        QFETCH(int, column);
        QFETCH(int, line);
        QFETCH(QString, name);
        const std::optional<Label> label = Label::atPage(column, line);
        // An empty name in the data stands for offsets at which no label may be found.
        QCOMPARE(label.has_value(), !name.isEmpty());
        if (label) {
            QCOMPARE(label->questionName(), name);
        }
    }

    // The page a button prints lands inside the sheet's label the button
    // names, and, for a label off the diagonal, not inside the label of the
    // same number counted the other way.
    void eachButtonsPageLandsOnItsSheetLabel()
    {
        // Button 1 prints the middle left label, index 3. Its page must fit there and must not fit
        // index 1, the top centre label.
        for (int button = 0; button < Label::count; ++button) {
            const Label label = *Label::ofButton(button);
            const QStringList page = labelPage(fullJob(label));
            const SheetLayout mapped = layOutOnSheet(page, fittingPrinter(), label);
            QVERIFY2(mapped.fit.verdict == Fit::Fits, qPrintable(fitSentence(mapped.fit, fittingPrinter())));
            // Buttons 0, 4 and 8 have the same number in both counts, so there is no other label
            // to try them on.
            if (label.index() != button) {
                QCOMPARE(layOutOnSheet(page, fittingPrinter(), *Label::fromIndex(button)).fit.verdict, Fit::DoesNotFit);
            }
        }
    }
};

// Runs the tests without a GUI application, so they need no display. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(LabelsTest)
#include "tst_labels.moc"
