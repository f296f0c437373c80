#pragma once

#include "platform.h"

namespace quillet {

// The default CUPS destination, one plain-text job per document.
class CupsPrinter final : public Printer {
public:
    PrintOutcome print(const QString& title, const QByteArray& document) override;
};

} // namespace quillet
