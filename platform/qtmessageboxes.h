#pragma once

#include "platform.h"

#include <QPointer>

class QMessageBox;
class QWidget;

namespace quillet {

// Message boxes on QMessageBox. Lines in the text may be joined by CR LF or LF.
class QtMessageBoxes final : public MessageBoxes {
public:
    // Boxes are centred over `parent` when it is set.
    explicit QtMessageBoxes(QWidget* parent = nullptr);
    void setParent(QWidget* parent);

    int show(const QString& text, const QString& title, int style) override;

    // Builds the box without running it, so its set-up can be inspected.
    static QMessageBox* build(const QString& text, const QString& title, int style, QWidget* parent);

private:
    QPointer<QWidget> parent_;
};

} // namespace quillet
