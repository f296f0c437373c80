// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/storagevolumes.h"

#include "platform/directory.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QStorageInfo>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

namespace quillet {

namespace {

const QString rootMountPoint = QStringLiteral("/");

// A burst of changes (a stick with several partitions, the network shares
// of a session mounted at log-in, a container starting) is read once: each
// notice starts a quiet period anew, and the table is read when it has passed,
// or at the latest a quarter of a second after the burst's first notice, so
// a stream of changes cannot keep the list from ever following. 30 ms is
// well below what a person plugging a stick notices (the stick itself takes
// a second or more to be mounted) and longer than the gaps between the
// mounts of one burst.
constexpr qint64 quietMs = 30;
constexpr qint64 latestMs = 250;
// What is left of a quiet period when it ends early enough to start again.
constexpr qint64 worthWaitingMs = 2;

// File systems that the kernel makes up from its own state; none holds files
// of the user's.
constexpr std::array<std::string_view, 27> pseudoFileSystems{
    "autofs",   "binfmt_misc", "bpf",        "cgroup",     "cgroup2",   "configfs", "debugfs", "devfs",   "devpts",
    "devtmpfs", "efivarfs",    "fusectl",    "hugetlbfs",  "mqueue",    "nfsd",     "nsfs",    "proc",    "pstore",
    "ramfs",    "rootfs",      "rpc_pipefs", "securityfs", "selinuxfs", "smackfs",  "sysfs",   "tracefs", "usbfs",
};

// Trees that hold the kernel's and the session's own mounts, and the
// read-only images of installed snap packages, one per package version.
constexpr std::array<QStringView, 5> systemTrees{
    QStringView(u"/proc"), QStringView(u"/sys"), QStringView(u"/dev"), QStringView(u"/run"), QStringView(u"/snap"),
};

// Where udisks mounts removable media on systems that keep them under /run
// rather than /media: these stay in the list.
constexpr QStringView removableMediaTree(u"/run/media");

bool isPseudoFileSystem(const QByteArray& type)
{
    const std::string_view name(type.constData(), static_cast<std::size_t>(type.size()));
    return std::find(pseudoFileSystems.begin(), pseudoFileSystems.end(), name) != pseudoFileSystems.end();
}

bool isInSystemTree(const QString& mountPoint)
{
    if (isWithin(mountPoint, removableMediaTree) && mountPoint.size() > removableMediaTree.size()) {
        return false;
    }
    return std::any_of(systemTrees.begin(), systemTrees.end(),
                       [&mountPoint](QStringView tree) { return isWithin(mountPoint, tree); });
}

struct DirectoryCloser {
    void operator()(DIR* directory) const { ::closedir(directory); }
};

bool isOctalDigit(char c) { return c >= '0' && c <= '7'; }

// A field with the kernel's escapes undone: a space, a tab, a newline and a
// backslash are written as three octal digits after a backslash.
QByteArray unescaped(QByteArrayView field)
{
    QByteArray bytes;
    bytes.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && isOctalDigit(field[i + 1]) && isOctalDigit(field[i + 2])
            && isOctalDigit(field[i + 3])) {
            bytes.append(
                static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0')));
            i += 3;
        } else {
            bytes.append(field[i]);
        }
    }
    return bytes;
}

// The whole of a file that does not tell its size, as the files below /proc.
QByteArray readAll(const QByteArray& path)
{
    QByteArray contents;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return contents;
    }
    constexpr qsizetype chunk = 16384;
    for (;;) {
        const qsizetype used = contents.size();
        contents.resize(used + chunk);
        const ssize_t got = ::read(fd, contents.data() + used, static_cast<std::size_t>(chunk));
        if (got < 0 && errno == EINTR) {
            contents.resize(used);
            continue;
        }
        contents.resize(used + std::max<qsizetype>(got, 0));
        if (got <= 0) {
            break;
        }
    }
    ::close(fd);
    return contents;
}

} // namespace

QList<MountedVolume> parseMountInfo(QByteArrayView table)
{
    // Each line: id, parent id, major:minor, root, mount point, options,
    // optional fields, "-", file system type, source, super options.
    QList<MountedVolume> mounted;
    while (!table.isEmpty()) {
        const qsizetype end = table.indexOf('\n');
        const QByteArrayView line = end < 0 ? table : table.first(end);
        table = end < 0 ? QByteArrayView() : table.sliced(end + 1);

        QList<QByteArrayView> fields;
        for (QByteArrayView rest = line; !rest.isEmpty();) {
            const qsizetype space = rest.indexOf(' ');
            const QByteArrayView field = space < 0 ? rest : rest.first(space);
            if (!field.isEmpty()) {
                fields.append(field);
            }
            rest = space < 0 ? QByteArrayView() : rest.sliced(space + 1);
        }
        constexpr qsizetype mountPointField = 4;
        constexpr qsizetype firstOptionalField = 6;
        const auto separator =
            std::find(fields.begin() + std::min(firstOptionalField, fields.size()), fields.end(), QByteArrayView("-"));
        if (fields.size() <= mountPointField || separator == fields.end() || separator + 1 == fields.end()) {
            continue;
        }
        mounted.append({QFile::decodeName(unescaped(fields.at(mountPointField))), unescaped(*(separator + 1))});
    }
    return mounted;
}

QStringList driveMountPoints(const QList<MountedVolume>& mounted)
{
    QStringList others;
    for (const MountedVolume& volume : mounted) {
        if (volume.mountPoint.isEmpty() || volume.mountPoint == rootMountPoint
            || isPseudoFileSystem(volume.fileSystemType) || isInSystemTree(volume.mountPoint)) {
            continue;
        }
        others.append(volume.mountPoint);
    }
    std::sort(others.begin(), others.end());
    others.erase(std::unique(others.begin(), others.end()), others.end());
    others.prepend(rootMountPoint);
    return others;
}

Readiness readinessForError(int error)
{
    switch (error) {
    case 0: return Readiness::Ready;
    case ENOMEDIUM: // no disk in the drive
    case EIO:       // the medium cannot be read
    case ENXIO:     // the device has gone
    case ENODEV:
    case ENOTCONN: // a network or user-space mount whose server is gone
    case ESTALE: return Readiness::NotReady;
    default: return Readiness::Unreadable;
    }
}

struct StorageVolumes::Watch {
    QFile table;
    std::unique_ptr<QSocketNotifier> notifier;
    QTimer burst;               // runs while notices wait to be told as one
    QElapsedTimer burstStarted; // since the first notice of the burst
    QElapsedTimer lastNotice;
    std::function<void()> changed;
};

StorageVolumes::StorageVolumes(QString mountTable)
    : mountTable_(QFile::encodeName(mountTable))
{
}

StorageVolumes::~StorageVolumes() = default;

QStringList StorageVolumes::mountPoints() { return driveMountPoints(parseMountInfo(readAll(mountTable_))); }

void StorageVolumes::watch(std::function<void()> changed)
{
    if (watch_) {
        // A watch that stops stays open for the next: stopping may come
        // from inside its own call, where nothing of it may be deleted.
        watch_->changed = std::move(changed);
        watch_->notifier->setEnabled(bool(watch_->changed));
        if (!watch_->changed) {
            watch_->burst.stop(); // what waited is no one's now
        }
        return;
    }
    if (!changed) {
        return;
    }
    // Kept open, the table is also how the kernel tells of a change: poll()
    // reports a priority event on it. A regular file (a made-up table) never
    // does; tableChanged() tells of its changes.
    auto started = std::make_unique<Watch>();
    started->table.setFileName(QFile::decodeName(mountTable_));
    if (!started->table.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        return; // no /proc here: the list is read afresh each time instead
    }
    started->changed = std::move(changed);
    started->notifier = std::make_unique<QSocketNotifier>(started->table.handle(), QSocketNotifier::Exception);
    QObject::connect(started->notifier.get(), &QSocketNotifier::activated, started->notifier.get(),
                     [this] { tableChanged(); });
    started->burst.setSingleShot(true);
    QObject::connect(&started->burst, &QTimer::timeout, &started->burst, [this] {
        // Notices well after the first move the end of the quiet period on,
        // up to the burst's latest; those of the burst's first moments do
        // not, or every burst would wake the thread twice.
        const qint64 quietLeft = quietMs - watch_->lastNotice.elapsed();
        const qint64 latestLeft = latestMs - watch_->burstStarted.elapsed();
        if (quietLeft > worthWaitingMs && latestLeft > 0) {
            watch_->burst.start(static_cast<int>(std::min(quietLeft, latestLeft)));
            return;
        }
        // A copy is called: the call may replace the function.
        const std::function<void()> call = watch_->changed;
        call();
    });
    watch_ = std::move(started);
}

void StorageVolumes::tableChanged()
{
    if (!watch_ || !watch_->changed) {
        return;
    }
    // A notice only notes its time: a burst costs about one reading of the
    // table, however many notices it brings.
    watch_->lastNotice.start();
    if (!watch_->burst.isActive()) {
        watch_->burstStarted.start();
        watch_->burst.start(static_cast<int>(quietMs));
    }
}

Readiness StorageVolumes::probe(const QString& mountPoint)
{
    // Opening a directory can succeed from the kernel's cache on a medium
    // that has gone, so the first entry is read too.
    const QByteArray encoded = QFile::encodeName(mountPoint);
    const std::unique_ptr<DIR, DirectoryCloser> root(::opendir(encoded.constData()));
    if (!root) {
        return readinessForError(errno);
    }
    errno = 0;
    if (::readdir(root.get()) == nullptr && errno != 0) {
        return readinessForError(errno);
    }
    // The mount table has the last word only when it knows the volume: in a
    // chroot or a container the root directory is often no mount of its own,
    // and a root that was just read is ready.
    const QStorageInfo volume(mountPoint);
    return !volume.isValid() || volume.isReady() ? Readiness::Ready : Readiness::NotReady;
}

} // namespace quillet
