#include "CommonDialog.h"

#include "DialogRunner.h"
#include "HelpService.h"
#include "PrinterService.h"
#include "RuntimeError.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace {
[[noreturn]] void raiseCancel()
{
    raiseError(ErrorNumber::Cancel, QStringLiteral("CommonDialog"),
               QStringLiteral("Se ha seleccionado Cancelar."));
}
} // namespace

void CommonDialog::showPrinter(QWidget* parent)
{
    if (!PrinterService::current().choosePrinter(parent, flags) && cancelError)
        raiseCancel();
}

void CommonDialog::showSave(QWidget* parent)
{
    QFileDialog dialog(parent, dialogTitle.isEmpty() ? QStringLiteral("Guardar como") : dialogTitle);
    dialog.setObjectName(QStringLiteral("dlgGuardar"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // "Name (*.a)|*.a|Other (*.*)|*.*": every second part is a pattern of the name before it.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i].trimmed();
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!defaultExt.isEmpty())
        dialog.setDefaultSuffix(defaultExt);
    if (!fileName.isEmpty()) {
        const QFileInfo previo(fileName);
        if (previo.isAbsolute())
            dialog.setDirectory(previo.absolutePath());
        dialog.selectFile(previo.fileName());
    }
    if (DialogRunner::current().run(dialog) == QDialog::Accepted
        && !dialog.selectedFiles().isEmpty()) {
        fileName = dialog.selectedFiles().first();
        return;
    }
    if (cancelError)
        raiseCancel();
}

bool CommonDialog::showHelp(QWidget* owner)
{
    HelpService& help = HelpService::current();
    help.setHelpFile(helpFile);
    switch (helpCommand) {
    case HelpContext:
        return help.showContext(owner, helpContext);
    case HelpContents:
        return help.showContents(owner);
    case HelpPartialKey:
        return help.showSearch(owner, helpKey);
    default:
        return false;
    }
}

QString CommonDialog::printerName()
{
    return PrinterService::current().currentPrinterName();
}
