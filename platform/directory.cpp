#include "directory.h"

#include <QFile>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quillet {

namespace {

enum class EntryKind { File, Directory, Other };

EntryKind kindOf(int directoryFd, const dirent& entry)
{
    switch (entry.d_type) {
    case DT_REG:
        return EntryKind::File;
    case DT_DIR:
        return EntryKind::Directory;
    case DT_LNK:     // a link counts as what it points to
    case DT_UNKNOWN: // the file system does not keep types in its directories
        break;
    default:
        return EntryKind::Other;
    }
    struct stat status {};
    if (::fstatat(directoryFd, entry.d_name, &status, 0) != 0) {
        return EntryKind::Other; // a dangling link, or gone since readdir
    }
    if (S_ISREG(status.st_mode)) {
        return EntryKind::File;
    }
    return S_ISDIR(status.st_mode) ? EntryKind::Directory : EntryKind::Other;
}

struct DirectoryCloser {
    void operator()(DIR* directory) const { ::closedir(directory); }
};

// The visible entries of one kind. The names are gathered back to back in
// one buffer, each ended by a NUL, and sorted as byte strings before any is
// decoded, so the only per-name allocation is the QString itself.
QStringList listEntries(const QString& path, EntryKind wanted)
{
    const QByteArray encodedPath = QFile::encodeName(path);
    const int fd = ::open(encodedPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    const std::unique_ptr<DIR, DirectoryCloser> directory(::fdopendir(fd));
    if (!directory) {
        ::close(fd);
        return {};
    }

    std::string buffer;
    std::vector<std::pair<std::size_t, std::size_t>> spans; // offset and length in buffer
    while (const dirent* entry = ::readdir(directory.get())) {
        if (entry->d_name[0] == '.' || kindOf(fd, *entry) != wanted) {
            continue;
        }
        const std::string_view name(entry->d_name);
        spans.emplace_back(buffer.size(), name.size());
        buffer.append(name);
        buffer.push_back('\0');
    }

    // The buffer no longer grows, so views into it stay valid.
    std::vector<std::string_view> names;
    names.reserve(spans.size());
    for (const auto& [offset, length] : spans) {
        names.emplace_back(buffer.data() + offset, length);
    }
    // char_traits<char> compares as unsigned char: byte order, code point order for UTF-8.
    std::sort(names.begin(), names.end());

    QStringList decoded;
    decoded.reserve(static_cast<qsizetype>(names.size()));
    for (const std::string_view name : names) {
        decoded.append(QFile::decodeName(name.data())); // NUL-ended in the buffer
    }
    return decoded;
}

} // namespace

QStringList listSubdirectories(const QString& path) { return listEntries(path, EntryKind::Directory); }

QStringList listFiles(const QString& path) { return listEntries(path, EntryKind::File); }

} // namespace quillet
