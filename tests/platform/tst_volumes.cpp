// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/storagevolumes.h"
#include "tests/support/pickerdirectory.h"
#include "tests/support/warnings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <sched.h>
#include <sys/mount.h>

using namespace quillet;
using namespace quillet::testing;

// Takes the finding of drives step by step: errno values become a readiness, lines of mount table
// text become pairs of mount point and type, and those pairs become the list of drives offered.
// The tests for these steps are driven by tables of rows. The later tests use StorageVolumes
// itself, on the machine's own table, on real mounts or on a table written to a file. Its watch
// calls back only through the event loop, so those tests let the loop run before they look at a
// count.
Q_DECLARE_METATYPE(quillet::Readiness)
Q_DECLARE_METATYPE(quillet::MountedVolume)

namespace {

// Decodes the mount point as UTF-8, so a path with other bytes in it needs QFile::decodeName
// instead, as one mountinfo row below does.
MountedVolume mounted(const char* mountPoint, const char* type)
{
    return {QString::fromUtf8(mountPoint), QByteArray(type)};
}

} // namespace

class TestVolumes : public QObject {
    Q_OBJECT
private slots:
    void init() { failOnStrayWarnings(); }

    void errorsSortNotReadyFromUnreadable_data();
    void errorsSortNotReadyFromUnreadable();
    void mountTableKeepsRealFileSystems_data();
    void mountTableKeepsRealFileSystems();
    void mountInfoLinesGiveMountPointAndType_data();
    void mountInfoLinesGiveMountPointAndType();
    void watchSeesAMountComeAndGo();
    void burstOfChangesIsToldOnce();
    void listsTheMachinesVolumes();
    void probesRealDirectories();
};

void TestVolumes::errorsSortNotReadyFromUnreadable_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<Readiness>("readiness");
    // Zero stands for a read that succeeded. The rows down to ESTALE are failures of the device or
    // the server behind the path, the rest are failures of the path, the rights or the process.
    QTest::newRow("read") << 0 << Readiness::Ready;
    QTest::newRow("no medium") << ENOMEDIUM << Readiness::NotReady;
    QTest::newRow("I/O error") << EIO << Readiness::NotReady;
    QTest::newRow("no such device or address") << ENXIO << Readiness::NotReady;
    QTest::newRow("no such device") << ENODEV << Readiness::NotReady;
    QTest::newRow("network mount cut") << ENOTCONN << Readiness::NotReady;
    QTest::newRow("stale file handle") << ESTALE << Readiness::NotReady;
    QTest::newRow("permission denied") << EACCES << Readiness::Unreadable;
    QTest::newRow("not a directory") << ENOTDIR << Readiness::Unreadable;
    QTest::newRow("missing") << ENOENT << Readiness::Unreadable;
    // Running out of descriptors says nothing about the drive, so it is not taken as a drive that
    // isn't ready.
    QTest::newRow("too many open files") << EMFILE << Readiness::Unreadable;
}

void TestVolumes::errorsSortNotReadyFromUnreadable()
{
    QFETCH(int, error);
    QFETCH(Readiness, readiness);
    QCOMPARE(readinessForError(error), readiness);
}

void TestVolumes::mountTableKeepsRealFileSystems_data()
{
    QTest::addColumn<QList<MountedVolume>>("table");
    QTest::addColumn<QStringList>("drives");

    QTest::newRow("root first, the others sorted")
        << QList{mounted("/mnt/floppy", "vfat"), mounted("/media/usb", "exfat"), mounted("/", "ext4"),
                 mounted("/home", "btrfs")}
        << QStringList{"/", "/home", "/media/usb", "/mnt/floppy"};
    // The root is added even to an empty table, so the list of drives always has a first element.
    QTest::newRow("root offered when the table lacks it") << QList<MountedVolume>{} << QStringList{"/"};
    // Here the type decides: cgroup2, binfmt_misc and autofs go although /srv, /mnt and /media are
    // ordinary places. The tmpfs stays, which the watch test relies on when it mounts one and
    // looks for it in the list.
    QTest::newRow("kernel file systems left out wherever mounted") << QList{mounted("/", "overlay"),
                                                                            mounted("/srv/groups", "cgroup2"),
                                                                            mounted("/mnt/formats", "binfmt_misc"),
                                                                            mounted("/media/auto", "autofs"),
                                                                            mounted("/mnt/data", "xfs"),
                                                                            mounted("/mnt/scratch", "tmpfs")}
                                                                   << QStringList{"/", "/mnt/data", "/mnt/scratch"};
    // Here the path decides, since the row above keeps a tmpfs elsewhere. "/running" begins with
    // "/run" and "/devices" with "/dev" as plain strings, so a prefix counts only when a slash or
    // the end follows it.
    QTest::newRow("system trees left out by whole path components")
        << QList{mounted("/proc", "proc"),
                 mounted("/sys/fs/cgroup", "tmpfs"),
                 mounted("/dev/shm", "tmpfs"),
                 mounted("/run", "tmpfs"),
                 mounted("/run/user/1000/doc", "fuse.portal"),
                 mounted("/snap/core22/1380", "squashfs"),
                 mounted("/running", "ext4"),
                 mounted("/devices", "ext4"),
                 mounted("/", "ext4")}
        << QStringList{"/", "/devices", "/running"};
    // An exception within /run: the tmpfs on /run/media itself is dropped and what is mounted
    // below it is kept. The root is not in this table and is added.
    QTest::newRow("removable media under /run/media kept")
        << QList{mounted("/run/media", "tmpfs"), mounted("/run/media/ann/STICK", "vfat")}
        << QStringList{"/", "/run/media/ann/STICK"};
    // Mounts stacked on one point give one drive. The list holds paths only, so which of the two
    // types counted cannot be seen here.
    QTest::newRow("each mount point once")
        << QList{mounted("/mnt/a", "ext4"), mounted("/", "ext4"), mounted("/mnt/a", "nfs4"), mounted("/", "overlay")}
        << QStringList{"/", "/mnt/a"};
}

void TestVolumes::mountTableKeepsRealFileSystems()
{
    QFETCH(QList<MountedVolume>, table);
    QFETCH(QStringList, drives);
    QCOMPARE(driveMountPoints(table), drives);
}

void TestVolumes::mountInfoLinesGiveMountPointAndType_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QList<MountedVolume>>("volumes");

    // The mount point is the fifth field of a line, and the type is the first field after the lone
    // "-".
    QTest::newRow("fields as the kernel writes them")
        << QByteArray("22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                      "35 22 0:30 / /media/usb rw,nosuid - vfat /dev/sdb1 rw,fmask=0022\n")
        << QList{mounted("/", "ext4"), mounted("/media/usb", "vfat")};
    // The fields before the "-" vary in number, so the type has no fixed place: it is the eighth
    // field in the first line and the eleventh in the second.
    QTest::newRow("no optional fields, or several")
        << QByteArray("40 22 0:31 / /mnt/a rw - nfs4 server:/a rw\n"
                      "41 22 0:32 / /mnt/b rw shared:5 master:2 propagate_from:1 - fuse.sshfs host: rw\n")
        << QList{mounted("/mnt/a", "nfs4"), mounted("/mnt/b", "fuse.sshfs")};
    // Each escape is a backslash and three octal digits: 040 is a space, 011 a tab, 012 a newline
    // and 134 a backslash. Lines and fields must be split before these are decoded, or the decoded
    // characters would split the name.
    QTest::newRow("a space, a tab, a newline and a backslash escaped")
        << QByteArray("42 22 0:33 / /media/My\\040Disk\\011one\\012two\\134three rw - vfat /dev/sdc1 rw\n")
        << QList{mounted("/media/My Disk\tone\ntwo\\three", "vfat")};
    // Trimming a field after decoding it would lose the space or the tab.
    QTest::newRow("a name ending in a space, a tab or a backslash")
        << QByteArray("42 22 0:33 / /media/a\\040 rw - vfat /dev/sdc1 rw\n"
                      "43 22 0:33 / /media/b\\011 rw - vfat /dev/sdc2 rw\n"
                      "44 22 0:33 / /media/c\\134 rw - vfat /dev/sdc3 rw\n")
        << QList{mounted("/media/a ", "vfat"), mounted("/media/b\t", "vfat"), mounted("/media/c\\", "vfat")};
    QTest::newRow("a bind mount's root is not its mount point")
        << QByteArray("43 22 8:1 /srv/data /mnt/data rw - ext4 /dev/sda1 rw\n") << QList{mounted("/mnt/data", "ext4")};
    // Only two digits follow the backslash, so nothing is decoded. The line also has no newline at
    // its end and still counts.
    QTest::newRow("an escape cut short stays as it is")
        << QByteArray("44 22 0:34 / /mnt/odd\\04 rw - tmpfs tmpfs rw") << QList{mounted("/mnt/odd\\04", "tmpfs")};
    QTest::newRow("a name that is not UTF-8 decoded as file names are")
        << QByteArray("45 22 0:35 / /mnt/\xff rw - ext4 /dev/sdd1 rw\n")
        << QList{MountedVolume{QFile::decodeName("/mnt/\xff"), "ext4"}};
    // Each faulty line is passed over by itself: the empty one, the one with no "-" and the one
    // with nothing after it. The good line that follows is still read.
    QTest::newRow("lines without a separator or a type left out") << QByteArray(
        "\n46 22 0:36 / /mnt/short rw\n47 22 0:37 / /mnt/untyped rw -\n48 22 0:38 / /mnt/ok rw - xfs d rw\n")
                                                                  << QList{mounted("/mnt/ok", "xfs")};
    QTest::newRow("an empty table") << QByteArray() << QList<MountedVolume>{};
}

void TestVolumes::mountInfoLinesGiveMountPointAndType()
{
    QFETCH(QByteArray, table);
    QFETCH(QList<MountedVolume>, volumes);
    const QList<MountedVolume> parsed = parseMountInfo(table);
    // Comes before the loop because a failed QCOMPARE returns, which keeps at(i) within both
    // lists.
    QCOMPARE(parsed.size(), volumes.size());
    for (qsizetype i = 0; i < parsed.size(); ++i) {
        QCOMPARE(parsed.at(i).mountPoint, volumes.at(i).mountPoint);
        QCOMPARE(parsed.at(i).fileSystemType, volumes.at(i).fileSystemType);
    }
}

// In a mount namespace of this process's own, private so that nothing
// mounted here reaches the machine, a tmpfs mounted while the watch runs is
// seen and listed, and seen going. The namespace lasts as long as the test
// process and holds copies of the machine's mounts, so the other tests see
// the same table.
void TestVolumes::watchSeesAMountComeAndGo()
{
    // The order matters: if unshare fails, the || keeps the mount call from changing propagation
    // in the machine's own namespace. MS_REC carries the private setting to every mount below the
    // root.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        QSKIP("Cannot make a private mount namespace here (needs root)");
    }
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString point = root.path();
    const QByteArray encoded = QFile::encodeName(point);

    StorageVolumes volumes;
    StorageVolumes stopped;
    int changes = 0;
    int stoppedChanges = 0;
    volumes.watch([&changes] { ++changes; });
    stopped.watch([&stoppedChanges] { ++stoppedChanges; });
    // An empty function ends a watch. This one ends before any mount, so its count must still be 0
    // after both changes.
    stopped.watch({});
    QVERIFY(!volumes.mountPoints().contains(point));
    QCoreApplication::processEvents();
    QCOMPARE(changes, 0); // nothing has changed yet

    if (::mount("quillet-test", encoded.constData(), "tmpfs", 0, nullptr) != 0) {
        QSKIP("Cannot mount a tmpfs here");
    }
    QTRY_VERIFY(changes > 0);
    QVERIFY(volumes.mountPoints().contains(point));
    QCOMPARE(volumes.probe(point), Readiness::Ready);

    // Starts the count afresh, so that the next wait is met by the unmount and not by the earlier
    // mount.
    changes = 0;
    QCOMPARE(::umount(encoded.constData()), 0);
    QTRY_VERIFY(changes > 0);
    QVERIFY(!volumes.mountPoints().contains(point));
    QCOMPARE(stoppedChanges, 0);

    // A watch that stops itself from its call is called once.
    changes = 0;
    // Replaces the stored function while that function is running, so watch() has to bear being
    // called from inside its own call.
    volumes.watch([&] {
        ++changes;
        volumes.watch({});
    });
    StorageVolumes witness;
    int witnessed = 0;
    // Goes on watching, so its count shows that the notices did arrive. A count of 1 in the other
    // then means it kept silent, not that nothing was told.
    witness.watch([&witnessed] { ++witnessed; });
    QCOMPARE(::mount("quillet-test", encoded.constData(), "tmpfs", 0, nullptr), 0);
    QTRY_VERIFY(witnessed > 0);
    QCOMPARE(::umount(encoded.constData()), 0);
    QTRY_VERIFY(witnessed > 1);
    QCOMPARE(changes, 1);
}

// Over a made-up table, whose changes are told by hand as the kernel's
// notices would be. A witness watching the same table, told after the rest,
// is called after anything the burst could still have set off.
void TestVolumes::burstOfChangesIsToldOnce()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mountinfo"));
    QFile table(path);
    QVERIFY(table.open(QIODevice::WriteOnly));
    table.write("22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                "30 22 8:17 / /media/stick rw,nosuid shared:7 - vfat /dev/sdb1 rw\n");
    // Flushes the buffered text to the file before StorageVolumes reads it.
    table.close();
    StorageVolumes volumes(path);
    QCOMPARE(volumes.mountPoints(), (QStringList{QStringLiteral("/"), QStringLiteral("/media/stick")}));

    int changes = 0;
    volumes.watch([&changes] { ++changes; });
    StorageVolumes witness(path);
    int witnessed = 0;
    witness.watch([&witnessed] { ++witnessed; });
    // Sends the witness one notice and runs the event loop until it is told, giving false if the
    // wait times out.
    const auto afterTheBurst = [&] {
        const int before = witnessed;
        witness.tableChanged();
        return QTest::qWaitFor([&] { return witnessed > before; });
    };

    // All hundred notices come without a turn of the event loop between them.
    for (int i = 0; i < 100; ++i) {
        volumes.tableChanged();
    }
    QCOMPARE(changes, 0); // told once the burst is over, never from inside a notice
    // Passes as soon as the count reaches 1, so a second call coming late would slip by. That is
    // why the count is compared again after the witness.
    QTRY_COMPARE(changes, 1);
    QVERIFY(afterTheBurst());
    QCOMPARE(changes, 1);

    // A burst waiting when the watch stops is no one's.
    volumes.tableChanged();
    volumes.watch({});
    QVERIFY(afterTheBurst());
    QCOMPARE(changes, 1);

    // A stream of notices closer together than the burst's quiet period is
    // still told while it goes on.
    volumes.watch([&changes] { ++changes; });
    // Ticks every 5 ms and is not stopped before the check. A wait that merely began again at each
    // notice would never run out, and the count would stay at 1. Declared after the volumes, the
    // timer is destroyed before them.
    QTimer stream;
    QObject::connect(&stream, &QTimer::timeout, &stream, [&volumes] { volumes.tableChanged(); });
    stream.start(5);
    QTRY_VERIFY(changes > 1);
}

void TestVolumes::listsTheMachinesVolumes()
{
    StorageVolumes volumes;
    const QStringList drives = volumes.mountPoints();

    QVERIFY(!drives.isEmpty());
    QCOMPARE(drives.first(), QStringLiteral("/"));
    for (const QString& drive : drives) {
        QVERIFY2(drive != QLatin1String("/proc") && !drive.startsWith(QLatin1String("/proc/"))
                     && !drive.startsWith(QLatin1String("/sys/")) && !drive.startsWith(QLatin1String("/dev/")),
                 qPrintable(drive));
    }
    // Skipping the first element is valid because the list was found not to be empty above.
    QVERIFY(std::is_sorted(drives.begin() + 1, drives.end()));
    QCOMPARE(QSet<QString>(drives.begin(), drives.end()).size(), drives.size());
    QCOMPARE(volumes.probe(QStringLiteral("/")), Readiness::Ready);
}

void TestVolumes::probesRealDirectories()
{
    PickerDirectory fixture;
    QVERIFY(fixture.make());
    StorageVolumes volumes;

    QCOMPARE(volumes.probe(fixture.path()), Readiness::Ready);
    QCOMPARE(volumes.probe(fixture.path() + QStringLiteral("/sub-\u00e9")), Readiness::Ready);
    QCOMPARE(volumes.probe(fixture.path() + QStringLiteral("/missing")), Readiness::Unreadable);
    QCOMPARE(volumes.probe(fixture.path() + QStringLiteral("/Makefile")), Readiness::Unreadable);

    // Lets another user pass through the parent, so that a refusal can come only from the locked
    // directory's own mode.
    QVERIFY(::chmod(QFile::encodeName(fixture.path()).constData(), 0755) == 0);
    const QString locked = fixture.path() + QStringLiteral("/.hiddendir");
    QVERIFY(::chmod(QFile::encodeName(locked).constData(), 0) == 0);
    // Root is not held back by mode bits, so the probe runs as another user. A negative result
    // means the switch failed, and the mode is put back before a skip or a failure can return.
    const int result = runUnprivileged([&] { return static_cast<int>(volumes.probe(locked)); });
    ::chmod(QFile::encodeName(locked).constData(), 0755);
    if (result < 0) {
        QSKIP("Running as root and cannot switch to an unprivileged user");
    }
    QCOMPARE(static_cast<Readiness>(result), Readiness::Unreadable);
}

// Supplies a QCoreApplication, which the watches and timers need for their events, without asking
// for a display.
QTEST_GUILESS_MAIN(TestVolumes)
#include "tst_volumes.moc"
