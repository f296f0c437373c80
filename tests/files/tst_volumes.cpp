/*
 * Checks how volumes are chosen and how their state is judged, first on made-up input and then on
 * the running machine. Table-driven tests feed error numbers to readinessForError and mount tables
 * to driveMountPoints, so these need no particular hardware. The last two tests use StorageVolumes
 * itself, and can only check properties that hold on any machine, or directories they made.
 */
#include "fixture.h"
#include "storagevolumes.h"
#include "warnings.h"

#include <QTest>
#include <cerrno>

using namespace quillet;
using namespace quillet::testing;

// Test columns keep their values in QVariant, which has to know these types. The macro belongs
// outside any namespace and before the first use of the type in a column.
Q_DECLARE_METATYPE(quillet::Readiness)
Q_DECLARE_METATYPE(quillet::MountedVolume)

namespace {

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
    void listsTheMachinesVolumes();
    void probesRealDirectories();
};

void TestVolumes::errorsSortNotReadyFromUnreadable_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<Readiness>("readiness");
    // Error 0 stands for a read that succeeded.
    QTest::newRow("read") << 0 << Readiness::Ready;
    // From here to ESTALE the device or server behind the path doesn't answer, which may pass, so
    // the drive counts as not ready.
    QTest::newRow("no medium") << ENOMEDIUM << Readiness::NotReady;
    QTest::newRow("I/O error") << EIO << Readiness::NotReady;
    QTest::newRow("no such device or address") << ENXIO << Readiness::NotReady;
    QTest::newRow("no such device") << ENODEV << Readiness::NotReady;
    QTest::newRow("network mount cut") << ENOTCONN << Readiness::NotReady;
    QTest::newRow("stale file handle") << ESTALE << Readiness::NotReady;
    // The remaining errors concern the path, its permissions or the process itself. EMFILE, for
    // one, says nothing about the drive, so it must not be reported as not ready.
    QTest::newRow("permission denied") << EACCES << Readiness::Unreadable;
    QTest::newRow("not a directory") << ENOTDIR << Readiness::Unreadable;
    QTest::newRow("missing") << ENOENT << Readiness::Unreadable;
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

    // Root stands third in the table and still comes first. The other three are ordered by path,
    // not by their place in the table.
    QTest::newRow("root first, the others sorted")
        << QList{mounted("/mnt/floppy", "vfat"), mounted("/media/usb", "exfat"), mounted("/", "ext4"),
                 mounted("/home", "btrfs")}
        << QStringList{"/", "/home", "/media/usb", "/mnt/floppy"};
    QTest::newRow("root offered when the table lacks it") << QList<MountedVolume>{} << QStringList{"/"};
    // Here the type decides: cgroup2, binfmt_misc and autofs go although they sit under /srv, /mnt
    // and /media. An overlay on root and a tmpfs under /mnt stay.
    QTest::newRow("kernel file systems left out wherever mounted") << QList{mounted("/", "overlay"),
                                                                            mounted("/srv/groups", "cgroup2"),
                                                                            mounted("/mnt/formats", "binfmt_misc"),
                                                                            mounted("/media/auto", "autofs"),
                                                                            mounted("/mnt/data", "xfs"),
                                                                            mounted("/mnt/scratch", "tmpfs")}
                                                                   << QStringList{"/", "/mnt/data", "/mnt/scratch"};
    // Here the path decides: a tmpfs is dropped at /run, though one at /mnt/scratch is kept above.
    // /running and /devices merely begin with the same letters as /run and /dev, so they stay.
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
    // The tmpfs on /run/media itself is dropped and only the stick below it is offered. Root is
    // added because the table lacks it.
    QTest::newRow("removable media under /run/media kept")
        << QList{mounted("/run/media", "tmpfs"), mounted("/run/media/ann/STICK", "vfat")}
        << QStringList{"/", "/run/media/ann/STICK"};
    // A second mount over the same point hides the first, so /mnt/a appears once although the
    // table has it as ext4 and as nfs4.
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

void TestVolumes::listsTheMachinesVolumes()
{
    StorageVolumes volumes;
    const QStringList drives = volumes.mountPoints();

    // Must come first, as first() and begin() + 1 below need at least one entry.
    QVERIFY(!drives.isEmpty());
    QCOMPARE(drives.first(), QStringLiteral("/"));
    for (const QString& drive : drives) {
        // The slash at the end of each prefix keeps a path such as /devices from matching.
        QVERIFY2(drive != QLatin1String("/proc") && !drive.startsWith(QLatin1String("/proc/"))
                     && !drive.startsWith(QLatin1String("/sys/")) && !drive.startsWith(QLatin1String("/dev/")),
                 qPrintable(drive));
    }
    // Sorting is checked from the second entry on, since root is placed first by rule.
    QVERIFY(std::is_sorted(drives.begin() + 1, drives.end()));
    // A set drops duplicates, so equal sizes mean that no mount point is listed twice.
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

    // Lets the unprivileged user pass through the fixture's folder, so that the refusal comes from
    // the locked one.
    QVERIFY(::chmod(QFile::encodeName(fixture.path()).constData(), 0755) == 0);
    const QString locked = fixture.path() + QStringLiteral("/.hiddendir");
    QVERIFY(::chmod(QFile::encodeName(locked).constData(), 0) == 0);
    // The readiness travels as an int because negative results mean that the user could not be
    // switched. This works as long as no Readiness value is negative.
    const int result = runUnprivileged([&] { return static_cast<int>(volumes.probe(locked)); });
    ::chmod(QFile::encodeName(locked).constData(), 0755);
    if (result < 0) {
        QSKIP("Running as root and cannot switch to an unprivileged user");
    }
    QCOMPARE(static_cast<Readiness>(result), Readiness::Unreadable);
}

QTEST_GUILESS_MAIN(TestVolumes)
#include "tst_volumes.moc"
