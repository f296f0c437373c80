/*
 * Turns a label's page offsets into its question name, through the table's index.
 */
#include "printing/labelpositions.h"

namespace quillet {

QString labelName(int column, int line)
{
    const int index = labelIndex(column, line);
    return index < 0 ? QString() : labelPositions.at(static_cast<std::size_t>(index)).questionName.toString();
}

} // namespace quillet
