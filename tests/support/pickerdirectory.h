// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Real directories for the directory, volume and list tests, made with raw
// byte names so that names which are not UTF-8 can be among them.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <ftw.h>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillet::testing {

inline QByteArray rawPath(const QString& directory, const QByteArray& name)
{
    return QFile::encodeName(directory) + '/' + name;
}

inline bool makeRawFile(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    return fd >= 0 && ::close(fd) == 0;
}

inline bool makeFile(const QString& directory, const QByteArray& name) { return makeRawFile(rawPath(directory, name)); }

inline bool makeDirectory(const QString& directory, const QByteArray& name)
{
    return ::mkdir(rawPath(directory, name).constData(), 0755) == 0;
}

inline bool makeLink(const QString& directory, const QByteArray& name, const QByteArray& target)
{
    return ::symlink(target.constData(), rawPath(directory, name).constData()) == 0;
}

// Removes a tree by its bytes, which reach names that are not UTF-8.
inline void removeRawTree(const QByteArray& path)
{
    ::nftw(
        path.constData(), [](const char* entry, const struct stat*, int, FTW*) { return ::remove(entry); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

// A temporary directory that may hold names that are not UTF-8.
struct RawTemporaryDir {
    QTemporaryDir directory;
    ~RawTemporaryDir() { removeRawTree(QFile::encodeName(directory.path())); }
    QString path() const { return directory.path(); }
};

// A directory of every kind of entry the lists must sort out:
//   files      REPORT.DOC report.doc Makefile photo.jpeg café.txt, "two\nlines",
//              "bad\xff.txt" (not UTF-8), .hidden
//   links      link-to-file -> Makefile, link-to-dir -> sub-é, dangling -> nowhere
//   others     a named pipe "pipe"
//   dirs       sub-é (holding inner.txt), "\xff\xfe" (not UTF-8, holding
//              inside.txt), .hiddendir
struct PickerDirectory {
    QTemporaryDir root;

    // QTemporaryDir removes its tree through decoded names, which cannot
    // reach a name that is not UTF-8.
    ~PickerDirectory() { removeRawTree(QFile::encodeName(root.path())); }

    bool make()
    {
        const QString path = root.path();
        bool made = root.isValid();
        for (const QByteArray& name : {QByteArray("REPORT.DOC"), QByteArray("report.doc"), QByteArray("Makefile"),
                                       QByteArray("photo.jpeg"), QByteArray("caf\xc3\xa9.txt"),
                                       QByteArray("two\nlines"), QByteArray("bad\xff.txt"), QByteArray(".hidden")}) {
            made = made && makeFile(path, name);
        }
        made = made && makeLink(path, "link-to-file", "Makefile") && makeLink(path, "link-to-dir", "sub-\xc3\xa9")
               && makeLink(path, "dangling", "nowhere");
        made = made && ::mkfifo(rawPath(path, "pipe").constData(), 0644) == 0;
        made = made && makeDirectory(path, "sub-\xc3\xa9") && makeDirectory(path, ".hiddendir")
               && makeFile(path + QStringLiteral("/sub-\u00e9"), "inner.txt") && makeDirectory(path, "\xff\xfe")
               && makeRawFile(rawPath(path, "\xff\xfe/inside.txt"));
        return made;
    }

    QString path() const { return root.path(); }

    // The files, sorted by code point.
    static QStringList files()
    {
        return {QStringLiteral("Makefile"),
                QStringLiteral("REPORT.DOC"),
                QFile::decodeName(QByteArray("bad\xff.txt")),
                QStringLiteral("caf\u00e9.txt"),
                QStringLiteral("link-to-file"),
                QStringLiteral("photo.jpeg"),
                QStringLiteral("report.doc"),
                QStringLiteral("two\nlines")};
    }
    // The files as the file list shows them, in reading order.
    static QStringList filesInReadingOrder()
    {
        return {QFile::decodeName(QByteArray("bad\xff.txt")),
                QStringLiteral("caf\u00e9.txt"),
                QStringLiteral("link-to-file"),
                QStringLiteral("Makefile"),
                QStringLiteral("photo.jpeg"),
                QStringLiteral("report.doc"),
                QStringLiteral("REPORT.DOC"),
                QStringLiteral("two\nlines")};
    }
    static QStringList subdirectories()
    {
        return {QStringLiteral("link-to-dir"), QStringLiteral("sub-\u00e9"), QFile::decodeName("\xff\xfe")};
    }
};

// Runs `check` in a child process under the unprivileged "nobody" user and
// gives back its exit status, or -1 when that cannot be done. Permission
// tests need it when the tests run as root, which reads any directory.
inline int runAsNobody(const std::function<int()>& check)
{
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody) {
        return -1;
    }
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    const pid_t child = ::fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) {
            ::_exit(125);
        }
        ::_exit(check());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 125) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// Runs `check` without the power to read what is not ours: in this process,
// or under "nobody" when running as root. Gives its result, or -1 when it
// cannot be done.
inline int runUnprivileged(const std::function<int()>& check)
{
    return ::geteuid() == 0 ? runAsNobody(check) : check();
}

} // namespace quillet::testing
