// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/formtexts.h"

#include "text/text.h"

namespace quillet {

// Builds the window's two fixed messages by appending one line at a time, each closed by crlf
// except the last, so neither text ends in an empty line.
QString checklistText()
{
    QString text = QStringLiteral("Quillet is about to print.") + crlf;
    text = text + QStringLiteral("Make sure that:") + crlf;
    text = text + QStringLiteral("1 - The printer is on-line") + crlf;
    text = text + QStringLiteral("2 -  The sheet of label is in the tray.") + crlf;
    text = text + QStringLiteral("3- The small margine of the sheet") + crlf;
    // Continues item 3 from the line above; the leading spaces are part of the text and indent it.
    text = text + QStringLiteral("       of label is FACE DOWN");
    return text;
}

QString aboutText(const QString& version)
{
    // The version goes in unchecked right after the V: "1.2" gives "QUILLET V1.2 (16 Bits)".
    QString text = QStringLiteral("QUILLET V") + version + QStringLiteral(" (16 Bits)") + crlf;
    text = text + crlf;
    text = text + QStringLiteral("Writen by : The Quillet developers") + crlf;
    text = text + crlf;
    text = text + QStringLiteral("This is a simple software to print") + crlf;
    text = text + QStringLiteral("      labels for your 3 1/2 disks");
    return text;
}

} // namespace quillet
