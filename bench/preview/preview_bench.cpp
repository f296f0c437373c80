// SPDX-License-Identifier: GPL-3.0-or-later
// What the Preview costs the user, against what the window costs without it.
//
// Each round, in a window Main over the tests' fakes with a label of five
// entries and their comments filled in:
//   keystroke   a key typed into the disk name box, and one into a comment,
//               with the Preview shown, against the same key with it closed:
//               the CPU time of the window's thread from sending the key
//               until the window (and the Preview, when shown) has painted
//               what it changed, and nothing is left to do
//   opens       Sheet > Preview... and Sheet > Line Up the Printer... until
//               the window has been drawn with the printer's answer, against
//               a standard message box (built as the window's own boxes are)
//               opened from the same window until it has drawn; the Preview
//               built on its first opening in a new window, and opened again
//               once it has been closed
// Figures are medians of rounds; a ratio is the median of the ratios of the
// pairs (the same key, closed and shown; an opening and a box in the same
// round), and the turns alternate which goes first.
//
// `bench_preview --grab FOLDER` keeps, instead, the Preview as the screen
// shows it after keys were typed and as a whole drawing makes it, to compare
// pixel for pixel with each other and with another build's; and Line Up as
// it was first drawn, asking the print server, and as drawn with its answer.

#include "bench/common/benchmain.h"
#include "bench/common/paintwatch.h"
#include "bench/common/stats.h"
#include "tests/support/windowfixture.h"
#include "views/entrylist.h"
#include "windows/lineup.h"
#include "windows/preview.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace {

using quillet::bench::median;
using quillet::bench::milliseconds;
using quillet::bench::percentile;
using quillet::bench::ratios;

constexpr double keystrokeGoal = 1.3; // CPU of a keystroke with the Preview shown, against closed
constexpr double openGoal = 1.1;      // opening a window, against opening a message box

const QString typedName = QStringLiteral("BACKUP 1998 B");
const QString typedComment = QStringLiteral("weekly backup");

double threadCpuMilliseconds(const std::function<void()>& work)
{
    timespec start{};
    timespec end{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    work();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
    return static_cast<double>(end.tv_sec - start.tv_sec) * 1e3
           + static_cast<double>(end.tv_nsec - start.tv_nsec) / 1e6;
}

// Runs the event loop until `widget` has painted while `ready` held, then
// until nothing is left to do at once: every window's update drawn.
class DrawnWatch final : public QObject {
public:
    DrawnWatch(QWidget* widget, std::function<bool()> ready)
        : ready_(std::move(ready))
    {
        widget->installEventFilter(this);
    }

    bool run()
    {
        const QDeadlineTimer deadline(60000);
        while (!drawn_) {
            if (deadline.hasExpired()) {
                return false;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return true;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && ready_()) {
            drawn_ = true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool()> ready_;
    bool drawn_ = false;
};

bool always() { return true; }

// When a Line Up window was first painted, from this watch's making: it is
// made and shown within the menu's action, before it can be watched itself.
class FirstPaint final : public QObject {
public:
    FirstPaint()
    {
        timer_.start();
        QCoreApplication::instance()->installEventFilter(this);
    }
    double ms = 0.0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (ms == 0.0 && event->type() == QEvent::Paint && qobject_cast<quillet::LineUp*>(watched) != nullptr) {
            ms = static_cast<double>(timer_.nsecsElapsed()) / 1e6;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QElapsedTimer timer_;
};

// A window Main over the tests' fakes, shown and drawn, with a label that
// fills most of its lines.
struct Window {
    Window()
    {
        main = &fixture.open();
        DrawnWatch drawn(main, always);
        main->show();
        drawn.run();
        const QStringList entries{QStringLiteral("REPORT.DOC"), QStringLiteral("BUDGET.XLS"),
                                  QStringLiteral("THESIS.TEX"), QStringLiteral("SETUP.EXE"),
                                  QStringLiteral("README.TXT")};
        for (const QString& entry : entries) {
            main->files->addEntry(entry);
        }
        for (std::size_t i = 0; i < 4; ++i) {
            main->txtcomm1.at(i)->setText(QStringLiteral("final draft"));
        }
        main->ndisk->setText(QStringLiteral("WORK"));
        QCoreApplication::processEvents();
    }

    quillet::Preview* preview() const { return main->findChild<quillet::Preview*>(); }

    // Sheet > Preview..., until its drawing and its lines show the printer's answer.
    double openPreview()
    {
        return milliseconds([this] {
            main->mnupreview->trigger();
            quillet::Preview* shown = preview();
            const auto answered = [shown] { return shown->scene().printer.has_value(); };
            DrawnWatch sheet(shown->findChild<QWidget*>(QStringLiteral("sheetView")), answered);
            DrawnWatch label(shown->findChild<QWidget*>(QStringLiteral("labelView")), answered);
            sheet.run();
            label.run();
        });
    }

    void closePreview()
    {
        preview()->close();
        QCoreApplication::processEvents();
    }

    // Sheet > Line Up the Printer..., until it has drawn the printer's
    // answer; into `asking`, until it was first drawn, asking the print
    // server. Closed again untimed.
    double openLineUp(double& asking)
    {
        quillet::LineUp* lineUp = nullptr;
        FirstPaint first;
        const double ms = milliseconds([&] {
            main->mnulineup->trigger();
            lineUp = main->findChild<quillet::LineUp*>();
            DrawnWatch drawn(lineUp, [&lineUp] { return !lineUp->geometry().printer.isEmpty(); });
            drawn.run();
        });
        asking = first.ms;
        const QPointer<quillet::LineUp> closing(lineUp);
        lineUp->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete closing.data();
        QCoreApplication::processEvents();
        return ms;
    }

    // A message box as the window's own are built, opened from it until drawn.
    double openBox()
    {
        QMessageBox* box = nullptr;
        const double ms = milliseconds([&] {
            box = new QMessageBox(main);
            box->setWindowTitle(QStringLiteral("System Message"));
            box->setTextFormat(Qt::PlainText);
            box->setText(QStringLiteral("The label was printed on the Top left label."));
            box->setIcon(QMessageBox::Information);
            box->setStandardButtons(QMessageBox::Ok);
            DrawnWatch drawn(box, always);
            box->open();
            drawn.run();
        });
        box->done(QMessageBox::Ok);
        delete box;
        QCoreApplication::processEvents();
        return ms;
    }

    // Types `text` into `box` a key at a time, each key's CPU time into
    // `times`; then the box as it was, untimed.
    void type(QLineEdit* box, const QString& text, std::vector<double>& times)
    {
        const QString before = box->text();
        for (const QChar key : text) {
            times.push_back(threadCpuMilliseconds([&] {
                DrawnWatch drawn(box, always);
                QTest::keyClick(box, key.toLatin1());
                drawn.run();
            }));
        }
        box->setText(before);
        QCoreApplication::processEvents();
    }

    quillet::testing::WindowFixture fixture;
    quillet::Main* main = nullptr;
};

// The offscreen platform says, of every window shown, what it cannot do
// with it; the figures stay readable without that.
void quietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QStringLiteral("This plugin does not support"))) {
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

std::string verdict(double value, double goal)
{
    char text[48];
    std::snprintf(text, sizeof text, "goal <= %.2f: %s", goal, value <= goal ? "met" : "missed");
    return text;
}

void printRow(const char* what, const std::vector<double>& ours, const std::vector<double>& against, double goal)
{
    const std::vector<double> paired = ratios(ours, against);
    const double ratio = median(paired);
    std::printf("%-40s %8.3f %8.3f   ratio %.2f (p10 %.2f, p90 %.2f; %s)\n", what, median(ours), median(against), ratio,
                percentile(paired, 0.1), percentile(paired, 0.9), verdict(ratio, goal).c_str());
}

// The Preview as the screen shows it after the keys were typed, each drawn
// as the window draws it, into `folder`/typed.png, and the same Preview
// drawn whole into `folder`/whole.png: the two must be the same, pixel for
// pixel, and the same as those of another build.
int grab(const QString& folder)
{
    Window window;
    window.openPreview();
    std::vector<double> times;
    for (QLineEdit* box : {window.main->ndisk, window.main->txtcomm1.at(2)}) {
        for (const QChar key : typedComment) {
            times.push_back(threadCpuMilliseconds([&] {
                DrawnWatch drawn(box, always);
                QTest::keyClick(box, key.toLatin1());
                drawn.run();
            }));
        }
    }
    quillet::Preview* preview = window.preview();
    const QImage typed = preview->screen()->grabWindow(preview->winId()).toImage();
    const QImage whole = preview->grab().toImage();
    return typed.save(folder + QStringLiteral("/typed.png")) && whole.save(folder + QStringLiteral("/whole.png")) ? 0
                                                                                                                  : 1;
}

// Line Up as it shows while asking the print server, into
// `folder`/lineup-asking.png, and as the screen shows it once drawn with the
// answer, into `folder`/lineup-answered.png, to compare with another build's.
// The tests' print server answers before the window's first paint, so the
// asking window is drawn whole as it stands the moment it is shown. Kept of
// the second opening, whose lines were measured as the first opened.
int grabLineUp(const QString& folder)
{
    Window window;
    double firstPaint = 0.0;
    window.openLineUp(firstPaint);
    window.main->mnulineup->trigger();
    auto* lineUp = window.main->findChild<quillet::LineUp*>();
    const QImage asking = lineUp->grab().toImage();
    DrawnWatch drawn(lineUp, [lineUp] { return !lineUp->geometry().printer.isEmpty(); });
    drawn.run();
    const QImage answered = lineUp->screen()->grabWindow(lineUp->winId()).toImage();
    return asking.save(folder + QStringLiteral("/lineup-asking.png"))
                   && answered.save(folder + QStringLiteral("/lineup-answered.png"))
               ? 0
               : 1;
}

} // namespace

int main(int argc, char** argv)
{
    quillet::bench::startOffscreenUnlessChosen();
    QApplication application(argc, argv);
    qInstallMessageHandler(quietPlatform);
    if (argc == 3 && qstrcmp(argv[1], "--grab") == 0) {
        const QString folder = QString::fromLocal8Bit(argv[2]);
        return grab(folder) == 0 && grabLineUp(folder) == 0 ? 0 : 1;
    }
    const int rounds = quillet::bench::countArgument(argc, argv, 1, 21);

    std::vector<double> nameClosed;
    std::vector<double> nameShown;
    std::vector<double> commentClosed;
    std::vector<double> commentShown;
    std::vector<double> firstOpens;
    std::vector<double> reopens;
    std::vector<double> lineUps;
    std::vector<double> lineUpsAsking;
    std::vector<double> boxes;
    std::vector<double> boxesBeside;
    std::vector<double> lineUpBoxes;
    for (int round = -1; round < rounds; ++round) {
        const bool counted = round >= 0;
        const bool boxFirst = round % 2 == 0;
        std::vector<double> scratch;
        const auto into = [&](std::vector<double>& kept) -> std::vector<double>& { return counted ? kept : scratch; };
        Window window;
        QLineEdit* comment = window.main->txtcomm1.at(2);

        // The first opening of a new window's Preview, and the box, in turns.
        if (boxFirst) {
            into(boxes).push_back(window.openBox());
        }
        into(firstOpens).push_back(window.openPreview());
        if (!boxFirst) {
            into(boxes).push_back(window.openBox());
        }

        // The same keys with the Preview shown and closed, in turns.
        for (const bool shownFirst : {round % 2 == 0, round % 2 != 0}) {
            if (shownFirst) {
                window.type(window.main->ndisk, typedName, into(nameShown));
                window.type(comment, typedComment, into(commentShown));
            } else {
                window.closePreview();
                window.type(window.main->ndisk, typedName, into(nameClosed));
                window.type(comment, typedComment, into(commentClosed));
                if (boxFirst) {
                    into(boxesBeside).push_back(window.openBox());
                }
                into(reopens).push_back(window.openPreview());
                if (!boxFirst) {
                    into(boxesBeside).push_back(window.openBox());
                }
            }
        }
        window.closePreview();
        if (boxFirst) {
            into(lineUpBoxes).push_back(window.openBox());
        }
        double asking = 0.0;
        into(lineUps).push_back(window.openLineUp(asking));
        into(lineUpsAsking).push_back(asking);
        if (!boxFirst) {
            into(lineUpBoxes).push_back(window.openBox());
        }

        if (!window.fixture.boxes.shown.isEmpty()) {
            std::fprintf(stderr, "the window said: %s\n", qPrintable(window.fixture.boxes.shown.first().text));
            return 1;
        }
    }

    std::printf("The Preview, %d rounds (medians)\n", rounds);
    std::printf("%-40s %8s %8s\n", "keystroke, CPU ms", "shown", "closed");
    printRow("a key in the disk name", nameShown, nameClosed, keystrokeGoal);
    printRow("a key in a comment", commentShown, commentClosed, keystrokeGoal);
    std::printf("%-40s %8s %8s\n", "opening, ms until drawn", "window", "box");
    printRow("Preview, built on its first opening", firstOpens, boxes, openGoal);
    printRow("Preview, opened again", reopens, boxesBeside, openGoal);
    printRow("Line Up the Printer", lineUps, lineUpBoxes, openGoal);
    printRow("Line Up, first drawn, asking", lineUpsAsking, lineUpBoxes, openGoal);
    return 0;
}
