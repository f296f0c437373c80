// SPDX-License-Identifier: GPL-3.0-or-later
// How fast Printed Labels answers with 100,000 labels in the catalogue.
//
// A catalogue of 100,000 made-up labels (disk names, one to ten entries and
// up to ten comments each, some accented, each with its page) is filled once
// in a temporary folder. Then each round, over the real catalogue and a
// window Main on the tests' fakes for the rest:
//   opens       Labels > Printed Labels... in a new window, the catalogue
//               already open (a label was printed before), from the menu's
//               action until the list has painted
//   first use   the same in a window whose catalogue was never used: it
//               opens and checks the file
//   keystroke   each key typed into the search box, one at a time, until the
//               list has painted what it finds: what the user waits for
//   search      the catalogue's own part of a keystroke: Catalogue::search()
//               for the text typed so far, as the list calls it
// and, in turns with each, SQLite alone: the statement the catalogue runs for
// that text, through SQLite's own C interface on a connection of its own,
// prepared, every row stepped and every column read. Figures are medians of
// rounds; a ratio is the median of each keystroke's against SQLite's time
// for the same text in the same round.

#include "bench/common/benchmain.h"
#include "bench/common/benchwindow.h"
#include "bench/common/paintwatch.h"
#include "bench/common/stats.h"
#include "catalogue/labelstore.h"
#include "catalogue/searchtext.h"
#include "catalogue/sqlitecatalogue.h"
#include "windows/mainwindow.h"
#include "windows/printedlabels.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <sqlite3.h>
#include <vector>

namespace {

using quillet::bench::againstGoal;
using quillet::bench::median;
using quillet::bench::milliseconds;
using quillet::bench::PaintWatch;
using quillet::bench::percentile;
using quillet::bench::ratioAgainstGoal;
using quillet::bench::ratios;
using quillet::bench::runUntilPainted;

constexpr int labelCount = 100000;
constexpr double ratioGoal = 1.3;      // the catalogue's search against SQLite's time
constexpr double keystrokeGoalMs = 20; // a keystroke to the list drawn

// What the user types, a key at a time: a file name as it was on the disk,
// a comment's word, a part of a disk name, an accented word typed plain.
const QStringList typed{QStringLiteral("report.doc"), QStringLiteral("weekly"), QStringLiteral("ackup"),
                        QStringLiteral("ete cafe")};

void fill(quillet::SqliteCatalogue& catalogue)
{
    const QStringList disks{QStringLiteral("BACKUP"), QStringLiteral("PHOTOS"), QStringLiteral("LETTERS"),
                            QStringLiteral("GAMES"),  QStringLiteral("TAXES"),  QStringLiteral("WORK"),
                            QStringLiteral("MUSIC"),  QStringLiteral("DRAFTS"), QStringLiteral("SOURCE"),
                            QStringLiteral("Été")};
    const QStringList files{QStringLiteral("REPORT"), QStringLiteral("BUDGET"), QStringLiteral("INVOICE"),
                            QStringLiteral("THESIS"), QStringLiteral("CHAP"),   QStringLiteral("SETUP"),
                            QStringLiteral("README"), QStringLiteral("IMG_"),   QStringLiteral("RÉSUMÉ"),
                            QStringLiteral("LETTER"), QStringLiteral("CAFÉ"),   QStringLiteral("NOTES")};
    const QStringList phrases{QStringLiteral("weekly backup"), QStringLiteral("final draft"),
                              QStringLiteral("old version"),   QStringLiteral("for Ada"),
                              QStringLiteral("not tested"),    QStringLiteral("déjà vu"),
                              QStringLiteral("to print"),      QStringLiteral("copy 2"),
                              QStringLiteral("menu du café"),  QStringLiteral("été 1998")};
    std::mt19937 random(1);
    const auto pick = [&random](const QStringList& from) {
        return from.at(static_cast<qsizetype>(random() % static_cast<unsigned>(from.size())));
    };
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-3000);
    constexpr int batch = 5000;
    for (int first = 0; first < labelCount; first += batch) {
        std::vector<quillet::PrintedLabel> made;
        for (int i = first; i < first + batch; ++i) {
            quillet::LabelJob job;
            job.diskName = pick(disks) + QLatin1Char('-') + QString::number(1990 + random() % 36) + QLatin1Char('-')
                           + QString::number(random() % 100);
            const int count = 1 + static_cast<int>(random() % 10);
            for (int n = 0; n < count; ++n) {
                job.entries.at(static_cast<std::size_t>(n)) = pick(files) + QString::number(random() % 1000);
                if (random() % 2 == 0) {
                    job.comments.at(static_cast<std::size_t>(n)) = pick(phrases);
                }
            }
            const quillet::Label label = *quillet::Label::fromIndex(i % quillet::Label::count);
            job.column = label.pageColumn();
            job.line = label.pageLine();
            made.push_back(quillet::printedLabel(job, QStringLiteral("Labels-PDF"), label, start.addSecs(i * 60)));
        }
        catalogue.withRecorder([&made](quillet::LabelStore& store) { store.record(made); });
    }
}

// SQLite alone, on a connection of its own to the same file.
class Sqlite {
public:
    explicit Sqlite(const QString& path)
    {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
    }
    ~Sqlite() { sqlite3_close(db_); }
    Sqlite(const Sqlite&) = delete;
    Sqlite& operator=(const Sqlite&) = delete;

    // Prepares, binds and steps `query`, reading every column of every row;
    // the rows it gave, or -1.
    int run(const quillet::LabelStore::Query& query)
    {
        sqlite3_stmt* statement = nullptr;
        const QByteArray sql = query.sql.toUtf8();
        if (sqlite3_prepare_v2(db_, sql.constData(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) {
            return -1;
        }
        for (int i = 0; i < query.values.size(); ++i) {
            const QVariant& value = query.values.at(i);
            if (value.typeId() == QMetaType::QString) {
                const QByteArray text = value.toString().toUtf8();
                sqlite3_bind_text(statement, i + 1, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_int64(statement, i + 1, value.toLongLong());
            }
        }
        int rows = 0;
        std::size_t bytes = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            ++rows;
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                if (sqlite3_column_type(statement, column) == SQLITE_INTEGER) {
                    bytes += static_cast<std::size_t>(sqlite3_column_int64(statement, column) & 1);
                } else {
                    sqlite3_column_text16(statement, column);
                    bytes += static_cast<std::size_t>(sqlite3_column_bytes16(statement, column));
                }
            }
        }
        sqlite3_finalize(statement);
        return bytes > 0 || rows == 0 ? rows : -1;
    }

private:
    sqlite3* db_ = nullptr;
};

// A window Main over the tests' fakes and `catalogue`, shown and painted.
struct Window : quillet::bench::BenchWindow {
    explicit Window(quillet::Catalogue& over)
        : BenchWindow(QString(), &over)
    {
        showAndPaint();
    }

    // Labels > Printed Labels..., until its list has painted; the window.
    quillet::PrintedLabels* openPrintedLabels(double& ms)
    {
        quillet::PrintedLabels* labels = nullptr;
        ms = milliseconds([&] {
            main.mnuprinted->trigger();
            labels = main.findChild<quillet::PrintedLabels*>();
            runUntilPainted(PaintWatch(labels->findChild<QTableView*>()->viewport()));
        });
        return labels;
    }
};

} // namespace

int main(int argc, char** argv)
{
    quillet::bench::startOffscreenUnlessChosen();
    QApplication application(argc, argv);
    const int rounds = quillet::bench::countArgument(argc, argv, 1, 7);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("labels.sqlite"));
    quillet::SqliteCatalogue catalogue(path);
    const double fillMs = milliseconds([&] { fill(catalogue); });
    std::printf("%d labels recorded in %.1f s (%.1f MiB)\n", labelCount, fillMs / 1000,
                static_cast<double>(QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size())
                    / 1048576);
    Sqlite sqlite(path);
    const auto queryFor = [&catalogue](const QString& text) {
        quillet::LabelStore::Query query;
        catalogue.withRecorder([&](quillet::LabelStore& store) {
            query = quillet::LabelStore::searchQuery(quillet::searchWords(text), 0, quillet::PrintedLabels::pageSize,
                                                     store.fullText());
        });
        return query;
    };

    std::vector<double> opens;
    std::vector<double> firstUses;
    std::vector<double> openFloors;
    std::vector<double> keys;
    std::vector<double> searches;
    std::vector<double> keyFloors;
    for (int round = -1; round < rounds; ++round) {
        const bool counted = round >= 0;
        const quillet::LabelStore::Query all = queryFor(QString());
        double floorMs = milliseconds([&] { sqlite.run(all); });
        {
            quillet::SqliteCatalogue fresh(path);
            Window window(fresh);
            double ms = 0;
            window.openPrintedLabels(ms);
            if (counted) {
                firstUses.push_back(ms);
            }
        }
        Window window(catalogue);
        double openMs = 0;
        quillet::PrintedLabels* printed = window.openPrintedLabels(openMs);
        if (counted) {
            opens.push_back(openMs);
            openFloors.push_back(floorMs);
        }
        auto* searchBox = printed->findChild<QLineEdit*>(QStringLiteral("searchBox"));
        QWidget* listArea = printed->findChild<QTableView*>()->viewport();
        for (const QString& text : typed) {
            if (!searchBox->text().isEmpty()) {
                PaintWatch cleared(listArea);
                searchBox->clear();
                runUntilPainted(cleared);
            }
            for (qsizetype n = 1; n <= text.size(); ++n) {
                const quillet::LabelStore::Query query = queryFor(text.left(n));
                int rows = 0;
                floorMs = milliseconds([&] { rows = sqlite.run(query); });
                const double keyMs = milliseconds([&] {
                    PaintWatch painted(listArea);
                    QTest::keyClick(searchBox, text.at(n - 1).toLatin1());
                    runUntilPainted(painted);
                });
                if (rows < 0 || printed->findChild<QTableView*>()->model()->rowCount() != rows) {
                    std::fprintf(stderr, "\"%s\": SQLite gave %d rows, the window shows %d\n", qPrintable(text.left(n)),
                                 rows, printed->findChild<QTableView*>()->model()->rowCount());
                    return 1;
                }
                const double searchMs =
                    milliseconds([&] { catalogue.search(text.left(n), 0, quillet::PrintedLabels::pageSize); });
                if (counted) {
                    keys.push_back(keyMs);
                    searches.push_back(searchMs);
                    keyFloors.push_back(floorMs);
                }
            }
        }
        if (!window.boxes.shown.isEmpty()) {
            std::fprintf(stderr, "the window said: %s\n", qPrintable(window.boxes.shown.first().text));
            return 1;
        }
    }

    const double searchRatio = median(ratios(searches, keyFloors));
    const double slowest = *std::max_element(keys.begin(), keys.end());
    std::printf("\nPrinted Labels over %d labels, %d rounds (ms; medians)\n", labelCount, rounds);
    std::printf("%-36s %9s %9s %8s  %s\n", "", "window", "SQLite", "ratio", "goal");
    std::printf("%-36s %9.2f %9.2f %7.1fx\n", "opens, the catalogue open", median(opens), median(openFloors),
                median(ratios(opens, openFloors)));
    std::printf("%-36s %9.2f\n", "opens, the catalogue's first use", median(firstUses));
    std::printf("%-36s %9.2f %9.2f %7.1fx  %s\n", "a keystroke, to the list drawn", median(keys), median(keyFloors),
                median(ratios(keys, keyFloors)), againstGoal(median(keys), keystrokeGoalMs, "ms").c_str());
    std::printf("%-36s %9.2f %9.2f %8s  %s\n", "a keystroke, p90", percentile(keys, 0.9), percentile(keyFloors, 0.9),
                "", againstGoal(percentile(keys, 0.9), keystrokeGoalMs, "ms").c_str());
    std::printf("%-36s %9.2f %9s %8s  %s\n", "a keystroke, the slowest", slowest, "", "",
                againstGoal(slowest, keystrokeGoalMs, "ms").c_str());
    std::printf("%-36s %9.2f %9.2f %7.2fx  %s\n", "its search in the catalogue", median(searches), median(keyFloors),
                searchRatio, ratioAgainstGoal(searchRatio, ratioGoal).c_str());
    std::printf("\nPrinted Labels search, %d labels: %s, %zu keystrokes\n", labelCount,
                ratioAgainstGoal(searchRatio, ratioGoal).c_str(), searches.size());
    return 0;
}
