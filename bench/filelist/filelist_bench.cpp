// How long a big directory takes to reach the screen.
//
// For each size, a directory of that many files with made-up names is
// listed, in turns, by:
//   floor      readdir, the regular visible names into std::string, std::sort
//   listFiles  the platform's reader (readdir, sort, decode to QString)
//   FileList   what the window does on entering a directory: FileList::setPath
//              and the first file selected, then the events run until the
//              viewport has painted once (offscreen)
//   DirList    DirectoryList::setPath on the same directory, which the window
//              also does when it enters one: a pass that finds no subdirectory
// Each figure is the median of several rounds; the order of the four turns
// rotates from round to round, so none always runs first on a warm cache.

#include "directory.h"
#include "directorylist.h"
#include "filelist.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Names like "Kq3vTz_report-0412.txt": mixed case, digits and a few
// extensions, in no order, as a download or camera folder looks.
bool fillDirectory(const QString& path, int count)
{
    std::mt19937 random(static_cast<std::mt19937::result_type>(count));
    const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const std::array<const char*, 5> extensions{".txt", ".doc", ".jpeg", ".c", ""};
    std::uniform_int_distribution<std::size_t> letter(0, letters.size() - 1);
    std::uniform_int_distribution<std::size_t> length(4, 14);
    std::uniform_int_distribution<std::size_t> extension(0, extensions.size() - 1);
    const std::string directory = QFile::encodeName(path).toStdString();
    for (int i = 0; i < count; ++i) {
        std::string name;
        for (std::size_t n = length(random); n > 0; --n) {
            name += letters[letter(random)];
        }
        name += '_';
        name += std::to_string(i);
        name += extensions[extension(random)];
        const int fd = ::open((directory + '/' + name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            return false;
        }
        ::close(fd);
    }
    return true;
}

std::size_t floorListing(const std::string& path)
{
    DIR* directory = ::opendir(path.c_str());
    if (!directory) {
        return 0;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(directory)) {
        if (entry->d_name[0] != '.' && entry->d_type == DT_REG) {
            names.emplace_back(entry->d_name);
        }
    }
    ::closedir(directory);
    std::sort(names.begin(), names.end());
    return names.size();
}

// Tells when a widget has been painted.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(QWidget* watched)
        : QObject(watched)
    {
        watched->installEventFilter(this);
    }
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            painted = true;
        }
        return QObject::eventFilter(watched, event);
    }
};

void runUntilPainted(PaintWatch& watch)
{
    while (!watch.painted) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

double milliseconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;

    quillet::FileList fileList(nullptr);
    fileList.resize(153, 132); // its size in the window
    quillet::DirectoryList directoryList(nullptr);
    fileList.show();
    PaintWatch watch(fileList.viewport());
    runUntilPainted(watch);

    std::printf("%9s %10s %10s %10s %10s %10s   (median ms of %d rounds)\n", "files", "floor", "listFiles", "FileList",
                "DirList", "FL/floor", rounds);
    for (const int count : {1000, 10000, 100000}) {
        QTemporaryDir directory;
        if (!directory.isValid() || !fillDirectory(directory.path(), count)) {
            std::fprintf(stderr, "cannot make %d files under %s\n", count, qPrintable(directory.path()));
            return 1;
        }
        const QString path = directory.path();
        const std::string rawPath = QFile::encodeName(path).toStdString();

        std::size_t seen = 0;
        std::array<std::vector<double>, 4> times;
        const std::array<std::function<void()>, 4> turns{
            [&] { seen = floorListing(rawPath); },
            [&] { seen = static_cast<std::size_t>(quillet::listFiles(path).size()); },
            [&] {
                watch.painted = false;
                fileList.setPath(path);
                fileList.select(0);
                runUntilPainted(watch);
                seen = static_cast<std::size_t>(fileList.count());
            },
            [&] { directoryList.setPath(path, QStringLiteral("/")); },
        };
        floorListing(rawPath); // one pass to bring the directory into the cache
        for (int round = 0; round < rounds; ++round) {
            for (std::size_t turn = 0; turn < turns.size(); ++turn) {
                const std::size_t which = (turn + static_cast<std::size_t>(round)) % turns.size();
                // Start each FileList turn from an empty, painted list.
                fileList.setPath(QString());
                watch.painted = false;
                runUntilPainted(watch);
                times[which].push_back(milliseconds(turns[which]));
                if (which != 3 && seen != static_cast<std::size_t>(count)) {
                    std::fprintf(stderr, "turn %zu saw %zu of %d files\n", which, seen, count);
                    return 1;
                }
            }
        }
        const double floor = median(times[0]);
        const double shown = median(times[2]);
        std::printf("%9d %10.2f %10.2f %10.2f %10.2f %9.2fx\n", count, floor, median(times[1]), shown, median(times[3]),
                    shown / floor);
    }
    return 0;
}
