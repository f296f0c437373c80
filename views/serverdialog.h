// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

namespace quillet {

// A dialog that shows what the print server answers. It asks once it is
// first up, not before: the server may take a few seconds, and the user sees
// what is being waited for. While an answer is awaited its controls are off
// and it does not close, since the answer would have nowhere to go.
class ServerDialog : public QDialog {
    Q_OBJECT
public:
    // Closes, changing nothing; not while the print server is being asked.
    void reject() override;

protected:
    explicit ServerDialog(QWidget* parent);

    // Asks the print server and shows its answer: once from the event loop
    // after the first show, and whenever the dialog asks again.
    virtual void refresh() = 0;
    // Turns the dialog's own controls on or off.
    virtual void enableControls(bool enabled) = 0;

    bool busy() const { return busy_; }
    void setBusy(bool busy);
    void showEvent(QShowEvent* event) override;

private:
    bool asked_ = false;
    bool busy_ = false;
};

} // namespace quillet
