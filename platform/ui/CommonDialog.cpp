#include "CommonDialog.h"

#include "DialogRunner.h"
#include "HelpService.h"
#include "MessageService.h"
#include "PrinterService.h"
#include "RuntimeError.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>
#include <QWidget>

namespace {
// The extension a name filter's pattern gives a name typed without one: "*.txt" gives
// "txt"; "*.*", or a pattern without a plain extension, gives none.
QString extensionOf(const QString& patterns)
{
    const QString first = patterns.split(QLatin1Char(';')).value(0).trimmed();
    if (!first.startsWith(QStringLiteral("*.")))
        return {};
    const QString extension = first.mid(2);
    for (QChar c : extension)
        if (!c.isLetterOrNumber())
            return {};
    return extension;
}

[[noreturn]] void raiseCancel()
{
    raiseError(ErrorNumber::Cancel, QStringLiteral("CommonDialog"),
               QStringLiteral("Se ha seleccionado Cancelar."));
}
} // namespace

void CommonDialog::showPrinter(QWidget* parent)
{
    PrinterService& printers = PrinterService::current();
    if (printers.installedPrinters().isEmpty()) {
        // With no printer installed the dialog has nothing to offer (printing to a file is
        // not among its choices): the user is told so, and the dialog ends as a cancel.
        QWidget* window = parent ? parent->window() : nullptr;
        MessageService::current().show(parent, QStringLiteral("No hay ninguna impresora instalada."),
                                       MessageButtons::Ok, MessageIcon::Information,
                                       window ? window->windowTitle() : QString());
        if (cancelError)
            raiseCancel();
        return;
    }
    int chosen = copies;
    if (!printers.choosePrinter(parent, flags, chosen)) {
        if (cancelError)
            raiseCancel();
        return;
    }
    // The copy count of the last confirmed printer dialog, for the printing that follows.
    copies = chosen;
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
    QStringList extensions;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        filters << parts[i].trimmed();
        extensions << extensionOf(parts[i + 1]);
    }
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    // A name typed without an extension gets the one of the chosen filter, as the filter
    // says, unless the caller asks for another.
    if (!defaultExt.isEmpty()) {
        dialog.setDefaultSuffix(defaultExt);
    } else if (!extensions.isEmpty()) {
        dialog.setDefaultSuffix(extensions.front());
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters, extensions](const QString& f) {
            dialog.setDefaultSuffix(extensions.value(int(filters.indexOf(f))));
        });
    }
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
