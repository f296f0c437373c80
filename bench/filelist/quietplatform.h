#pragma once

// The window's platform for the file-list benchmark: the root volume alone,
// always ready; the disclaimer agreed; no printing. A message box is a fault
// of the run (the directory was not shown), so the boxes keep what they were
// asked to show for the benchmark to report.

#include "platform/platform.h"
#include "printing/printer.h"
#include "sheet/printerinfo.h"

#include <QStringList>

namespace quillet::bench {

class QuietBoxes final : public MessageBoxes {
public:
    int show(const QString& text, const QString&, int) override
    {
        shown.append(text);
        return 1; // OK
    }
    QStringList shown;
};

class NoPrinter final : public Printer {
public:
    PrintOutcome print(const QString&, const QByteArray&) override { return {}; }
};

class RootVolume final : public Volumes {
public:
    QStringList mountPoints() override { return {QStringLiteral("/")}; }
    Readiness probe(const QString&) override { return Readiness::Ready; }
    void watch(std::function<void()>) override {}
};

class Agreed final : public FirstStartFlag {
public:
    bool isSet() override { return true; }
    void set(bool) override {}
};

class NoSheet final : public SheetStore {
public:
    QString load() override { return {}; }
    void save(const QString&) override {}
};

class NoPrinterInfo final : public PrinterInfo {
public:
    PrinterGeometry defaultGeometry() override { return PrinterGeometry::unknownBecause(Unknown::NoPrinter); }
    OptionsOutcome setPageOffsets(const QString&, std::optional<int>, std::optional<int>, std::optional<int>) override
    {
        return {};
    }
};

} // namespace quillet::bench
