#pragma once

// The platform seam. Everything the window needs from the system (message
// boxes, the printer, mounted volumes and the first-start flag) comes through
// the small abstract classes below, passed by reference into the window. The
// real implementations are thin wrappers over Qt, CUPS, the file system and
// QSettings; tests pass fakes that record calls and return scripted answers.

#include <QList>
#include <QString>

namespace quillet {

// A modal box for a text, a title and a style number whose bits follow the
// classic message-box flags (see MessageStyle). Answers 1 for OK, 6 for Yes
// and 7 for No.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual int show(const QString& text, const QString& title, int style) = 0;
};

// The outcome of handing one document to the print system.
struct PrintOutcome {
    enum class Status {
        Printed, // accepted by the printer's queue
        Held,    // accepted, but the printer is paused: it waits in the queue
        Failed,  // not printed; nothing of it is left in a queue
    };
    Status status = Status::Failed;
    int jobId = 0;
    QString message; // for the user: what happened and what to do; empty when Printed
};

// The default printer, as one plain-text job per document.
class Printer {
public:
    virtual ~Printer() = default;
    // Sends `document` (UTF-8 plain text) as one job named `title`.
    virtual PrintOutcome print(const QString& title, const QByteArray& document) = 0;
};

// Whether the root of a volume can be read now.
enum class Readiness {
    Ready,
    NotReady,   // the device is not there: no medium, I/O error, gone, cut off
    Unreadable, // anything else, such as permission denied
};

// Mounted volumes, each named by its mount point ("/" for the root volume).
class Volumes {
public:
    virtual ~Volumes() = default;
    virtual QStringList mountPoints() = 0;
    virtual Readiness probe(const QString& mountPoint) = 0;
};

// The one piece of state kept between runs: whether the user has agreed to
// the disclaimer.
class FirstStartFlag {
public:
    virtual ~FirstStartFlag() = default;
    virtual bool isSet() = 0;
    virtual void set(bool value) = 0;
};

// What the window is given at construction.
struct Platform {
    MessageBoxes& boxes;
    Printer& printer;
    Volumes& volumes;
    FirstStartFlag& firstStart;
    QString currentDirectory; // where disc.txt is read and the lists start
};

} // namespace quillet
