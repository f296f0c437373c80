// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/picker.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <utility>

namespace quillet {

namespace {

const QString rootVolume = QStringLiteral("/");

} // namespace

QString PickerNotice::text() const
{
    switch (kind) {
    case Kind::NotReady: return QStringLiteral("Drive ") + volume + QStringLiteral(" is not ready insert disk");
    case Kind::CannotBeRead: return QStringLiteral("Drive ") + volume + QStringLiteral(" cannot be read");
    case Kind::AlreadyAdded: return QStringLiteral("The item already existe");
    case Kind::ListFull: return QStringLiteral("The Maximun of items has been reched");
    case Kind::DirectoryUnreadable:
        return QStringLiteral("The directory ") + volume + QStringLiteral(" cannot be read: ") + qt_error_string(error);
    }
    return {};
}

Picker::Picker(Volumes& volumes, Reader read)
    : mounted_(volumes)
    , read_(std::move(read))
{
}

PickerStep Picker::enter(const QString& start) { return prepared_ ? volumesChanged() : prepare(start); }

PickerStep Picker::showRoot()
{
    if (!prepared_) {
        return prepare(rootVolume);
    }
    PickerStep step;
    showPath(rootVolume, step);
    return finished(std::move(step));
}

PickerStep Picker::prepare(const QString& start)
{
    PickerStep step;
    readVolumes(step);
    prepared_ = true;
    showPath(start, step);
    return finished(std::move(step));
}

PickerStep Picker::volumesChanged()
{
    PickerStep step;
    readVolumes(step);
    if (!volumes_.contains(volume_)) {
        // The chosen volume is gone: as for one that is not ready.
        step.notices.append({PickerNotice::Kind::NotReady, volume_, 0});
        showVolume(rootVolume, step);
    }
    return finished(std::move(step));
}

PickerStep Picker::chooseVolume(const QString& volume)
{
    PickerStep step;
    showVolume(volume, step);
    return finished(std::move(step));
}

PickerStep Picker::openDirectory(const QByteArray& directory)
{
    PickerStep step;
    show(directory, step);
    return finished(std::move(step));
}

PickerStep Picker::finished(PickerStep step) const
{
    step.volume = volume_;
    step.directory = directory_;
    return step;
}

void Picker::readVolumes(PickerStep& step)
{
    QStringList now = mounted_.mountPoints();
    if (!now.contains(rootVolume)) {
        now.prepend(rootVolume);
    }
    // Most changes of the mount table are of mounts the drive list leaves
    // out (the session's own below /run, a container's): the list, its
    // choice and its drawing stay as they are then.
    if (prepared_ && now == volumes_) {
        return;
    }
    volumes_ = std::move(now);
    step.volumes = volumes_;
}

void Picker::showPath(const QString& path, PickerStep& step)
{
    const QString directory = QDir::cleanPath(QDir(path.isEmpty() ? rootVolume : path).absolutePath());
    // The deepest volume that holds it, "/" at the latest, so its ancestors
    // from there down are all on that volume.
    volume_ = volumeOf(directory, volumes_);
    show(QFile::encodeName(directory), step);
}

void Picker::showVolume(const QString& volume, PickerStep& step)
{
    const Readiness readiness = mounted_.probe(volume);
    if (readiness == Readiness::Ready) {
        showPath(volume, step);
        return;
    }
    if (readiness == Readiness::NotReady) {
        step.notices.append({PickerNotice::Kind::NotReady, volume, 0});
    }
    if (volume != rootVolume) {
        showVolume(rootVolume, step);
        return;
    }
    // Nothing left to fall back to: say so once and show no directory.
    if (readiness != Readiness::NotReady) {
        step.notices.append({PickerNotice::Kind::CannotBeRead, volume, 0});
    }
    volume_ = rootVolume;
    directory_.clear();
    step.directoryShown = true;
    step.contents = {};
}

void Picker::show(const QByteArray& directory, PickerStep& step)
{
    directory_ = directory;
    step.directoryShown = true;
    step.contents = read_(directory);
    if (step.contents.error != 0) {
        step.unreadable =
            PickerNotice{PickerNotice::Kind::DirectoryUnreadable, QFile::decodeName(directory), step.contents.error};
    }
}

std::optional<PickerNotice> refusalToAdd(const QString& entry, const LabelJob& job)
{
    if (std::find(job.entries.begin(), job.entries.end(), entry) != job.entries.end()) {
        return PickerNotice{PickerNotice::Kind::AlreadyAdded, {}, 0};
    }
    // The entries and the comments written count together against the
    // label's lines.
    const auto filled = [](const QString& line) { return !line.isEmpty(); };
    const auto used = std::count_if(job.entries.begin(), job.entries.end(), filled)
                      + std::count_if(job.comments.begin(), job.comments.end(), filled);
    if (used >= printLines) {
        return PickerNotice{PickerNotice::Kind::ListFull, {}, 0};
    }
    return std::nullopt;
}

} // namespace quillet
