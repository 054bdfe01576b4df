/*
 * Selects the runner that shows modal dialogs: an installed one if there is one, otherwise a Qt
 * runner built on first use that runs the dialog's own loop.
 */
#include "DialogRunner.h"

#include <QCoreApplication>
#include <QDialog>

namespace {
DialogRunner* installed = nullptr;
}

DialogRunner& DialogRunner::current()
{
    static QtDialogRunner real;
    return installed ? *installed : real;
}

void DialogRunner::install(DialogRunner* runner)
{
    installed = runner;
}

int QtDialogRunner::run(QDialog& dialog)
{
    return dialog.exec();
}

ScriptedDialogRunner::~ScriptedDialogRunner()
{
    // Uninstalls only while this runner is still the current one, so a runner installed later
    // stays.
    if (&DialogRunner::current() == this)
        install(nullptr);
}

int ScriptedDialogRunner::run(QDialog& dialog)
{
    shown_ << dialog.objectName();
    // Resetting to 0 (Rejected) makes a dialog closed without any action report a cancel.
    dialog.setResult(0);
    dialog.show();
    QCoreApplication::processEvents();
    if (!actions_.empty()) {
        Action action = std::move(actions_.front());
        actions_.pop_front();
        action(dialog);
        QCoreApplication::processEvents();
    }
    if (dialog.isVisible())
        dialog.close();
    return dialog.result();
}
