/*
 * Keeps the program's current printer behind a replaceable service whose current() returns the
 * installed one or a static QtPrinterService. QtPrinterService seeds QPrintDialog with the
 * remembered printer and copy count, removes options according to the flags, runs it through
 * DialogRunner, and on acceptance stores the chosen name and copies. ScriptedPrinterService logs
 * each call's flags and opening copies before consuming the next scripted choice.
 */
#include "PrinterService.h"

#include "DialogRunner.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace {
PrinterService* installed = nullptr;
}

PrinterService& PrinterService::current()
{
    static QtPrinterService real;
    return installed ? *installed : real;
}

void PrinterService::install(PrinterService* service)
{
    installed = service;
}

QStringList QtPrinterService::installedPrinters() const
{
    return QPrinterInfo::availablePrinterNames();
}

bool QtPrinterService::choosePrinter(QWidget* parent, int flags, int& copies)
{
    QPrinter printer;
    if (!current_.isEmpty())
        printer.setPrinterName(current_);
    // A copy count below one opens as one: 0 or -3 both become 1.
    printer.setCopyCount(std::max(1, copies));
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("dlgImpresora"));
    QAbstractPrintDialog::PrintDialogOptions options = dialog.options();
    if (flags & 0x4)
        options &= ~QAbstractPrintDialog::PrintSelection;
    if (flags & 0x8)
        options &= ~(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCurrentPage);
    // Either the disabled or the hidden flag removes print-to-file; the dialog has no separate
    // greyed state.
    if (flags & (0x80000 | 0x100000))
        options &= ~QAbstractPrintDialog::PrintToFile;
    dialog.setOptions(options);
    if (DialogRunner::current().run(dialog) != QDialog::Accepted)
        return false;
    // These are reached only on acceptance, so a cancel leaves both the current printer and the
    // caller's copies unchanged.
    current_ = printer.printerName();
    copies = printer.copyCount();
    return true;
}

ScriptedPrinterService::~ScriptedPrinterService()
{
    if (&PrinterService::current() == this)
        install(nullptr);
}

bool ScriptedPrinterService::choosePrinter(QWidget*, int flags, int& copies)
{
    // Recorded before the choice is taken, so cancelled dialogs appear in the logs too.
    flags_.push_back(flags);
    openedWith_.push_back(copies);
    if (choices_.empty())
        return false;
    auto choice = choices_.front();
    choices_.pop_front();
    if (!choice)
        return false;
    current_ = choice->name;
    if (choice->copies)
        copies = *choice->copies;
    return true;
}
