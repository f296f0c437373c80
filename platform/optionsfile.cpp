// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/optionsfile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

namespace quillet {

namespace {

// Lines are split at line feeds alone, so the carriage return of a CR LF ending counts as a blank
// here and does not become part of the last option.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// One option of a line as written, and where its name ends.
struct Token {
    // Written back by joined() byte for byte, so quotes and backslashes survive a change to a
    // neighbouring option.
    QByteArray raw;
    QByteArray name;
};

// A destination's line split into its keyword, its destination and its
// options, each option's bytes as they were written.
struct DestLine {
    // While this is false the other fields are empty, for parseLine() returns before it fills
    // them.
    bool isDest = false; // "Dest" or "Default"
    QByteArray keyword;
    QByteArray destination;
    QList<Token> options;
};

// The end of the option starting at `at`: blanks end it, but not inside
// quotes or braces, and a backslash keeps the next byte.
qsizetype optionEnd(const QByteArray& line, qsizetype at)
{
    // The quote character now open, or 0 outside quotes; the other kind of quote inside it is an
    // ordinary byte.
    char quote = 0;
    int braces = 0;
    for (; at < line.size(); ++at) {
        const char c = line.at(at);
        if (c == '\\') {
            // With a backslash as the last byte this steps past the end, which the std::min below
            // brings back to the line's size.
            ++at;
        } else if (quote != 0) {
            quote = c == quote ? 0 : quote;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '{') {
            ++braces;
        } else if (c == '}' && braces > 0) {
            --braces;
        } else if (braces == 0 && isBlank(c)) {
            break;
        }
    }
    return std::min(at, line.size());
}

// Takes up to `count` words from `at` on and leaves `at` just behind the last one, where
// parseLine() goes on with the options. Quotes have no meaning here; a line that ends early gives
// fewer words.
QList<QByteArray> words(const QByteArray& line, qsizetype& at, int count)
{
    QList<QByteArray> found;
    while (found.size() < count) {
        while (at < line.size() && isBlank(line.at(at))) {
            ++at;
        }
        const qsizetype start = at;
        while (at < line.size() && !isBlank(line.at(at))) {
            ++at;
        }
        if (start == at) {
            break;
        }
        found += line.mid(start, at - start);
    }
    return found;
}

// "Dest lp media=A4 note='a b'" gives the keyword "Dest", the destination "lp" and two options,
// named "media" and "note", the second with the raw text "note='a b'".
DestLine parseLine(const QByteArray& line)
{
    DestLine parsed;
    qsizetype at = 0;
    const QList<QByteArray> head = words(line, at, 2);
    if (head.size() < 2
        || (head.first().compare("Dest", Qt::CaseInsensitive) != 0
            && head.first().compare("Default", Qt::CaseInsensitive) != 0)) {
        return parsed;
    }
    parsed.isDest = true;
    parsed.keyword = head.at(0);
    parsed.destination = head.at(1);
    while (true) {
        while (at < line.size() && isBlank(line.at(at))) {
            ++at;
        }
        if (at >= line.size()) {
            break;
        }
        // `at` stands on a byte that is not blank, so the end lies at least one byte further and
        // the loop always moves on.
        const qsizetype end = optionEnd(line, at);
        const QByteArray raw = line.mid(at, end - at);
        const qsizetype equals = raw.indexOf('=');
        // The first equals sign ends the name; later ones belong to the value.
        parsed.options += Token{raw, equals < 0 ? raw : raw.left(equals)};
        at = end;
    }
    return parsed;
}

// A value as libcups reads it back: quotes removed, backslashes undone.
QByteArray unquoted(const QByteArray& value)
{
    QByteArray plain;
    char quote = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value.at(i);
        // A backslash with nothing after it stands for itself.
        if (c == '\\' && i + 1 < value.size()) {
            plain += value.at(++i);
        } else if (quote != 0 && c == quote) {
            quote = 0;
        } else if (quote == 0 && (c == '\'' || c == '"')) {
            quote = c;
        } else {
            plain += c;
        }
    }
    return plain;
}

// The change must hold a value, which withOptions() checks before calling. An empty value gives
// the bare name, and a value of a "b" is written as name="a \"b\"", which unquoted() turns back.
QByteArray written(const OptionChange& change)
{
    const QByteArray& value = *change.value;
    if (value.isEmpty()) {
        return change.name;
    }
    if (value.contains(' ') || value.contains('\t') || value.contains('\\') || value.contains('"')
        || value.contains('\'')) {
        QByteArray quoted = change.name + "=\"";
        for (const char c : value) {
            if (c == '\\' || c == '"' || c == '\'') {
                quoted += '\\';
            }
            quoted += c;
        }
        return quoted + '"';
    }
    return change.name + '=' + value;
}

// Puts single spaces between the parts, whatever blanks stood there, so withOptions() calls it
// only for a line that lost an option.
QByteArray joined(const DestLine& line)
{
    QByteArray text = line.keyword + ' ' + line.destination;
    for (const Token& option : line.options) {
        text += ' ' + option.raw;
    }
    return text;
}

bool names(const DestLine& line, const QString& destination)
{
    return line.isDest && QString::fromUtf8(line.destination).compare(destination, Qt::CaseInsensitive) == 0;
}

// Holds for options to set and to remove alike. Option names must match in case, unlike
// destinations.
bool changes(const QList<OptionChange>& changes, const QByteArray& name)
{
    return std::any_of(changes.cbegin(), changes.cend(),
                       [&name](const OptionChange& change) { return change.name == name; });
}

} // namespace

// Works in two passes: the changed options are first taken out of every line of the destination,
// then the new values are added to its last line. Setting a to 3 in "Dest lp a=1 b=2" gives "Dest
// lp b=2 a=3".
QByteArray withOptions(const QByteArray& file, const QString& destination, const QList<OptionChange>& changes)
{
    QList<QByteArray> lines = file.split('\n');
    qsizetype last = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        DestLine line = parseLine(lines.at(i));
        if (!names(line, destination)) {
            continue;
        }
        last = i;
        const qsizetype before = line.options.size();
        line.options.removeIf([&changes](const Token& option) { return quillet::changes(changes, option.name); });
        if (line.options.size() != before) {
            lines[i] = joined(line);
        }
    }
    QList<QByteArray> set;
    for (const OptionChange& change : changes) {
        if (change.value) {
            set += written(change);
        }
    }
    if (set.isEmpty()) {
        return lines.join('\n');
    }
    if (last < 0) {
        // A new line at the end, after the file's last line break.
        if (lines.last().isEmpty()) {
            // A text ending in a line break splits into a last empty piece. It makes way for the
            // new line, and the empty piece added below restores the break; an empty file becomes
            // just the new line and its break.
            lines.removeLast();
        }
        lines += "Dest " + destination.toUtf8();
        lines += QByteArray();
        last = lines.size() - 2;
    }
    lines[last] += ' ' + set.join(' ');
    return lines.join('\n');
}

QMap<QByteArray, QByteArray> optionsIn(const QByteArray& file, const QString& destination)
{
    QMap<QByteArray, QByteArray> options;
    for (const QByteArray& text : file.split('\n')) {
        const DestLine line = parseLine(text);
        if (!names(line, destination)) {
            continue;
        }
        for (const Token& option : line.options) {
            // An option without an equals sign makes mid() start past the end, which gives an
            // empty value.
            options.insert(option.name, unquoted(option.raw.mid(option.name.size() + 1)));
        }
    }
    return options;
}

OptionsFileWrite replaceOptionsFile(const QString& path, const QByteArray& content)
{
    OptionsFileWrite outcome;
    outcome.path = path;
    outcome.kind = nodeKind(path);
    if (outcome.kind != NodeKind::File && outcome.kind != NodeKind::Missing) {
        outcome.status = OptionsFileWrite::Status::NotAFile;
        return outcome;
    }
    // The file the link leads to is replaced, so the link stays a link.
    const QString target = outcome.kind == NodeKind::File ? QFileInfo(path).canonicalFilePath() : path;
    if (outcome.kind == NodeKind::File) {
        if (!isWritableFile(target)) {
            outcome.status = OptionsFileWrite::Status::ReadOnly;
            return outcome;
        }
    } else if (const QString folder = QFileInfo(path).absolutePath(); !QDir(folder).exists()) {
        // Only a folder made here gets these permissions; one that exists keeps its own.
        if (!QDir().mkpath(folder)
            || !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
            outcome.status = OptionsFileWrite::Status::Failed;
            outcome.error = QStringLiteral("%1 could not be made").arg(folder);
            return outcome;
        }
    }
    QSaveFile file(target);
    // Where no new file can be made beside the old one, opening now fails instead of writing over
    // the old one in place.
    file.setDirectWriteFallback(false);
    // Unbuffered, so that a write cut short (a full disk) is seen here:
    // QSaveFile commits a buffer it could not write in full as if it had
    // been. Qt keeps no words for that failure; errno has them.
    outcome.status = OptionsFileWrite::Status::Failed;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        outcome.error = file.errorString();
    } else if (file.write(content) != content.size()) {
        // errno is read before cancelWriting(), whose own system calls could change it.
        outcome.error = qt_error_string(errno);
        file.cancelWriting();
    } else if (!file.commit()) {
        outcome.error = file.errorString();
    } else {
        outcome.status = OptionsFileWrite::Status::Written;
    }
    return outcome;
}

} // namespace quillet
