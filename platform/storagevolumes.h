// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/platform.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <memory>

namespace quillet {

// Mounted volumes as the kernel's mount table lists them, real file systems
// only.
//
// The list is read from the table alone, without asking any volume about
// itself: a volume that is mounted but cannot answer (a network mount cut
// off, a user-space mount whose server is gone, a card reader without a
// card) is listed, and probe() then says it is not ready; and a hung
// network mount cannot hold up the list.
//
// The drive list offers what a person can keep files on: the kernel's own
// file systems (proc, sysfs, cgroup and the like) and everything mounted
// below /proc, /sys, /dev and /run (except removable media in /run/media)
// are left out, and so are the images of snap packages under /snap. A volume
// is probed by opening and reading its root: the errno of a failure tells a
// device that is not there from one that refuses us.
class StorageVolumes final : public Volumes {
public:
    // The mount table of this process's mount namespace, unless another
    // file in its form is given (a made-up table of a test or a benchmark).
    explicit StorageVolumes(QString mountTable = QStringLiteral("/proc/self/mountinfo"));
    ~StorageVolumes() override;

    QStringList mountPoints() override;
    Readiness probe(const QString& mountPoint) override;

    // Nothing is polled: the mount table wakes this thread's event loop.
    // Changes that come close together are told once, a little after the
    // last of them (see the .cpp for how long).
    void watch(std::function<void()> changed) override;
    // The kernel's notice that the table changed, as the watch takes it:
    // the next step of a burst. Called directly for a made-up table, whose
    // file the kernel tells nothing of.
    void tableChanged();

private:
    struct Watch;
    QByteArray mountTable_;
    std::unique_ptr<Watch> watch_;
};

// One line of the mount table.
struct MountedVolume {
    QString mountPoint;
    QByteArray fileSystemType;
};

// The mount table as /proc/self/mountinfo lists it, one volume a line, in
// the table's order; lines that are not well formed are left out. Mount
// points are unescaped (the kernel writes a space as \040) and decoded as
// Qt decodes file names.
QList<MountedVolume> parseMountInfo(QByteArrayView table);

// The mount points to offer from a mount table: "/" always and first, then
// the real file systems, sorted, each once.
QStringList driveMountPoints(const QList<MountedVolume>& mounted);

// What an errno from opening or reading a volume's root says about it; 0
// means the root was read.
Readiness readinessForError(int error);

} // namespace quillet
