#pragma once

#include "platform.h"

#include <QByteArray>

namespace quillet {

// Mounted volumes as QStorageInfo reports them, real file systems only.
//
// The drive list offers what a person can keep files on: the kernel's own
// file systems (proc, sysfs, cgroup and the like) and everything mounted
// below /proc, /sys, /dev and /run (except removable media in /run/media)
// are left out, and so are the images of snap packages under /snap. A volume
// is probed by opening and reading its root: the errno of a failure tells a
// device that is not there from one that refuses us.
class StorageVolumes final : public Volumes {
public:
    QStringList mountPoints() override;
    Readiness probe(const QString& mountPoint) override;
};

// One line of the mount table.
struct MountedVolume {
    QString mountPoint;
    QByteArray fileSystemType;
};

// The mount points to offer from a mount table: "/" always and first, then
// the real file systems, sorted, each once.
QStringList driveMountPoints(const QList<MountedVolume>& mounted);

// What an errno from opening or reading a volume's root says about it; 0
// means the root was read.
Readiness readinessForError(int error);

} // namespace quillet
