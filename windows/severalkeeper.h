// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Several Labels as the main window opens it: one at a time, over the window,
// from the label chosen on the form and the sheet in the tray, and gone once
// closed. While it is open its checked labels are the job's labels: the
// Preview draws them and the window prints on them.
//   open() -> SeveralLabels over the window, the chosen label checked
//   the boxes checked, or the window closed -> labelsChanged()
//   its Print -> printRequested(labels) -> the window asks and prints -> accept()

#include "session/jobform.h"
#include "session/sheettray.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace quillet {

class SeveralLabels;

class SeveralLabelsKeeper final : public QObject {
    Q_OBJECT
public:
    SeveralLabelsKeeper(QWidget* window, const SheetTray& tray, const JobForm& form);
    ~SeveralLabelsKeeper() override;

    void open();
    bool isOpen() const;
    // The labels checked while it is open; none once it is closed.
    QList<Label> labels() const;
    // The sheet in the tray changed: which labels are used.
    void showSheet();
    // Printed on every label checked: the window has done its work.
    void accept();

signals:
    void labelsChanged();
    void printRequested(const QList<Label>& labels);

private:
    QWidget* window_;
    const SheetTray& tray_;
    const JobForm& form_;
    QPointer<SeveralLabels> several_; // while open
};

} // namespace quillet
