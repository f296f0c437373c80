#include "storagevolumes.h"

namespace quillet {

QStringList StorageVolumes::mountPoints() { return {QStringLiteral("/")}; }

Readiness StorageVolumes::probe(const QString& mountPoint)
{
    Q_UNUSED(mountPoint)
    return Readiness::Ready;
}

} // namespace quillet
