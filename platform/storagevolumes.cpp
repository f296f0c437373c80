#include "storagevolumes.h"

#include "directory.h"

#include <QFile>
#include <QStorageInfo>
#include <algorithm>
#include <array>
#include <cerrno>
#include <dirent.h>
#include <memory>
#include <string_view>

namespace quillet {

namespace {

const QString rootMountPoint = QStringLiteral("/");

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

} // namespace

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

QStringList StorageVolumes::mountPoints()
{
    QList<MountedVolume> mounted;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid()) {
            mounted.append({volume.rootPath(), volume.fileSystemType()});
        }
    }
    return driveMountPoints(mounted);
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
