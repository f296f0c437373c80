// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/platform.h"

#include <QPointer>
#include <memory>

class QMessageBox;
class QWidget;

namespace quillet {

// Message boxes on QMessageBox. Lines in the text may be joined by CR LF or LF.
class QtMessageBoxes final : public MessageBoxes {
public:
    // Boxes are centred over `parent` when it is set.
    explicit QtMessageBoxes(QWidget* parent = nullptr);
    ~QtMessageBoxes() override;
    void setParent(QWidget* parent);

    int show(const QString& text, const QString& title, int style) override;

    // Builds the box without running it, so its set-up can be inspected.
    QMessageBox* build(const QString& text, const QString& title, int style, QWidget* parent);

private:
    struct ButtonIcons;

    QPointer<QWidget> parent_;
    std::unique_ptr<ButtonIcons> buttonIcons_;
};

} // namespace quillet
