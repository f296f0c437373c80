// SPDX-License-Identifier: GPL-3.0-or-later
// The picker's navigation without a window: which volume and directory each
// step shows, what it tells, and that each directory shown is read exactly
// once, over fake volumes and fake directories; why a real directory could
// not be read.

#include "session/picker.h"
#include "tests/support/fakes.h"
#include "tests/support/pickerdirectory.h"
#include "tests/support/warnings.h"

#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <sys/stat.h>

using namespace quillet;
using namespace quillet::testing;

namespace {

// Drives a Picker through enter, chooseVolume, volumesChanged, openDirectory and showRoot, and
// checks the PickerStep that each call returns. The fake volumes and directories record what is
// probed and read, so a test can compare those lists with the step; several clear the reads left
// by their opening enter first, to see only what the tested call did. In a step, volumes has a
// value when the volume list is to be refilled, and directoryShown is true when the directory
// lists are. Notices are compared by their wording. The last two tests differ: one asks
// refusalToAdd about a LabelJob, the other reads real directories.
QStringList texts(const QList<PickerNotice>& notices)
{
    QStringList shown;
    for (const PickerNotice& notice : notices) {
        shown += notice.text();
    }
    return shown;
}

// A picker over fake volumes and directories.
struct Navigation {
    FakeVolumes volumes;
    FakeDirectories directories;
    // The fakes are declared before the picker because members are built in that order and the
    // picker is given both. The function captures this, so a Navigation must stay where it was
    // made. Tests change the fakes after construction, and the picker sees the change at its next
    // call.
    Picker picker{volumes, [this](const QByteArray& directory) { return directories.read(directory); }};

    // The body runs after the picker is built, so the volumes are in place only from the first
    // call on the picker, not during its construction.
    explicit Navigation(const QStringList& mounted = {QStringLiteral("/")}) { volumes.volumes = mounted; }
};

const QString floppy = QStringLiteral("/mnt/floppy");

} // namespace

class PickerNavigationTest : public QObject {
    Q_OBJECT
private slots:
    void init() { failOnStrayWarnings(); }

    void firstShowingStartsWhereTheProgramStarted_data();
    void firstShowingStartsWhereTheProgramStarted();
    void laterShowingsReadTheVolumesAgainButNotTheDirectory();
    void choosingAVolumeFallsBackToTheRoot_data();
    void choosingAVolumeFallsBackToTheRoot();
    void mountTableChanges_data();
    void mountTableChanges();
    void mountTableChangeOutsideTheListShowsNothing();
    void openingADirectoryReadsItOnceByItsBytes();
    void clearShowsTheRootReadOnceEachTime();
    void addIsRefused_data();
    void addIsRefused();
    void unreadableDirectoryIsToldWhy();
};

// The column mounted is what the fake mount table holds; volumes is the list the picker must show
// for it. They differ only in the row where the root is missing from the mount table.
void PickerNavigationTest::firstShowingStartsWhereTheProgramStarted_data()
{
    QTest::addColumn<QStringList>("mounted");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("volumes");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("directory");

    // One volume is mounted inside another, so that a path can lie on several of them and the
    // choice between them shows.
    const QStringList usb{"/", "/media/usb", "/media/usb/inner"};
    QTest::newRow("on the root volume") << QStringList{"/"} << "/home/user" << QStringList{"/"} << "/"
                                        << "/home/user";
    // The path /media/usb/docs lies under both / and /media/usb, but not under /media/usb/inner,
    // so /media/usb is the deepest match.
    QTest::newRow("on a mounted volume: the deepest that holds it") << usb << "/media/usb/docs" << usb << "/media/usb"
                                                                    << "/media/usb/docs";
    // As plain text /media/usb2/x starts with /media/usb, but the next character is 2 and not a
    // slash, so only / holds it.
    QTest::newRow("a volume whose name merely starts the same is not its volume")
        << usb << "/media/usb2/x" << usb << "/"
        << "/media/usb2/x";
    // The "." is dropped, "a/.." cancels out and the last slash goes, which leaves /media/usb/b.
    // That cleaned path is also the one read.
    QTest::newRow("dots and a trailing slash cleaned") << usb << "/media/usb/./a/../b/" << usb << "/media/usb"
                                                       << "/media/usb/b";
    QTest::newRow("no start directory: the root") << QStringList{"/"} << "" << QStringList{"/"} << "/"
                                                  << "/";
    // The start is the mount point itself, which counts as being on that volume.
    QTest::newRow("a mount table without the root: the root listed first")
        << QStringList{"/media/usb"} << "/media/usb" << QStringList{"/", "/media/usb"} << "/media/usb"
        << "/media/usb";
}

void PickerNavigationTest::firstShowingStartsWhereTheProgramStarted()
{
    QFETCH(QStringList, mounted);
    QFETCH(QString, start);
    QFETCH(QStringList, volumes);
    QFETCH(QString, volume);
    QFETCH(QString, directory);
    Navigation navigation(mounted);

    const PickerStep step = navigation.picker.enter(start);

    QVERIFY(step.volumes);
    QVERIFY(step.directoryShown);
    QCOMPARE(step.volumes.value(), volumes);
    QCOMPARE(step.volume, volume);
    // The step and the fake hold directories as bytes in the file system's encoding, so the
    // table's text is encoded before comparing.
    QCOMPARE(step.directory, QFile::encodeName(directory));
    // Comparing the whole list checks two things at once: the right directory was read, and
    // nothing else was read, not even the same one again.
    QCOMPARE(navigation.directories.reads, QList<QByteArray>{QFile::encodeName(directory)});
    // Where the program started is shown as it is: nothing probed, nothing told.
    QVERIFY(navigation.volumes.probed.isEmpty());
    QVERIFY(step.notices.isEmpty());
}

void PickerNavigationTest::laterShowingsReadTheVolumesAgainButNotTheDirectory()
{
    Navigation navigation;
    navigation.picker.enter(QStringLiteral("/home"));
    // Mounted between the two showings, so the second enter has a change to find.
    navigation.volumes.volumes.append(floppy);

    // The start directory counts only the first time. /elsewhere is neither shown nor read, which
    // is why the number of reads below is still 1.
    const PickerStep step = navigation.picker.enter(QStringLiteral("/elsewhere"));

    QVERIFY(step.volumes);
    QVERIFY(!step.directoryShown);
    QCOMPARE(step.volumes.value(), (QStringList{QStringLiteral("/"), floppy}));
    QCOMPARE(step.volume, QStringLiteral("/")); // the drive list keeps its choice
    QCOMPARE(navigation.directories.reads.size(), 1);
    QVERIFY(step.notices.isEmpty());
}

void PickerNavigationTest::choosingAVolumeFallsBackToTheRoot_data()
{
    QTest::addColumn<QString>("chosen");
    // Readiness goes through the table as an int, which needs no meta-type declaration, and is
    // cast back in the test.
    QTest::addColumn<int>("chosenReadiness");
    QTest::addColumn<int>("rootReadiness");
    QTest::addColumn<QStringList>("notices");
    QTest::addColumn<QStringList>("probed");
    QTest::addColumn<QString>("directory"); // empty: none shown, and none read

    const int ready = int(Readiness::Ready);
    const int notReady = int(Readiness::NotReady);
    const int unreadable = int(Readiness::Unreadable);
    const QString notReadyFloppy = QStringLiteral("Drive /mnt/floppy is not ready insert disk");
    // Only the floppy is probed: the root is not asked about when the chosen volume is ready.
    QTest::newRow("ready: its root") << floppy << ready << ready << QStringList{} << QStringList{floppy} << floppy;
    QTest::newRow("no medium: told, then the root volume")
        << floppy << notReady << ready << QStringList{notReadyFloppy} << QStringList{floppy, "/"} << "/";
    // The same fallback as with no medium, but without a notice. Only the root itself is told as
    // unreadable, as two of the rows below show.
    QTest::newRow("permission denied: silently the root volume")
        << floppy << unreadable << ready << QStringList{} << QStringList{floppy, "/"} << "/";
    // The notices come in the order of the probes, the chosen volume first and then the root.
    QTest::newRow("the root not ready either: told for each, no directory")
        << floppy << notReady << notReady
        << QStringList{notReadyFloppy, QStringLiteral("Drive / is not ready insert disk")} << QStringList{floppy, "/"}
        << "";
    QTest::newRow("the root unreadable: told it cannot be read, no directory")
        << floppy << notReady << unreadable << QStringList{notReadyFloppy, QStringLiteral("Drive / cannot be read")}
        << QStringList{floppy, "/"} << "";
    // The root has nothing to fall back to: it is probed once, not a second time as its own
    // fallback, so there is a single notice.
    QTest::newRow("the root itself chosen and unreadable: told once")
        << "/" << unreadable << unreadable << QStringList{QStringLiteral("Drive / cannot be read")} << QStringList{"/"}
        << "";
}

void PickerNavigationTest::choosingAVolumeFallsBackToTheRoot()
{
    QFETCH(QString, chosen);
    QFETCH(int, chosenReadiness);
    QFETCH(int, rootReadiness);
    QFETCH(QStringList, notices);
    QFETCH(QStringList, probed);
    QFETCH(QString, directory);
    Navigation navigation({QStringLiteral("/"), floppy});
    navigation.picker.enter(QStringLiteral("/home"));
    // Drops the read of /home made by enter, so that the list holds only what chooseVolume reads.
    navigation.directories.reads.clear();
    navigation.volumes.readiness.insert(chosen, Readiness(chosenReadiness));
    // With the root itself chosen, chosenReadiness is the value that counts, so rootReadiness must
    // not be written over it.
    if (chosen != QStringLiteral("/")) {
        navigation.volumes.readiness.insert(QStringLiteral("/"), Readiness(rootReadiness));
    }
    // Only the directory expected to be shown is given a file. Finding a.txt in the step then
    // proves that its contents came from that directory.
    navigation.directories.contents.insert(QFile::encodeName(directory), {{}, {QStringLiteral("a.txt")}, 0});

    const PickerStep step = navigation.picker.chooseVolume(chosen);

    QCOMPARE(texts(step.notices), notices);
    QCOMPARE(navigation.volumes.probed, probed);
    QVERIFY(!step.volumes);
    // True even when no directory could be shown: the lists must still change, to empty, or they
    // would go on showing the old directory.
    QVERIFY(step.directoryShown);
    // The drive list shows the volume whose directory the lists show.
    QCOMPARE(step.volume, directory == floppy ? floppy : QStringLiteral("/"));
    QCOMPARE(step.directory, QFile::encodeName(directory));
    if (directory.isEmpty()) {
        QVERIFY(navigation.directories.reads.isEmpty());
        QVERIFY(step.contents.files.isEmpty());
        QCOMPARE(step.contents.error, 0); // nothing more to tell than the notices
    } else {
        QCOMPARE(navigation.directories.reads, QList<QByteArray>{QFile::encodeName(directory)});
        QCOMPARE(step.contents.files, QStringList{QStringLiteral("a.txt")});
    }
}

void PickerNavigationTest::mountTableChanges_data()
{
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("rootReadiness");
    QTest::addColumn<QStringList>("notices");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QList<QByteArray>>("reads"); // after the change

    const QString stick = QStringLiteral("/media/stick");
    const QString gone = QStringLiteral("Drive /media/stick is not ready insert disk");
    // The floppy is new, so the volume list is refilled, but the stick's directory is not read
    // again.
    QTest::newRow("the chosen one still mounted: the lists stay")
        << QStringList{"/", stick, floppy} << int(Readiness::Ready) << QStringList{} << stick << QList<QByteArray>{};
    QTest::newRow("the chosen one gone: told as not ready, back to the root")
        << QStringList{"/", floppy} << int(Readiness::Ready) << QStringList{gone} << "/" << QList<QByteArray>{"/"};
    QTest::newRow("the chosen one gone and the root not ready: no directory")
        << QStringList{"/"} << int(Readiness::NotReady)
        << QStringList{gone, QStringLiteral("Drive / is not ready insert disk")} << "/" << QList<QByteArray>{};
}

void PickerNavigationTest::mountTableChanges()
{
    QFETCH(QStringList, after);
    QFETCH(int, rootReadiness);
    QFETCH(QStringList, notices);
    QFETCH(QString, volume);
    QFETCH(QList<QByteArray>, reads);
    Navigation navigation({QStringLiteral("/"), QStringLiteral("/media/stick")});
    // Starting inside the stick makes it the chosen volume, the one whose loss the rows are about.
    navigation.picker.enter(QStringLiteral("/media/stick/docs"));
    navigation.directories.reads.clear();
    navigation.volumes.readiness.insert(QStringLiteral("/"), Readiness(rootReadiness));
    // Replacing the list stands for mounting and unmounting; the picker learns of it only through
    // volumesChanged.
    navigation.volumes.volumes = after;

    const PickerStep step = navigation.picker.volumesChanged();

    QVERIFY(step.volumes);
    // Each row's list already starts with the root, so the picker has nothing to add and the two
    // lists must be equal.
    QCOMPARE(step.volumes.value(), after);
    QCOMPARE(texts(step.notices), notices);
    QCOMPARE(step.volume, volume);
    QCOMPARE(navigation.directories.reads, reads);
    // In this table a row has notices exactly when the chosen volume is gone, so they stand in for
    // a column of their own. The last row reads nothing and still counts as shown, because its
    // lists are emptied.
    QCOMPARE(step.directoryShown, !notices.isEmpty());
}

void PickerNavigationTest::mountTableChangeOutsideTheListShowsNothing()
{
    // The mount table lacks the root on purpose. The picker shows / and /media/stick while the
    // table holds only /media/stick; if those two were compared as they are, every call would look
    // like a change.
    Navigation navigation({QStringLiteral("/media/stick")});
    navigation.picker.enter(QStringLiteral("/media/stick/docs"));
    navigation.directories.reads.clear();

    // The same volumes, "/" again added by the picker: nothing to refill.
    PickerStep step = navigation.picker.volumesChanged();
    QVERIFY(!step.volumes);
    QVERIFY(!step.directoryShown);
    QVERIFY(step.notices.isEmpty());
    QCOMPARE(step.volume, QStringLiteral("/media/stick"));

    // Shown again after Done, unchanged: the same.
    step = navigation.picker.enter(QStringLiteral("/elsewhere"));
    QVERIFY(!step.volumes);
    QVERIFY(!step.directoryShown);
    QVERIFY(navigation.directories.reads.isEmpty());
    QVERIFY(navigation.volumes.probed.isEmpty());

    // A change after one that showed nothing is still seen.
    navigation.volumes.volumes.append(floppy);
    step = navigation.picker.volumesChanged();
    QVERIFY(step.volumes);
    // The root is put in front again, and the volumes after it keep the mount table's order.
    QCOMPARE(step.volumes.value(), (QStringList{QStringLiteral("/"), QStringLiteral("/media/stick"), floppy}));
}

void PickerNavigationTest::openingADirectoryReadsItOnceByItsBytes()
{
    Navigation navigation({QStringLiteral("/"), QStringLiteral("/media/usb")});
    navigation.picker.enter(QStringLiteral("/media/usb"));
    // The bytes ff and fe are not valid UTF-8. A name like this would not survive a trip through
    // QString, so the picker must hand on the bytes it was given.
    const QByteArray notUtf8("/media/usb/\xff\xfe");
    // A subdirectory carries its name as bytes, for opening it, and a text beside it; files are
    // text only. The last value is the errno, 0 when the read succeeded.
    const DirectoryContents inside{{{"deeper", QStringLiteral("deeper")}}, {QStringLiteral("inside.txt")}, 0};
    navigation.directories.contents.insert(notUtf8, inside);

    const PickerStep step = navigation.picker.openDirectory(notUtf8);

    // The reads were not cleared here, so the first one is from enter.
    QCOMPARE(navigation.directories.reads, (QList<QByteArray>{"/media/usb", notUtf8}));
    QVERIFY(step.directoryShown);
    QVERIFY(!step.volumes);
    QCOMPARE(step.directory, notUtf8);
    QCOMPARE(step.volume, QStringLiteral("/media/usb")); // its ancestors still start there
    QCOMPARE(step.contents.subdirectories.size(), 1);
    QCOMPARE(step.contents.subdirectories.at(0).name, QByteArray("deeper"));
    QCOMPARE(step.contents.files, inside.files);
    QVERIFY(navigation.volumes.probed.isEmpty());

    // One that cannot be read comes with its errno, for the file list to tell.
    navigation.directories.contents.insert("/media/usb/gone", {{}, {}, ENOENT});
    QCOMPARE(navigation.picker.openDirectory("/media/usb/gone").contents.error, ENOENT);
}

void PickerNavigationTest::clearShowsTheRootReadOnceEachTime()
{
    // Before the picker was ever shown: the volumes are read too.
    Navigation navigation({QStringLiteral("/"), floppy});
    PickerStep step = navigation.picker.showRoot();
    QVERIFY(step.volumes);
    QVERIFY(step.directoryShown);
    QCOMPARE(step.volume, QStringLiteral("/"));
    QCOMPARE(navigation.directories.reads, QList<QByteArray>{"/"});

    // Shown after that, the lists stay at the root as read.
    step = navigation.picker.enter(QStringLiteral("/home"));
    // showRoot counts as the first showing, so /home is ignored here as any start directory is on
    // a later enter.
    QVERIFY(!step.directoryShown);
    QCOMPARE(navigation.directories.reads.size(), 1);

    // Cleared again at the root: the same directory, read afresh.
    step = navigation.picker.showRoot();
    QVERIFY(!step.volumes);
    QVERIFY(step.directoryShown);
    // One read for each showRoot and none for the enter between them.
    QCOMPARE(navigation.directories.reads, (QList<QByteArray>{"/", "/"}));
    QVERIFY(navigation.volumes.probed.isEmpty());
}

void PickerNavigationTest::addIsRefused_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("comments"); // written, from the last line up
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("refusal"); // empty: added

    const QStringList nine{"a", "b", "c", "d", "e", "f", "g", "h", "i"};
    // Both refusals are compared letter for letter with what refusalToAdd says, so a change of
    // wording there has to be made here too.
    const QString exists = QStringLiteral("The item already existe");
    const QString full = QStringLiteral("The Maximun of items has been reched");
    QTest::newRow("a first entry") << QStringList{} << 0 << "REPORT"
                                   << "";
    QTest::newRow("the same entry again") << QStringList{"REPORT"} << 0 << "REPORT" << exists;
    QTest::newRow("another case is another entry") << QStringList{"REPORT"} << 0 << "report"
                                                   << "";
    // Entries and written comments share ten places: nine and none leave one free.
    QTest::newRow("nine entries: the tenth fits") << nine << 0 << "j"
                                                  << "";
    QTest::newRow("ten entries: full") << nine + QStringList{"j"} << 0 << "k" << full;
    // 7 + 3 = 10, so the places are taken although there are fewer than ten entries. In the next
    // row 6 + 3 = 9 leaves one.
    QTest::newRow("seven entries and three comments: full") << nine.mid(0, 7) << 3 << "k" << full;
    QTest::newRow("six entries and three comments: one more fits") << nine.mid(0, 6) << 3 << "k"
                                                                   << "";
    QTest::newRow("ten comments: not even the first") << QStringList{} << 10 << "a" << full;
    // Both refusals would apply here, so this row fixes their order: the duplicate is looked for
    // before the room is counted.
    QTest::newRow("there already and full: told it is there") << nine + QStringList{"j"} << 0 << "a" << exists;
}

void PickerNavigationTest::addIsRefused()
{
    QFETCH(QStringList, entries);
    QFETCH(int, comments);
    QFETCH(QString, entry);
    QFETCH(QString, refusal);
    LabelJob job;
    // Copies from the first place on without checking the room, so a row must not have more
    // entries than the job has places for. The longest rows have ten.
    std::copy(entries.begin(), entries.end(), job.entries.begin());
    for (int i = 0; i < comments; ++i) {
        // Fills from the end: with three comments the indexes are printLines - 1, - 2 and - 3.
        // Entries grow from the front and comments from the back.
        job.comments.at(static_cast<std::size_t>(printLines - 1 - i)) = QStringLiteral("c");
    }

    const std::optional<PickerNotice> refused = refusalToAdd(entry, job);

    // No refusal becomes a null string, which equals the table's empty one.
    QCOMPARE(refused ? refused->text() : QString(), refusal);
}

void PickerNavigationTest::unreadableDirectoryIsToldWhy()
{
    PickerDirectory fixture;
    QVERIFY(fixture.make());
    FakeVolumes volumes;
    // The directories are read for real while the volumes stay fake, so a read can fail with a
    // true errno and a volume's readiness can still be set by hand.
    Picker picker(volumes, readDirectory);
    QCOMPARE(picker.enter(fixture.path()).unreadable, std::nullopt);

    const QString missing = fixture.path() + QStringLiteral("/missing");
    const PickerStep gone = picker.openDirectory(QFile::encodeName(missing));
    // A directory that cannot be read still counts as shown, with empty lists. The failure is told
    // in unreadable and not as a notice, as the next checks require.
    QVERIFY(gone.directoryShown && gone.contents.files.isEmpty());
    QCOMPARE(gone.notices, QList<PickerNotice>{});
    QVERIFY(gone.unreadable);
    QCOMPARE(gone.unreadable->text(), QStringLiteral("The directory ") + missing + QStringLiteral(" cannot be read: ")
                                          + qt_error_string(ENOENT));

    // No volume could be read, so no directory at all: nothing to say of one.
    volumes.readiness.insert(QStringLiteral("/"), Readiness::Unreadable);
    // When there is no directory to show, the notice about the volume is all there is to tell, so
    // unreadable stays empty.
    QCOMPARE(picker.chooseVolume(QStringLiteral("/")).unreadable, std::nullopt);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    // QTemporaryDir makes its directory for the owner alone. Letting others pass through it means
    // that the refusal below comes from the mode of locked itself.
    QVERIFY(::chmod(QFile::encodeName(root.path()).constData(), 0755) == 0);
    QVERIFY(makeDirectory(root.path(), "locked"));
    const QString locked = root.path() + QStringLiteral("/locked");
    // Made while the directory can still be written to. If the file turned up in the step's list,
    // the refusal did not work.
    QVERIFY(makeFile(locked, "inside.txt"));
    // Mode 0 stops even the owner from reading, but not root, hence the switch to an unprivileged
    // user below.
    QVERIFY(::chmod(QFile::encodeName(locked).constData(), 0) == 0);
    // The result is a sum of flags: 1 when files were listed, 2 when the text was missing or
    // wrong, 3 for both and 0 when all is well. A negative number is not from these checks: it
    // means that the user could not be switched.
    const int failures = runUnprivileged([&] {
        const PickerStep step = picker.openDirectory(QFile::encodeName(locked));
        const bool told =
            step.unreadable
            && step.unreadable->text()
                   == QStringLiteral("The directory ") + locked + QStringLiteral(" cannot be read: Permission denied");
        return (step.contents.files.isEmpty() ? 0 : 1) + (told ? 0 : 2);
    });
    ::chmod(QFile::encodeName(locked).constData(), 0755);
    // The skip leaves the function, so the mode is put back before it; otherwise the temporary
    // directory could not be emptied and removed.
    if (failures < 0) {
        QSKIP("Running as root and cannot switch to an unprivileged user");
    }
    QCOMPARE(failures, 0);
}

QTEST_MAIN(PickerNavigationTest)
#include "tst_pickernavigation.moc"
