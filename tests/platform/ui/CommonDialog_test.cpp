#include "CommonDialog.h"
#include "DialogRunner.h"
#include "HelpService.h"
#include "PrinterService.h"
#include "RuntimeError.h"
#include "TestPaths.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

TEST(CommonDialogPrinter, ConfirmedChoiceBecomesTheCurrentPrinter)
{
    ScriptedPrinterService printers;
    printers.choose(QStringLiteral("Laser_Oficina"));
    CommonDialog dialog;
    dialog.cancelError = true;
    dialog.flags = 0x18000C;
    dialog.showPrinter(nullptr);
    EXPECT_EQ(CommonDialog::printerName(), QStringLiteral("Laser_Oficina"));
    EXPECT_EQ(printers.dialogFlags(), std::vector<int>{0x18000C});
}

TEST(CommonDialogPrinter, CancelRaisesErrorOnlyWhenAsked)
{
    ScriptedPrinterService printers;
    printers.choose(QStringLiteral("Anterior"));
    CommonDialog dialog;
    dialog.showPrinter(nullptr);
    printers.cancel();
    EXPECT_NO_THROW(dialog.showPrinter(nullptr));
    dialog.cancelError = true;
    printers.cancel();
    try {
        dialog.showPrinter(nullptr);
        FAIL() << "a cancel must raise";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), ErrorNumber::Cancel);
    }
    EXPECT_EQ(CommonDialog::printerName(), QStringLiteral("Anterior"));
}

TEST(CommonDialogPrinter, RealPrinterDialogCancelledKeepsThePrinter)
{
    ScriptedDialogRunner runner; // closes the dialog unanswered
    PrinterService::install(nullptr);
    CommonDialog dialog;
    dialog.cancelError = true;
    dialog.flags = 0x18000C;
    EXPECT_THROW(dialog.showPrinter(nullptr), RuntimeError);
    EXPECT_EQ(runner.shown(), QStringList{"dlgImpresora"});
}

TEST(CommonDialogSave, ChosenFileBecomesTheFileName)
{
    auto dir = testsupport::makeTempDir();
    const QString target = dir->filePath(QStringLiteral("lista.txt"));
    ScriptedDialogRunner runner;
    runner.then([&](QDialog& d) {
        auto& fd = static_cast<QFileDialog&>(d);
        fd.setDirectory(dir->path());
        // Typed into the file name box, as the user does.
        auto* name = fd.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("lista.txt"));
        QMetaObject::invokeMethod(&fd, "accept");
    });
    CommonDialog dialog;
    dialog.filter = QStringLiteral("Texto (*.txt)|*.txt|Todos (*.*)|*.*");
    dialog.showSave(nullptr);
    EXPECT_EQ(dialog.fileName, target);

    // The next dialog opens on the name chosen before.
    runner.then([&](QDialog& d) {
        auto& fd = static_cast<QFileDialog&>(d);
        EXPECT_EQ(QDir(fd.directory()).absolutePath(), QDir(dir->path()).absolutePath());
        EXPECT_EQ(fd.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(),
                  QStringLiteral("lista.txt"));
    });
    dialog.cancelError = true;
    EXPECT_THROW(dialog.showSave(nullptr), RuntimeError); // closed unanswered: cancelled
    EXPECT_EQ(dialog.fileName, target);
}

TEST(CommonDialogHelp, HelpCommandChoosesWhatIsShown)
{
    RecordingHelpService help;
    CommonDialog dialog;
    dialog.helpFile = QStringLiteral("/p/Ayuda/AdminHv7203.html");
    struct Case {
        int command;
        const char* what;
        bool shown;
    };
    const Case cases[] = {{CommonDialog::HelpContext, "contexto", true},
                          {CommonDialog::HelpContents, "contenido", true},
                          {CommonDialog::HelpPartialKey, "buscar", true},
                          {99, "", false}};
    size_t calls = 0;
    for (const Case& c : cases) {
        dialog.helpCommand = c.command;
        dialog.helpContext = 291;
        EXPECT_EQ(dialog.showHelp(nullptr), c.shown) << c.command;
        if (!c.shown)
            continue;
        ASSERT_EQ(help.calls().size(), ++calls);
        EXPECT_EQ(help.calls().back().what, QString::fromUtf8(c.what));
        EXPECT_EQ(help.calls().back().helpFile, dialog.helpFile);
    }
    EXPECT_EQ(help.calls().front().context, 291);
}

} // namespace
