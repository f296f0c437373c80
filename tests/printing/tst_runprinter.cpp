// SPDX-License-Identifier: GPL-3.0-or-later
// The run command's printer, scripts/private-printer.sh, as a new user meets
// it: no printer reachable, a home folder of its own, and a command that
// prints through lp. The script starts its own server for the command, each
// job becomes one PDF in the labels folder, and each of the nine labels of a
// sheet lands wholly inside its place on a 3 x 3 diskette sheet on Letter.

#include "printing/labelpage.h"
#include "tests/cups/privatecups.h"
#include "tests/support/fulllabel.h"
#include "tests/support/sheetpositions.h"
#include "tests/support/warnings.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <array>
#include <cmath>

using namespace quillet;
using namespace quillet::testing;

namespace {

// The sheet on Letter, in points from the page's top left corner: labels
// 2.75 in square, in columns from 0.125 in without a gap, in rows from 0.5 in,
// 3 in apart.
constexpr double inch = 72.0;
constexpr double labelSide = 2.75 * inch;
constexpr double firstColumnLeft = 0.125 * inch;
constexpr double firstRowTop = 0.5 * inch;
constexpr double rowPitch = 3.0 * inch;

// The tests' own table of the nine labels; button i is in column i / 3 and
// row i % 3 of the sheet.
struct Position {
    const char* name;
    int column; // of the text page, in cells
    int line;
    int sheetColumn;
    int sheetRow;
};

const std::array<Position, 9> positions = [] {
    std::array<Position, 9> all{};
    for (int i = 0; i < 9; ++i) {
        const ExpectedPosition& expected = expectedPosition(i);
        all.at(static_cast<std::size_t>(i)) = {expected.spoken, expected.column, expected.line, i / 3, i % 3};
    }
    return all;
}();

QRectF labelBox(const Position& position)
{
    return {firstColumnLeft + position.sheetColumn * labelSide, firstRowTop + position.sheetRow * rowPitch, labelSide,
            labelSide};
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QString format(double value) { return QString::number(value, 'f', 2); }

QString describe(const QRectF& box)
{
    return QStringLiteral("x %1 to %2, y %3 to %4")
        .arg(format(box.left()), format(box.right()), format(box.top()), format(box.bottom()));
}

// A glyph that does not lie inside its label: which character of the page
// it is, where it stands and past which edges, and the furthest it reaches.
struct Outside {
    QString glyph;
    double furthest = 0.0;
};

// The glyph's overhang past each edge of `label` it crosses, as "2.50 pt past
// the bottom edge"; nothing when it lies inside.
Outside overhangs(const QRectF& glyph, const QRectF& label)
{
    // Within a rounding of pdftotext's six decimals.
    constexpr double tolerance = 0.001;
    Outside outside;
    QStringList past;
    const auto check = [&](double by, const char* edge) {
        if (by > tolerance) {
            past += format(by) + QStringLiteral(" pt past the ") + QLatin1String(edge) + QStringLiteral(" edge");
            outside.furthest = std::max(outside.furthest, by);
        }
    };
    check(label.left() - glyph.left(), "left");
    check(glyph.right() - label.right(), "right");
    check(label.top() - glyph.top(), "top");
    check(glyph.bottom() - label.bottom(), "bottom");
    outside.glyph =
        QStringLiteral("(") + describe(glyph) + QStringLiteral(") lies ") + past.join(QStringLiteral(" and "));
    return outside;
}

// What is wrong with a label's PDF: every glyph that does not lie inside its
// place on the sheet, each told as which character of the page it is and by
// how much it falls out, and printing that does not match the page. The
// printed lines are matched to the page's lines that are not blank, in
// order, and a glyph to its character by its cell from the line's first
// glyph (the filter's font has no character map, so pdftotext cannot say).
struct LabelCheck {
    QStringList mismatches;
    QList<Outside> outside;
};

LabelCheck checkLabel(const PrintedPdf& pdf, const QStringList& page, const QRectF& label)
{
    LabelCheck check;
    QList<int> textLines;
    static const QRegularExpression printed(QStringLiteral("[^ ]"));
    for (int line = 0; line < page.size(); ++line) {
        if (page.at(line).contains(printed)) {
            textLines += line;
        }
    }
    QMap<qint64, QList<PrintedWord>> rows; // by the words' top, in hundredths of a point
    qsizetype glyphs = 0;
    for (const PrintedWord& word : pdf.words) {
        rows[std::llround(word.box.top() * 100.0)] += word;
        glyphs += std::max<qsizetype>(word.text.size(), 1);
    }
    const qsizetype characters = page.join(QString()).count(printed);
    if (glyphs < characters) {
        check.mismatches += QStringLiteral("%1 glyphs printed for %2 characters").arg(glyphs).arg(characters);
    }
    const bool matched = rows.size() == textLines.size();
    if (!matched) {
        check.mismatches +=
            QStringLiteral("%1 printed lines for %2 lines of text").arg(rows.size()).arg(textLines.size());
    }

    int row = 0;
    for (auto it = rows.cbegin(); it != rows.cend(); ++it, ++row) {
        const double rowLeft =
            std::min_element(it->cbegin(), it->cend(), [](const PrintedWord& a, const PrintedWord& b) {
                return a.box.left() < b.box.left();
            })->box.left();
        for (const PrintedWord& word : *it) {
            const qsizetype count = std::max<qsizetype>(word.text.size(), 1);
            const double advance = word.box.width() / static_cast<double>(count);
            for (qsizetype k = 0; k < count; ++k) {
                const QRectF glyph(word.box.left() + static_cast<double>(k) * advance, word.box.top(), advance,
                                   word.box.height());
                Outside outside = overhangs(glyph, label);
                if (outside.furthest == 0.0) {
                    continue;
                }
                QString which = QStringLiteral("a glyph");
                if (matched) {
                    const int line = textLines.at(row);
                    const QString& text = page.at(line);
                    const auto cell =
                        static_cast<qsizetype>(std::lround((glyph.left() - rowLeft) / advance)) + text.indexOf(printed);
                    which = QStringLiteral("'%1' of page line %2, column %3")
                                .arg(cell < text.size() ? text.at(cell) : QLatin1Char(' '))
                                .arg(line)
                                .arg(cell);
                }
                outside.glyph = which + QLatin1Char(' ') + outside.glyph;
                check.outside += outside;
            }
        }
    }
    return check;
}

int jobOf(const QString& pdfName)
{
    static const QRegularExpression number(QStringLiteral("-(\\d+)\\.pdf$"));
    return number.match(pdfName).captured(1).toInt();
}

} // namespace

class RunPrinterTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void oneJobThroughLpIsOnePdfOfOnePage();
    void everyLabelLiesInsideItsPlaceOnTheSheet();
    void previewSaysEveryLabelFits();

private:
    // Runs the script around `command` as a user without a printer would:
    // the print server it names listens nowhere, and neither the system's
    // client configuration nor a home folder's options are read.
    int runPrinter(const QStringList& command);
    QStringList labelFiles() const;

    std::unique_ptr<QTemporaryDir> dir;
    QString labels;
    QString output;
};

void RunPrinterTest::initTestCase() { QUILLET_SKIP_WITHOUT_CUPS(Need::TextFilter | Need::PdfReader); }

void RunPrinterTest::init()
{
    failOnStrayWarnings();
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    labels = dir->filePath(QStringLiteral("labels"));
    for (const char* sub : {"home", "client"}) {
        QVERIFY(QDir(dir->path()).mkdir(QString::fromLatin1(sub)));
    }
}

int RunPrinterTest::runPrinter(const QStringList& command)
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH", QStringLiteral("/usr/bin:/bin"))
                                                   + QStringLiteral(":/usr/sbin:/sbin"));
    environment.insert(QStringLiteral("HOME"), dir->filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("CUPS_SERVER"), dir->filePath(QStringLiteral("no-server.sock")));
    environment.insert(QStringLiteral("CUPS_SERVERROOT"), dir->filePath(QStringLiteral("client")));
    environment.insert(QStringLiteral("QUILLET_LABELS"), labels);
    // Where the script keeps its server's folder when not run as root.
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), qEnvironmentVariable("XDG_RUNTIME_DIR"));
    }

    QProcess script;
    script.setProcessEnvironment(environment);
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral(QUILLET_PRIVATE_PRINTER_SCRIPT), command);
    if (!script.waitForFinished(120000)) {
        script.kill();
        script.waitForFinished();
    }
    output = QString::fromLocal8Bit(script.readAll());
    return script.exitStatus() == QProcess::NormalExit ? script.exitCode() : -1;
}

QStringList RunPrinterTest::labelFiles() const
{
    return QDir(labels).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

void RunPrinterTest::oneJobThroughLpIsOnePdfOfOnePage()
{
    const QString text = dir->filePath(QStringLiteral("label.txt"));
    QVERIFY(writeFile(text, "  SYSTEM DISK\n\nCOMMAND   start-up\n"));

    // The command's own exit status comes back once its job is written.
    const int status = runPrinter({QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("lp -- \"$1\" && exit 7"),
                                   QStringLiteral("sh"), text});
    QVERIFY2(output.contains(QStringLiteral("private print server of your own")), qPrintable(output));
    QVERIFY2(status == 7, qPrintable(QStringLiteral("exit status %1:\n").arg(status) + output));

    const QStringList files = labelFiles();
    QCOMPARE(files.size(), 1);
    QVERIFY2(QRegularExpression(QStringLiteral("^label-\\d{8}-\\d{6}-1\\.pdf$")).match(files.first()).hasMatch(),
             qPrintable(files.first()));
    const PrintedPdf pdf = printedWords(QDir(labels).filePath(files.first()));
    QVERIFY2(pdf.read, qPrintable(pdf.error));
    QCOMPARE(pdf.pages, 1);
    QVERIFY(!pdf.words.isEmpty());
}

void RunPrinterTest::everyLabelLiesInsideItsPlaceOnTheSheet()
{
    QStringList command{QStringLiteral("sh"), QStringLiteral("-c"),
                        QStringLiteral("for f do lp -- \"$f\" >/dev/null || exit 1; done"), QStringLiteral("sh")};
    for (const Position& position : positions) {
        const QString file = dir->filePath(QString::fromLatin1(position.name) + QStringLiteral(".txt"));
        QVERIFY(writeFile(file, labelDocument(labelPage(fullLabel(position.column, position.line)))));
        command += file;
    }
    const int status = runPrinter(command);
    QVERIFY2(status == 0, qPrintable(QStringLiteral("exit status %1:\n").arg(status) + output));

    // The jobs were sent in the table's order, and are numbered so.
    QStringList files = labelFiles();
    QCOMPARE(files.size(), static_cast<qsizetype>(positions.size()));
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) { return jobOf(a) < jobOf(b); });

    QStringList problems;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Position& position = positions.at(i);
        const PrintedPdf pdf = printedWords(QDir(labels).filePath(files.at(static_cast<qsizetype>(i))));
        QVERIFY2(pdf.read, qPrintable(pdf.error));
        QCOMPARE(pdf.pages, 1);
        const QRectF label = labelBox(position);
        const LabelCheck check = checkLabel(pdf, labelPage(fullLabel(position.column, position.line)), label);
        const QString where =
            QLatin1String(position.name) + QStringLiteral(" label (") + describe(label) + QStringLiteral("): ");
        for (const QString& mismatch : check.mismatches) {
            problems += where + mismatch;
        }
        // The first glyph out, and the one furthest out: all of them would
        // be too long a message.
        if (!check.outside.isEmpty()) {
            const auto furthest =
                std::max_element(check.outside.cbegin(), check.outside.cend(),
                                 [](const Outside& a, const Outside& b) { return a.furthest < b.furthest; });
            QString problem = where + QString::number(check.outside.size()) + QStringLiteral(" glyphs outside, ")
                              + check.outside.first().glyph;
            if (furthest->furthest > check.outside.first().furthest) {
                problem += QStringLiteral(", the furthest ") + furthest->glyph;
            }
            problems += problem;
        }
    }
    // Each on a line of its own: the failure's message is cut short.
    for (const QString& problem : std::as_const(problems)) {
        qInfo().noquote() << problem;
    }
    QVERIFY2(problems.isEmpty(), qPrintable(QString::number(problems.size())
                                            + QStringLiteral(" faults in the labels' PDFs, each told above")));
}

// What the Preview says of the run printer, asked of its print server as the
// program asks it.
void RunPrinterTest::previewSaysEveryLabelFits()
{
    const int status = runPrinter({QStringLiteral(QUILLET_FIT_PROBE)});
    QVERIFY2(status == 0, qPrintable(QStringLiteral("exit status %1:\n").arg(status) + output));
    QStringList lines = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The script's own words about its server come first.
    while (!lines.isEmpty() && !lines.first().startsWith(QStringLiteral("Quillet-PDF"))) {
        lines.removeFirst();
    }
    QVERIFY2(lines.size() == 10, qPrintable(output));
    QCOMPARE(lines.first(),
             QStringLiteral("Quillet-PDF · Letter · margins 0.25 in left, 0.25 in top · 10 characters, 6 "
                            "lines per inch"));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QVERIFY2(lines.at(i).startsWith(QStringLiteral("Fits:")),
                 qPrintable(QLatin1String(positions.at(static_cast<std::size_t>(i - 1)).name) + QStringLiteral(": ")
                            + lines.at(i)));
    }
}

QTEST_GUILESS_MAIN(RunPrinterTest)
#include "tst_runprinter.moc"
