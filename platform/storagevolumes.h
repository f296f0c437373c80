#pragma once

#include "platform.h"

namespace quillet {

// Mounted volumes as QStorageInfo reports them, real file systems only.
class StorageVolumes final : public Volumes {
public:
    QStringList mountPoints() override;
    Readiness probe(const QString& mountPoint) override;
};

} // namespace quillet
