// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet model against the standard text filter itself: each of the nine
// labels' pages printed through a private print server's PDF queue, with a
// top margin that fits the sheet and the printer's own that does not, and
// with margins where the cells leave their label but the ink does not, and
// where the ink leaves it too. Every glyph box pdftotext finds must be where
// the model puts it, within half a point, and the rendered ink must fit, or
// not, as the model says, and leave the label by as much, within 0.1 mm; a
// page long enough for the filter's second page must have one exactly where
// the model says a line goes there.

#include "printing/labelpage.h"
#include "sheet/printergeometry.h"
#include "sheet/sheetlayout.h"
#include "tests/cups/privatecups.h"
#include "tests/support/fulllabel.h"
#include "tests/support/renderedink.h"
#include "tests/support/warnings.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>

using namespace quillet;
using namespace quillet::testing;

using Options = QMap<QString, QString>;

namespace {

const QString queue = QStringLiteral("sheet-pdf");

// The test queue's Letter page and imageable area ("18 36 594 756").
const MediaGeometry letter{{612, 792}, {18, 36, 18, 36}};

// The boxes pdftotext reports for the words of the first page, top to
// bottom, and the number of pages.
QList<QRectF> pdfWords(const QString& pdf, int& pages)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    tool.waitForFinished(30000);
    const QString boxes = QString::fromUtf8(tool.readAllStandardOutput());
    pages = static_cast<int>(boxes.count(QStringLiteral("<page ")));
    const QString firstPage = boxes.section(QStringLiteral("</page>"), 0, 0);
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)")re"));
    QList<QRectF> words;
    for (const QRegularExpressionMatch& box : word.globalMatch(firstPage)) {
        words += QRectF(QPointF(box.captured(1).toDouble(), box.captured(2).toDouble()),
                        QPointF(box.captured(3).toDouble(), box.captured(4).toDouble()));
    }
    return words;
}

// The words the model's glyphs make on `page` for a reader of the filter's
// PDF: the filter skips a line's leading spaces and draws the rest, later
// spaces as blank glyphs, so each printed line is one word from its first
// character that is not a space to its end.
QList<QRectF> modelWords(const SheetLayout& layout, int page = 0)
{
    QList<QRectF> words;
    bool open = false;
    double top = -1e9;
    for (const PlacedCharacter& c : layout.characters) {
        if (c.page != page || c.offPaper == OffPaper::Cut) {
            continue;
        }
        if (c.cell.top() != top) {
            top = c.cell.top();
            open = false;
        }
        if (open) {
            words.last() = words.last().united(c.glyph);
        } else if (c.character != QLatin1Char(' ')) {
            words += c.glyph;
            open = true;
        }
    }
    return words;
}

bool near(const QRectF& a, const QRectF& b)
{
    constexpr double half = 0.5;
    return std::abs(a.left() - b.left()) <= half && std::abs(a.top() - b.top()) <= half
           && std::abs(a.right() - b.right()) <= half && std::abs(a.bottom() - b.bottom()) <= half;
}

QString describe(const QRectF& r)
{
    return QStringLiteral("(%1, %2)-(%3, %4)").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
}

// How far `ink` reaches past each side of `label`, 0 for a side it keeps
// within.
QMap<Overflow, double> pastEachSide(const QRectF& ink, const QRectF& label)
{
    return {{Overflow::Below, std::max(0.0, ink.bottom() - label.bottom())},
            {Overflow::PastRightEdge, std::max(0.0, ink.right() - label.right())},
            {Overflow::Above, std::max(0.0, label.top() - ink.top())},
            {Overflow::PastLeftEdge, std::max(0.0, label.left() - ink.left())}};
}

} // namespace

Q_DECLARE_METATYPE(Fit)
Q_DECLARE_METATYPE(Overflow)
Q_DECLARE_METATYPE(Options)

class SheetFilterTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void modelPutsEveryGlyphWhereTheFilterDoes_data();
    void modelPutsEveryGlyphWhereTheFilterDoes();
    void inkTableHoldsWhatTheFilterInks_data();
    void inkTableHoldsWhatTheFilterInks();
    void wrappedLineLandsWhereTheFilterPutsIt();
    void secondPageWhereTheModelSaysALineGoes_data();
    void secondPageWhereTheModelSaysALineGoes();

private:
    bool setOptions(const Options& options);
    int print(const QStringList& page, const QString& title);
    void printAndCompare(const QStringList& page, const SheetLayout& layout, QList<QRectF>& real, QString& pdf);

    PrivateCups cups;
};

void SheetFilterTest::initTestCase()
{
    QUILLET_START_PRIVATE_CUPS(cups, .pdfQueues = {queue}, .defaultQueue = queue, .needs = Need::PdfReader);
}

// Each test starts from the queue's own margins and pitch.
void SheetFilterTest::init()
{
    failOnStrayWarnings();
    QStringList arguments{QStringLiteral("-p"), queue};
    for (const char* option : {"page-left", "page-top", "page-right", "page-bottom", "cpi", "lpi"}) {
        arguments << QStringLiteral("-r") << QString::fromLatin1(option);
    }
    QVERIFY2(cups.command(QStringLiteral("lpoptions"), arguments), qPrintable(cups.error()));
}

// Sets the user's options for the queue, over its own; none: nothing to set.
bool SheetFilterTest::setOptions(const Options& options)
{
    if (options.isEmpty()) {
        return true;
    }
    QStringList arguments{QStringLiteral("-p"), queue};
    for (auto option = options.cbegin(); option != options.cend(); ++option) {
        arguments << QStringLiteral("-o") << option.key() + QLatin1Char('=') + option.value();
    }
    return cups.command(QStringLiteral("lpoptions"), arguments);
}

// Prints the page as a label is printed (its lines, each ended by a line
// feed) with the user's options; the job's id, 0 when there is none.
int SheetFilterTest::print(const QStringList& page, const QString& title)
{
    if (!cups.command(QStringLiteral("lp"), {QStringLiteral("-d"), queue, QStringLiteral("-t"), title},
                      labelDocument(page))) {
        return 0;
    }
    const QList<QueuedJob> jobs = cups.allJobs();
    const auto job = std::find_if(jobs.cbegin(), jobs.cend(), [&](const QueuedJob& j) { return j.title == title; });
    return job == jobs.cend() ? 0 : job->id;
}

// Prints the page with the user's options as they stand and compares every
// word pdftotext finds with the model's; `pdf` is the page printed.
void SheetFilterTest::printAndCompare(const QStringList& page, const SheetLayout& layout, QList<QRectF>& real,
                                      QString& pdf)
{
    const int job = print(page, QString::fromUtf8(QTest::currentTestFunction()) + QLatin1Char(' ')
                                    + QString::fromUtf8(QTest::currentDataTag()));
    QVERIFY2(job > 0, qPrintable(cups.error()));
    pdf = cups.jobFile(job, QStringLiteral("pdf"));
    QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(pdf), qPrintable(pdf), jobWait);

    int pages = 0;
    real = pdfWords(pdf, pages);
    const QList<QRectF> model = modelWords(layout);
    QCOMPARE(pages, 1);
    QCOMPARE(real.size(), model.size());
    for (qsizetype i = 0; i < real.size(); ++i) {
        QVERIFY2(near(real.at(i), model.at(i)), qPrintable(QStringLiteral("word %1: the PDF has %2, the model %3")
                                                               .arg(i)
                                                               .arg(describe(real.at(i)), describe(model.at(i)))));
    }
}

void SheetFilterTest::modelPutsEveryGlyphWhereTheFilterDoes_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("line");
    QTest::addColumn<Options>("options"); // the user's; none: the queue's own margins, 18 pt left, 36 on top
    QTest::addColumn<Fit>("verdict");

    const char* names[] = {"top left",     "top centre",  "top right",     "middle left", "middle centre",
                           "middle right", "bottom left", "bottom centre", "bottom right"};
    constexpr int columns[] = {0, 27, 55};
    constexpr int lines[] = {3, 21, 39};
    const auto margins = [](int left, int top) {
        return Options{{QStringLiteral("page-left"), QString::number(left)},
                       {QStringLiteral("page-top"), QString::number(top)}};
    };
    for (int index = 0; index < Label::count; ++index) {
        const auto at = static_cast<std::size_t>(index);
        const auto row = [&](const char* margin, const Options& options, Fit verdict) {
            QTest::addRow("%s, %s", names[at], margin)
                << index << columns[at % 3] << lines[at / 3] << options << verdict;
        };
        row("page-top 18: fits", margins(18, 18), Fit::Fits);
        row("the printer's own top margin 36: the last line's ink 4.3 pt below", {}, Fit::DoesNotFit);
        // The centre label's first cells 0.6 pt left of it, an "E" inking
        // from 1.0 pt into its cell; every last line's cells 1 pt below its
        // label, its ink ending 1.7 pt above their bottom.
        row("page-left 12, page-top 31: cells past the label, the ink inside: fits", margins(12, 31), Fit::Fits);
        // The centre label's ink 1.6 pt left of it, every last line's 0.3 pt
        // below its label.
        row("page-left 10, page-top 32: the ink past the label", margins(10, 32), Fit::DoesNotFit);
    }
}

void SheetFilterTest::modelPutsEveryGlyphWhereTheFilterDoes()
{
    QFETCH(int, index);
    QFETCH(int, column);
    QFETCH(int, line);
    QFETCH(Options, options);
    QFETCH(Fit, verdict);
    QVERIFY2(setOptions(options), qPrintable(cups.error()));
    PrinterGeometry geometry = geometryFromOptions(queue, letter, options);
    // A PDF holds whatever the filter sets, past the queue's imageable area too.
    geometry.printable = {};
    const QStringList page = labelPage(fullLabel(column, line));
    const SheetLayout layout = layOutOnSheet(page, geometry, *Label::fromIndex(index));
    QCOMPARE(layout.fit.verdict, verdict);

    QList<QRectF> words;
    QString pdf;
    printAndCompare(page, layout, words, pdf);
    if (QTest::currentTestFailed()) {
        return;
    }

    // The rendered ink fits as the model's does, and leaves the label by as
    // much on each side: the page holds this label's text alone, so all of
    // its ink near the label is the label's.
    const QRectF around = layout.label.adjusted(-24, -24, 24, 24).intersected(layout.paper);
    const RenderedInk ink = renderedInk(pdf, around);
    QVERIFY2(ink.rendered, qPrintable(ink.error));
    QVERIFY(ink.box.has_value());
    const QMap<Overflow, double> real = pastEachSide(*ink.box, layout.label);
    QMap<Overflow, double> model = pastEachSide(layout.label, layout.label);
    for (const Spill& spill : layout.fit.spills) {
        QVERIFY2(model.contains(spill.overflow), qPrintable(fitSentence(layout.fit, geometry)));
        model[spill.overflow] = spill.by;
    }
    constexpr double tenthOfAMillimetre = 72.0 / 254.0;
    for (auto side = real.cbegin(); side != real.cend(); ++side) {
        QVERIFY2(std::abs(side.value() - model.value(side.key())) <= tenthOfAMillimetre,
                 qPrintable(QStringLiteral("side %1: the ink %2 pt past the label, the model %3 (ink %4)")
                                .arg(static_cast<int>(side.key()))
                                .arg(side.value())
                                .arg(model.value(side.key()))
                                .arg(describe(*ink.box))));
    }
    const bool inkInside = std::all_of(real.cbegin(), real.cend(), [](double by) { return by == 0.0; });
    QCOMPARE(inkInside, verdict == Fit::Fits);
}

// Characters of every kind the ink table keeps (capitals, descenders,
// accents above capitals, Greek and Cyrillic, punctuation that reaches past
// its cell, arrows, box drawing), each alone in a room of four cells by
// three lines: the ink rendered around each lies within the box the layout
// gives it, and reaches each of its sides within 0.1 mm, at the label's
// pitch and at one that stretches each glyph otherwise.
void SheetFilterTest::inkTableHoldsWhatTheFilterInks_data()
{
    QTest::addColumn<double>("cpi");
    QTest::addColumn<double>("lpi");
    QTest::newRow("10 cpi, 6 lpi") << 10.0 << 6.0;
    QTest::newRow("15 cpi, 8 lpi") << 15.0 << 8.0;
}

void SheetFilterTest::inkTableHoldsWhatTheFilterInks()
{
    QFETCH(double, cpi);
    QFETCH(double, lpi);
    const Options options{
        {QStringLiteral("page-left"), QStringLiteral("18")},  {QStringLiteral("page-top"), QStringLiteral("18")},
        {QStringLiteral("page-right"), QStringLiteral("18")}, {QStringLiteral("page-bottom"), QStringLiteral("36")},
        {QStringLiteral("cpi"), QString::number(cpi)},        {QStringLiteral("lpi"), QString::number(lpi)}};
    QVERIFY2(setOptions(options), qPrintable(cups.error()));
    const QString characters = QStringLiteral("AEgjpqyÅÉÇØßæœŁЖЯжяΩλ€—’“”…_|()[]{}@#%&*~^$§¶©®±µ÷×√∞≈≠≤≥←→↑↓─│┼▲●");
    constexpr int perLine = 12;
    QStringList page;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        if (i % perLine == 0) {
            page << QString() << QString() << QString(); // a blank line above and below each line of them
        }
        page[page.size() - 2] += QStringLiteral("  ") + characters.at(i) + QLatin1Char(' ');
    }
    const PrinterGeometry geometry = geometryFromOptions(queue, letter, options);
    const SheetLayout layout = layOutOnSheet(page, geometry, Label());
    const int job = print(page, QStringLiteral("ink table ") + QString::fromUtf8(QTest::currentDataTag()));
    QVERIFY2(job > 0, qPrintable(cups.error()));
    const QString pdf = cups.jobFile(job, QStringLiteral("pdf"));
    QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(pdf), qPrintable(pdf), jobWait);

    constexpr double tenthOfAMillimetre = 72.0 / 254.0;
    constexpr double pixel = 1.0 / inkPixelsPerPoint; // a pixel counted whole
    int judged = 0;
    for (const PlacedCharacter& placed : layout.characters) {
        if (!printsSomething(placed)) {
            continue;
        }
        ++judged;
        const QRectF& cell = placed.cell;
        const RenderedInk ink =
            renderedInk(pdf, cell.adjusted(-1.5 * cell.width(), -cell.height(), 1.5 * cell.width(), cell.height()));
        QVERIFY2(ink.rendered && ink.box, qPrintable(ink.error));
        const QRectF& real = *ink.box;
        const QRectF& model = placed.ink;
        const QString what =
            QStringLiteral("%1: the ink %2, the model %3").arg(placed.character, describe(real), describe(model));
        QVERIFY2(real.left() >= model.left() - pixel && real.top() >= model.top() - pixel
                     && real.right() <= model.right() + pixel && real.bottom() <= model.bottom() + pixel,
                 qPrintable(what));
        QVERIFY2(real.left() - model.left() <= tenthOfAMillimetre && real.top() - model.top() <= tenthOfAMillimetre
                     && model.right() - real.right() <= tenthOfAMillimetre
                     && model.bottom() - real.bottom() <= tenthOfAMillimetre,
                 qPrintable(what));
    }
    QCOMPARE(judged, characters.size());
}

// One point more on the left leaves 79 cells a line: the last cell of each of
// the right label's long lines wraps to the paper's left margin, and every
// later line moves down one.
void SheetFilterTest::wrappedLineLandsWhereTheFilterPutsIt()
{
    QVERIFY2(cups.command(QStringLiteral("lpoptions"),
                          {QStringLiteral("-p"), queue, QStringLiteral("-o"), QStringLiteral("page-top=18"),
                           QStringLiteral("-o"), QStringLiteral("page-left=19")}),
             qPrintable(cups.error()));
    const PrinterGeometry geometry = geometryFromOptions(
        queue, letter,
        {{QStringLiteral("page-top"), QStringLiteral("18")}, {QStringLiteral("page-left"), QStringLiteral("19")}});
    const QStringList page = labelPage(fullLabel(55, 3));
    const SheetLayout layout = layOutOnSheet(page, geometry, *Label::fromIndex(2));
    QCOMPARE(layout.fit.overflow, Overflow::OffThePaper);
    QCOMPARE(layout.fit.offPaper, OffPaper::Wrapped);

    QList<QRectF> real;
    QString pdf;
    printAndCompare(page, layout, real, pdf);
    QCOMPARE(real.size(), 1 + 2 * printLines); // the name, and each entry line with its wrapped end
}

// The bottom left label's 14 lines from page-top 18 need 53 lines of the
// page; a bottom margin one point larger leaves 52, and the last line goes to
// the filter's second page.
void SheetFilterTest::secondPageWhereTheModelSaysALineGoes_data()
{
    QTest::addColumn<int>("pageBottom");
    QTest::addColumn<QString>("lpi");
    QTest::addColumn<int>("pages");
    QTest::newRow("6 lpi, page-bottom 138: 53 lines, one page") << 138 << QStringLiteral("6") << 1;
    QTest::newRow("6 lpi, page-bottom 139: 52 lines, the last on a second page") << 139 << QStringLiteral("6") << 2;
    QTest::newRow("6 lpi, page-bottom 160: two lines on a second page") << 160 << QStringLiteral("6") << 2;
    QTest::newRow("6.5 lpi, page-bottom 186: 53.08 lines, one page") << 186 << QStringLiteral("6.5") << 1;
    QTest::newRow("6.5 lpi, page-bottom 187: 52.99 lines, a second page") << 187 << QStringLiteral("6.5") << 2;
}

void SheetFilterTest::secondPageWhereTheModelSaysALineGoes()
{
    QFETCH(int, pageBottom);
    QFETCH(QString, lpi);
    QFETCH(int, pages);
    const Options options{{QStringLiteral("page-left"), QStringLiteral("18")},
                          {QStringLiteral("page-top"), QStringLiteral("18")},
                          {QStringLiteral("page-bottom"), QString::number(pageBottom)},
                          {QStringLiteral("lpi"), lpi}};
    QVERIFY2(setOptions(options), qPrintable(cups.error()));
    const PrinterGeometry geometry = geometryFromOptions(queue, letter, options);
    const QStringList page = labelPage(fullLabel(0, 39));
    const SheetLayout layout = layOutOnSheet(page, geometry, *Label::fromIndex(6));
    int modelPages = 0;
    for (const PlacedCharacter& c : layout.characters) {
        modelPages = std::max(modelPages, c.page + 1);
    }
    QCOMPARE(modelPages, pages);
    QCOMPARE(layout.fit.offPaper == OffPaper::NextPage, pages > 1);

    const int job = print(page, QStringLiteral("second page ") + QString::fromUtf8(QTest::currentDataTag()));
    QVERIFY2(job > 0, qPrintable(cups.error()));
    const QString pdf = cups.jobFile(job, QStringLiteral("pdf"));
    QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(pdf), qPrintable(pdf), jobWait);
    const PrintedPdf printed = printedWords(pdf);
    QVERIFY2(printed.read, qPrintable(printed.error));
    QCOMPARE(printed.pages, modelPages);
    // Each page holds the words the model puts on it, where it puts them.
    for (int onPage = 0; onPage < printed.pages; ++onPage) {
        QList<QRectF> real;
        for (const PrintedWord& word : printed.words) {
            if (word.page == onPage) {
                real += word.box;
            }
        }
        const QList<QRectF> model = modelWords(layout, onPage);
        QCOMPARE(real.size(), model.size());
        for (qsizetype i = 0; i < real.size(); ++i) {
            QVERIFY2(near(real.at(i), model.at(i)),
                     qPrintable(QStringLiteral("page %1, word %2: the PDF has %3, the model %4")
                                    .arg(onPage)
                                    .arg(i)
                                    .arg(describe(real.at(i)), describe(model.at(i)))));
        }
    }
}

QTEST_GUILESS_MAIN(SheetFilterTest)
#include "tst_sheetfilter.moc"
