// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/directory.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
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

// Names gathered back to back in one buffer, each ended by a NUL, so the
// only per-name allocation is what is made of them once sorted.
struct NameBuffer {
    std::string bytes;
    std::vector<std::pair<std::size_t, std::size_t>> spans; // offset and length in bytes

    void add(std::string_view name)
    {
        spans.emplace_back(bytes.size(), name.size());
        bytes.append(name);
        bytes.push_back('\0');
    }

    // The names sorted by their bytes; views into the buffer, which no longer grows.
    std::vector<std::string_view> sorted() const
    {
        std::vector<std::string_view> names;
        names.reserve(spans.size());
        for (const auto& [offset, length] : spans) {
            names.emplace_back(bytes.data() + offset, length);
        }
        // char_traits<char> compares as unsigned char: byte order, code point order for UTF-8.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The visible subdirectories and files of `path`, in one pass of readdir.
// False, with the errno in `error`, when it cannot be read whole.
bool readEntries(const QByteArray& path, NameBuffer* directories, NameBuffer* files, int* error)
{
    const int fd = path.isEmpty() ? -1 : ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        setError(error, path.isEmpty() ? ENOENT : errno);
        return false;
    }
    const std::unique_ptr<DIR, DirectoryCloser> directory(::fdopendir(fd));
    if (!directory) {
        setError(error, errno);
        ::close(fd);
        return false;
    }
    errno = 0;
    while (const dirent* entry = ::readdir(directory.get())) {
        if (entry->d_name[0] != '.') {
            const EntryKind kind = kindOf(fd, *entry);
            NameBuffer* into = kind == EntryKind::Directory ? directories : kind == EntryKind::File ? files : nullptr;
            if (into != nullptr) {
                into->add(entry->d_name);
            }
        }
        errno = 0; // fstatat may have set it
    }
    // A directory whose reading broke off (its device gone) shows nothing
    // rather than some of its names.
    if (errno != 0) {
        setError(error, errno);
        return false;
    }
    setError(error, 0);
    return true;
}

QList<Subdirectory> subdirectoriesOf(const NameBuffer& buffer)
{
    QList<Subdirectory> subdirectories;
    const std::vector<std::string_view> names = buffer.sorted();
    subdirectories.reserve(static_cast<qsizetype>(names.size()));
    for (const std::string_view name : names) {
        const QByteArray bytes(name.data(), static_cast<qsizetype>(name.size()));
        subdirectories.append({bytes, QFile::decodeName(bytes)});
    }
    return subdirectories;
}

// A name NUL-ended in the buffer, decoded as QFile::decodeName does. ASCII
// reads the same in every encoding Qt decodes file names in, and widening it
// costs a fraction of the general decoder, which most names never need.
QString decoded(std::string_view name)
{
    const bool ascii =
        std::all_of(name.begin(), name.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
    return ascii ? QString::fromLatin1(QByteArrayView(name.data(), static_cast<qsizetype>(name.size())))
                 : QFile::decodeName(name.data());
}

QStringList filesOf(const NameBuffer& buffer)
{
    QStringList files;
    files.reserve(static_cast<qsizetype>(buffer.spans.size()));
    for (const auto& [offset, length] : buffer.spans) {
        files.append(decoded(std::string_view(buffer.bytes.data() + offset, length)));
    }
    return files;
}

} // namespace

DirectoryContents readDirectory(const QByteArray& directory)
{
    DirectoryContents contents;
    NameBuffer directories;
    NameBuffer files;
    if (readEntries(directory, &directories, &files, &contents.error)) {
        contents.subdirectories = subdirectoriesOf(directories);
        contents.files = filesOf(files);
    }
    return contents;
}

void returnFreedMemory()
{
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

QByteArray childPath(const QByteArray& directory, const QByteArray& name)
{
    return directory.endsWith('/') ? directory + name : directory + '/' + name;
}

} // namespace quillet
