// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QString>
#include <vector>

class QMenu;
class QPlainTextEdit;
class QWidget;

namespace quillet {

inline constexpr int disclaimerLimit = 30000; // characters shown at most

// The disclaimer goes from disc.txt to its box in two steps: readDisclaimer
// says what it found (the text, or which failure and the system's reason),
// and disclaimerBoxText words that for the box. A failure is worded there
// and nowhere else.
struct DisclaimerRead {
    enum class Failure {
        None,       // `text` holds the disclaimer
        Missing,    // nothing at the path (or a link to nothing)
        NotAFile,   // a directory, FIFO, device or socket: never opened
        LinkLoop,   // links that lead round in a circle
        CannotOpen, // there, but it cannot be opened (or looked at)
        ReadError,  // opened, but reading it failed
    };
    Failure failure = Failure::None;
    QString text;
    QString path;
    QString reason; // the system's own words for a failure, when it gave any
};

// The disclaimer of the file at `path`: each line followed by CR LF, in
// order, stopping at the first line that would take the text past the limit.
// A line ends at a line feed; a carriage return before it is not part of it.
// The file is UTF-16 when it starts with a UTF-16 byte-order mark (little or
// big endian), otherwise UTF-8, or Windows-1252 when it is not valid UTF-8.
DisclaimerRead readDisclaimer(const QString& path);

// What the disclaimer box shows: the text, or what went wrong, where
// disc.txt was looked for, and what to do.
QString disclaimerBoxText(const DisclaimerRead& read);

class FirstStartFlag;

// Disclaimer mode: the box and its two buttons over the form, which cannot be
// reached while they show; the first-start flag records the answer.
class DisclaimerMode {
public:
    struct Controls {
        QWidget* form = nullptr; // what lies under the box
        QPlainTextEdit* box = nullptr;
        std::vector<QWidget*> own;     // the box and its buttons, hidden until shown
        std::vector<QWidget*> covered; // hidden while the box shows
        QMenu* about = nullptr;        // out of reach meanwhile
        QMenu* sheet = nullptr;        // and every item under it
    };
    DisclaimerMode(FirstStartFlag& firstStart, Controls controls);

    // Reads disc.txt in `folder` into the box and shows it.
    void show(const QString& folder);
    // Records the agreement and gives the form back as it was.
    void agree();
    void refuse();

private:
    FirstStartFlag& firstStart_;
    Controls controls_;
    std::vector<QPointer<QWidget>> disabled_; // by show(), until agree()
};

} // namespace quillet
