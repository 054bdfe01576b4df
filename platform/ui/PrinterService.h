#pragma once
// The program's current printer and the printer dialog.

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

class PrinterService {
public:
    virtual ~PrinterService() = default;
    // Shows the printer dialog with the common-dialog flags (no selection 0x4, no page
    // numbers 0x8, print-to-file disabled 0x80000 and hidden 0x100000). The dialog opens with
    // `copies` copies; when the user confirms a printer it becomes the program's current
    // printer, `copies` takes the number of copies chosen and the result is true.
    virtual bool choosePrinter(QWidget* parent, int flags, int& copies) = 0;
    // The device name of the current printer (empty when there is none).
    virtual QString currentPrinterName() const = 0;
    // The device names of the printers installed on the system.
    virtual QStringList installedPrinters() const = 0;

    static PrinterService& current();
    static void install(PrinterService* service); // not owned; nullptr: the real printers
};

// The real printers (CUPS and PDF) through QPrintDialog, shown by the current DialogRunner
// (object name "dlgImpresora").
class QtPrinterService : public PrinterService {
public:
    bool choosePrinter(QWidget* parent, int flags, int& copies) override;
    QString currentPrinterName() const override { return current_; }
    QStringList installedPrinters() const override;

private:
    QString current_;
};

// For tests: each dialog takes the next scripted choice (a printer name and, when given, a
// number of copies; or nothing for a cancel); without one the dialog is cancelled. A choice
// without a number of copies leaves the number the dialog opened with. One printer,
// "Impresora de pruebas", is installed unless the test says otherwise.
class ScriptedPrinterService : public PrinterService {
public:
    ScriptedPrinterService() { install(this); }
    ~ScriptedPrinterService() override;
    bool choosePrinter(QWidget* parent, int flags, int& copies) override;
    QString currentPrinterName() const override { return current_; }
    QStringList installedPrinters() const override { return installed_; }

    void choose(const QString& name, std::optional<int> copies = std::nullopt)
    {
        choices_.push_back(Choice{name, copies});
    }
    void cancel() { choices_.push_back(std::nullopt); }
    void setInstalled(const QStringList& names) { installed_ = names; }
    const std::vector<int>& dialogFlags() const { return flags_; }
    // The number of copies each dialog opened with.
    const std::vector<int>& dialogCopies() const { return openedWith_; }

private:
    struct Choice {
        QString name;
        std::optional<int> copies;
    };
    std::deque<std::optional<Choice>> choices_;
    std::vector<int> flags_;
    std::vector<int> openedWith_;
    QStringList installed_{QStringLiteral("Impresora de pruebas")};
    QString current_;
};
