#include "disclaimer.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <array>

namespace quillet {

namespace {

const QString crlf = QStringLiteral("\r\n");

// Windows-1252 differs from Latin-1 only in 0x80 to 0x9F; its five unused
// codes keep their C1 values, as decoders commonly do.
QString decodeWindows1252(const QByteArray& bytes)
{
    static constexpr std::array<char16_t, 32> high{0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                   0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        text += (code >= 0x80 && code <= 0x9F) ? QChar(high.at(code - 0x80u)) : QChar(code);
    }
    return text;
}

QString decode(const QByteArray& bytes)
{
    // Stateful, so a character cut by the end of what was read is no error.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        return decodeWindows1252(bytes);
    }
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1); // a byte-order mark is not text
    }
    return text;
}

// Characters, not UTF-16 units: a pair of surrogates is one character.
qsizetype characters(const QString& text)
{
    qsizetype count = text.size();
    for (const QChar c : text) {
        if (c.isLowSurrogate()) {
            --count;
        }
    }
    return count;
}

QString unreadable(const QString& path, const QString& reason)
{
    return QStringLiteral("The disclaimer could not be read from ") + path + QStringLiteral(": ") + reason
           + QStringLiteral(".") + crlf + crlf
           + QStringLiteral("Please reinstall Quillet, or put its disc.txt back beside the program.") + crlf;
}

} // namespace

QString readDisclaimer(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        return unreadable(path, QStringLiteral("the file does not exist"));
    }
    if (!info.isFile()) {
        return unreadable(path, QStringLiteral("it is not a regular file"));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return unreadable(path, file.errorString());
    }
    // A character takes at most four bytes, so this much always holds more
    // than the limit: a bigger file is never read whole.
    const QByteArray bytes = file.read(4 * qint64{disclaimerLimit} + 16);
    if (file.error() != QFileDevice::NoError) {
        return unreadable(path, file.errorString());
    }

    const QString content = decode(bytes);
    QString text;
    qsizetype length = 0;
    qsizetype start = 0;
    while (start < content.size()) {
        qsizetype end = content.indexOf(QLatin1Char('\n'), start);
        const qsizetype next = end < 0 ? content.size() : end + 1;
        if (end < 0) {
            end = content.size();
        }
        QString line = content.mid(start, end - start);
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
        line += crlf;
        const qsizetype lineLength = characters(line);
        if (length + lineLength > disclaimerLimit) {
            break;
        }
        text += line;
        length += lineLength;
        start = next;
    }
    return text;
}

} // namespace quillet
