#include "cupsprinter.h"

namespace quillet {

PrintOutcome CupsPrinter::print(const QString& title, const QByteArray& document)
{
    Q_UNUSED(title)
    Q_UNUSED(document)
    PrintOutcome outcome;
    outcome.message = QStringLiteral("Printing is not available yet.");
    return outcome;
}

} // namespace quillet
