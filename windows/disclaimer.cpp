// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/disclaimer.h"

#include "look/form.h"
#include "paths/node.h"
#include "platform/platform.h"
#include "text/text.h"
#include "views/formcontrols.h"

#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <array>
#include <cerrno>
#include <cstring>

namespace quillet {

namespace {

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
    QString text;
    const bool littleEndian = bytes.startsWith("\xff\xfe");
    if (littleEndian || bytes.startsWith("\xfe\xff")) {
        QStringDecoder utf16(littleEndian ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        text = utf16.decode(bytes);
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8);
        text = utf8.decode(bytes);
        if (utf8.hasError()) {
            return decodeWindows1252(bytes);
        }
    }
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1); // a byte-order mark is not text
    }
    return text;
}

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

DisclaimerRead failed(const QString& path, DisclaimerRead::Failure failure, const QString& reason)
{
    return {failure, QString(), path, reason};
}

} // namespace

DisclaimerRead readDisclaimer(const QString& path)
{
    using Failure = DisclaimerRead::Failure;
    // Looked at before it is opened: opening a FIFO would wait for a writer.
    // A file on the way where a folder should be leaves nothing at the path;
    // a loop on the way is a loop.
    const Node node = nodeAt(path);
    switch (node.kind) {
    case NodeKind::File: break;
    case NodeKind::Missing:
    case NodeKind::DanglingLink: return failed(path, Failure::Missing, systemReason(node.error));
    case NodeKind::LinkLoop: return failed(path, Failure::LinkLoop, systemReason(node.error));
    case NodeKind::Unreachable:
        return failed(path,
                      node.error == ENOTDIR ? Failure::Missing
                      : node.error == ELOOP ? Failure::LinkLoop
                                            : Failure::CannotOpen,
                      systemReason(node.error));
    case NodeKind::Fifo:
    case NodeKind::Device:
    case NodeKind::Directory:
    case NodeKind::Socket: return failed(path, Failure::NotAFile, QString());
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return failed(path, Failure::CannotOpen, file.errorString());
    }
    // A character takes at most four bytes, so this much always holds more
    // than the limit: a bigger file is never read whole.
    const QByteArray bytes = file.read(4 * qint64{disclaimerLimit} + 16);
    if (file.error() != QFileDevice::NoError) {
        return failed(path, Failure::ReadError, file.errorString());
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
        const qsizetype lineLength = characterCount(line);
        if (length + lineLength > disclaimerLimit) {
            break;
        }
        text += line;
        length += lineLength;
        start = next;
    }
    return {Failure::None, text, path, QString()};
}

QString disclaimerBoxText(const DisclaimerRead& read)
{
    using Failure = DisclaimerRead::Failure;
    QString reason;
    switch (read.failure) {
    case Failure::None: return read.text;
    case Failure::Missing: reason = QStringLiteral("the file does not exist"); break;
    case Failure::NotAFile: reason = QStringLiteral("it is not a regular file"); break;
    case Failure::LinkLoop:
    case Failure::CannotOpen:
    case Failure::ReadError: reason = read.reason; break;
    }
    // disc.txt is looked for in the current folder, wherever the program is.
    const QString folder = QFileInfo(read.path).path();
    return QStringLiteral("The disclaimer could not be read from ") + read.path + QStringLiteral(": ") + reason
           + QStringLiteral(".") + crlf + crlf
           + QStringLiteral("Quillet looks for its disc.txt in the current folder, ") + folder
           + QStringLiteral(". Please reinstall Quillet, or start Quillet from the folder that holds its disc.txt.")
           + crlf;
}

DisclaimerMode::DisclaimerMode(FirstStartFlag& firstStart, Controls controls)
    : firstStart_(firstStart)
    , controls_(std::move(controls))
{
    setShown(controls_.own, false);
}

void DisclaimerMode::show(const QString& folder)
{
    // The box's own font is set only when it is first shown: a font of a size
    // no other control uses costs a font engine and a layout at start-up.
    controls_.box->setFont(formFont(9.6));
    controls_.box->setPlainText(disclaimerBoxText(readDisclaimer(folder + QStringLiteral("/disc.txt"))));
    setShown(controls_.own, true);
    setShown(controls_.covered, false);
    // What lies under the disclaimer cannot be reached by Tab or a mnemonic
    // while it shows; it comes back as it was.
    disabled_ = disableAllBut(controls_.form, controls_.own);
    controls_.about->setEnabled(false);
    // Nothing is printed or written before I Agree: the Sheet menu and every
    // item under it are out of reach, by mouse, mnemonic or shortcut.
    setMenuEnabled(controls_.sheet, false);
    controls_.box->raise();
    controls_.box->setFocus();
}

void DisclaimerMode::agree()
{
    // Agreement is recorded only when it is given.
    firstStart_.set(true);
    enableAgain(disabled_);
    controls_.about->setEnabled(true);
    setMenuEnabled(controls_.sheet, true);
    setShown(controls_.covered, true);
    setShown(controls_.own, false);
}

void DisclaimerMode::refuse() { firstStart_.set(false); }

} // namespace quillet
