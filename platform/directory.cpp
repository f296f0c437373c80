#include "directory.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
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
    case DT_REG: return EntryKind::File;
    case DT_DIR: return EntryKind::Directory;
    case DT_LNK:     // a link counts as what it points to
    case DT_UNKNOWN: // the file system does not keep types in its directories
        break;
    default: return EntryKind::Other;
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

void setError(int* error, int value)
{
    if (error) {
        *error = value;
    }
}

// The visible entries of one kind, sorted by their bytes, handed to `take`
// as views. The names are gathered back to back in one buffer, each ended by
// a NUL, and sorted as byte strings before any is decoded, so the only
// per-name allocation is what `take` makes of them.
template <typename Take>
void readEntries(const QByteArray& path, EntryKind wanted, int* error, Take take)
{
    const int fd = path.isEmpty() ? -1 : ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        setError(error, path.isEmpty() ? ENOENT : errno);
        return;
    }
    const std::unique_ptr<DIR, DirectoryCloser> directory(::fdopendir(fd));
    if (!directory) {
        setError(error, errno);
        ::close(fd);
        return;
    }

    std::string buffer;
    std::vector<std::pair<std::size_t, std::size_t>> spans; // offset and length in buffer
    errno = 0;
    while (const dirent* entry = ::readdir(directory.get())) {
        if (entry->d_name[0] != '.' && kindOf(fd, *entry) == wanted) {
            const std::string_view name(entry->d_name);
            spans.emplace_back(buffer.size(), name.size());
            buffer.append(name);
            buffer.push_back('\0');
        }
        errno = 0; // fstatat may have set it
    }
    // A directory whose reading broke off (its device gone) shows nothing
    // rather than some of its names.
    if (errno != 0) {
        setError(error, errno);
        return;
    }
    setError(error, 0);

    // The buffer no longer grows, so views into it stay valid.
    std::vector<std::string_view> names;
    names.reserve(spans.size());
    for (const auto& [offset, length] : spans) {
        names.emplace_back(buffer.data() + offset, length);
    }
    // char_traits<char> compares as unsigned char: byte order, code point order for UTF-8.
    std::sort(names.begin(), names.end());
    take(names);
}

} // namespace

QList<Subdirectory> listSubdirectories(const QByteArray& directory, int* error)
{
    QList<Subdirectory> subdirectories;
    readEntries(directory, EntryKind::Directory, error, [&subdirectories](const std::vector<std::string_view>& names) {
        subdirectories.reserve(static_cast<qsizetype>(names.size()));
        for (const std::string_view name : names) {
            const QByteArray bytes(name.data(), static_cast<qsizetype>(name.size()));
            subdirectories.append({bytes, QFile::decodeName(bytes)});
        }
    });
    return subdirectories;
}

QStringList listFiles(const QByteArray& directory, int* error)
{
    QStringList files;
    readEntries(directory, EntryKind::File, error, [&files](const std::vector<std::string_view>& names) {
        files.reserve(static_cast<qsizetype>(names.size()));
        for (const std::string_view name : names) {
            files.append(QFile::decodeName(name.data())); // NUL-ended in the buffer
        }
    });
    return files;
}

QStringList listFiles(const QString& directory) { return listFiles(QFile::encodeName(directory)); }

QByteArray childPath(const QByteArray& directory, const QByteArray& name)
{
    return directory.endsWith('/') ? directory + name : directory + '/' + name;
}

} // namespace quillet
