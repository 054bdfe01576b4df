#pragma once
// The program's current printer and the printer dialog.

#include <QString>
#include <deque>
#include <optional>
#include <vector>

class QWidget;

class PrinterService {
public:
    virtual ~PrinterService() = default;
    // Shows the printer dialog with the common-dialog flags (no selection 0x4, no page
    // numbers 0x8, print-to-file disabled 0x80000 and hidden 0x100000). True when the user
    // confirmed a printer, which becomes the program's current printer.
    virtual bool choosePrinter(QWidget* parent, int flags) = 0;
    // The device name of the current printer (empty when there is none).
    virtual QString currentPrinterName() const = 0;

    static PrinterService& current();
    static void install(PrinterService* service); // not owned; nullptr: the real printers
};

// The real printers (CUPS and PDF) through QPrintDialog, shown by the current DialogRunner
// (object name "dlgImpresora").
class QtPrinterService : public PrinterService {
public:
    bool choosePrinter(QWidget* parent, int flags) override;
    QString currentPrinterName() const override { return current_; }

private:
    QString current_;
};

// For tests: each dialog takes the next scripted choice (a printer name, or nothing for a
// cancel); without one the dialog is cancelled.
class ScriptedPrinterService : public PrinterService {
public:
    ScriptedPrinterService() { install(this); }
    ~ScriptedPrinterService() override;
    bool choosePrinter(QWidget* parent, int flags) override;
    QString currentPrinterName() const override { return current_; }

    void choose(const QString& name) { choices_.push_back(name); }
    void cancel() { choices_.push_back(std::nullopt); }
    const std::vector<int>& dialogFlags() const { return flags_; }

private:
    std::deque<std::optional<QString>> choices_;
    std::vector<int> flags_;
    QString current_;
};
