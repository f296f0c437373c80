// The position buttons count labels down each column, the sheet in reading
// order: the mapping between them, checked against the page the program
// prints for each button, laid out on the sheet.

#include "printing/labelpage.h"
#include "printing/labelpositions.h"
#include "sheet/labelorder.h"
#include "sheet/sheetlayout.h"
#include "tests/support/warnings.h"

#include <QTest>

using namespace quillet;

namespace {

LabelJob labelAt(int position)
{
    const LabelPosition& place = labelPositions.at(static_cast<std::size_t>(position));
    LabelJob job;
    job.column = place.column;
    job.line = place.line;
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
    geometry.margins = QMarginsF(18, 18, 18, 18);
    return geometry;
}

} // namespace

class LabelOrderTest : public QObject {
    Q_OBJECT
private slots:
    void init() { testing::failOnStrayWarnings(); }

    void buttonsCountDownColumnsTheSheetAcrossRows_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("label");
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
        QFETCH(int, position);
        QFETCH(int, label);
        QCOMPARE(sheetLabelOfPosition(position), label);
        QCOMPARE(positionOfSheetLabel(label), position);
    }

    // The page a button prints lands inside the sheet's label the mapping
    // names, and, for a label off the diagonal, not inside the label of the
    // same number counted the other way.
    void eachButtonsPageLandsOnItsSheetLabel()
    {
        for (int position = 0; position < labelCount; ++position) {
            const QStringList page = labelPage(labelAt(position));
            const SheetLayout mapped = layOutOnSheet(page, fittingPrinter(), sheetLabelOfPosition(position));
            QVERIFY2(mapped.fit.verdict == Fit::Fits, qPrintable(fitSentence(mapped.fit, fittingPrinter())));
            if (sheetLabelOfPosition(position) != position) {
                QCOMPARE(layOutOnSheet(page, fittingPrinter(), position).fit.verdict, Fit::DoesNotFit);
            }
        }
    }
};

QTEST_GUILESS_MAIN(LabelOrderTest)
#include "tst_labelorder.moc"
