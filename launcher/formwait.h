#pragma once

// The launcher's wait window: it shows "Please Wait", and one timer tick
// later starts main from the current directory and ends.

#include <QWidget>

namespace quillet {

class FormWait final : public QWidget {
    Q_OBJECT
public:
    explicit FormWait(QWidget* parent = nullptr);
};

} // namespace quillet
