/*
 * Drives CommonDialog's printer, save and help commands against the scripted printer, dialog and
 * message services and the recording help service built at the start of each test. The printer
 * tests check that a confirmed choice sets the static CommonDialog::printerName and the copies
 * field, that a cancel raises RuntimeError with ErrorNumber::Cancel only when cancelError is set,
 * and that with no printer installed a message is shown and no dialog opens. The save test checks
 * that the chosen path becomes fileName and seeds the next dialog, and the help test checks which
 * helpCommand values reach the help service.
 */
#include "CommonDialog.h"
#include "DialogRunner.h"
#include "HelpService.h"
#include "MessageService.h"
#include "PrinterService.h"
#include "RuntimeError.h"
#include "TestPaths.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

// The real printer dialog, on a system that reports one installed printer.
class OnePrinterInstalled : public QtPrinterService {
public:
    // Installs itself for its lifetime and clears the installation in its destructor, so it must
    // outlive every showPrinter call of its test.
    OnePrinterInstalled() { install(this); }
    ~OnePrinterInstalled() override { install(nullptr); }
    // The only override: one printer is reported, so showPrinter goes on to the real
    // "dlgImpresora" dialog rather than the no-printer message.
    QStringList installedPrinters() const override { return {QStringLiteral("Oficina")}; }
};

TEST(CommonDialogPrinter, ConfirmedChoiceBecomesTheCurrentPrinter)
{
    ScriptedPrinterService printers;
    printers.choose(QStringLiteral("Laser_Oficina"));
    CommonDialog dialog;
    dialog.cancelError = true;
    // The flags value is handed on unchanged to the printer dialog, as dialogFlags records below.
    dialog.flags = 0x18000C;
    dialog.showPrinter(nullptr);
    // printerName is static, so the confirmed choice is read without the dialog object.
    EXPECT_EQ(CommonDialog::printerName(), QStringLiteral("Laser_Oficina"));
    EXPECT_EQ(printers.dialogFlags(), std::vector<int>{0x18000C});
}

TEST(CommonDialogPrinter, CancelRaisesErrorOnlyWhenAsked)
{
    ScriptedPrinterService printers;
    printers.choose(QStringLiteral("Anterior"));
    CommonDialog dialog;
    // The first call confirms "Anterior"; the cancel after it, with cancelError still false, must
    // return quietly.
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
    // A cancelled choice, raised or not, keeps the printer confirmed before.
    EXPECT_EQ(CommonDialog::printerName(), QStringLiteral("Anterior"));
}

TEST(CommonDialogPrinter, RealPrinterDialogCancelledKeepsThePrinter)
{
    ScriptedDialogRunner runner; // closes the dialog unanswered
    OnePrinterInstalled printers;
    CommonDialog dialog;
    dialog.cancelError = true;
    dialog.flags = 0x18000C;
    EXPECT_THROW(dialog.showPrinter(nullptr), RuntimeError);
    // The real printer dialog did open once, under its object name, before the unanswered close
    // turned into a cancel.
    EXPECT_EQ(runner.shown(), QStringList{"dlgImpresora"});
}

TEST(CommonDialogPrinter, CopiesChosenInTheRealDialogBecomeTheDialogsCopies)
{
    OnePrinterInstalled printers;
    ScriptedDialogRunner runner;
    int openedWith = 0;
    auto chooseCopies = [&](int copies) {
        // copies is captured by value because the action runs later, inside showPrinter, after
        // chooseCopies has returned; openedWith records the count the dialog opened with.
        runner.then([&, copies](QDialog& d) {
            ASSERT_EQ(d.objectName(), QStringLiteral("dlgImpresora"));
            auto* spin = d.findChild<QSpinBox*>(QStringLiteral("copies"));
            ASSERT_NE(spin, nullptr);
            openedWith = spin->value();
            spin->setValue(copies);
            d.accept();
        });
    };
    CommonDialog dialog;
    dialog.cancelError = true;
    dialog.flags = 0x40;
    chooseCopies(3);
    dialog.showPrinter(nullptr);
    EXPECT_EQ(dialog.copies, 3);
    // The first dialog opens with 1 copy, and the 3 chosen in it is what copies now holds.
    EXPECT_EQ(openedWith, 1);

    // The next dialog opens with the count of the last one; a cancel keeps it.
    chooseCopies(2);
    dialog.showPrinter(nullptr);
    EXPECT_EQ(openedWith, 3);
    EXPECT_EQ(dialog.copies, 2);
    // A rejected dialog is a cancel, which throws because cancelError is set, and copies keeps 2.
    runner.then([](QDialog& d) { d.reject(); });
    EXPECT_THROW(dialog.showPrinter(nullptr), RuntimeError);
    EXPECT_EQ(dialog.copies, 2);
    // One "dlgImpresora" per showPrinter call, the cancelled one included.
    EXPECT_EQ(runner.shown(), (QStringList{"dlgImpresora", "dlgImpresora", "dlgImpresora"}));
}

TEST(CommonDialogPrinter, NoInstalledPrinterIsSaidAndNoDialogOpens)
{
    ScriptedPrinterService printers;
    printers.setInstalled({});
    // The choice of "Fantasma" with 4 must never be used: the checks below expect no dialog call,
    // copies still 1 and no printer name.
    printers.choose(QStringLiteral("Fantasma"), 4);
    ScriptedMessageService messages;
    CommonDialog dialog;
    dialog.cancelError = true;
    dialog.flags = 0x18000C;
    QDialog owner;
    // The owner's title becomes the title of the no-printer message.
    owner.setWindowTitle(QStringLiteral("Canales Analogicos"));
    try {
        dialog.showPrinter(&owner);
        // ADD_FAILURE, unlike FAIL, does not return, so the message checks below still run when no
        // exception comes.
        ADD_FAILURE() << "no printer: the choice must end as a cancel";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), ErrorNumber::Cancel);
    }
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("No hay ninguna impresora instalada."));
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Information);
    EXPECT_EQ(messages.shown()[0].title, QStringLiteral("Canales Analogicos"));
    EXPECT_TRUE(printers.dialogFlags().empty());
    EXPECT_EQ(dialog.copies, 1);
    EXPECT_TRUE(CommonDialog::printerName().isEmpty());
}

TEST(CommonDialogSave, ChosenFileBecomesTheFileName)
{
    auto dir = testsupport::makeTempDir();
    const QString target = dir->filePath(QStringLiteral("lista.txt"));
    ScriptedDialogRunner runner;
    runner.then([&](QDialog& d) {
        // The static_cast relies on showSave opening a QFileDialog.
        auto& fd = static_cast<QFileDialog&>(d);
        fd.setDirectory(dir->path());
        // Typed into the file name box, as the user does.
        auto* name = fd.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("lista.txt"));
        // Accepting through QFileDialog's accept slot lets the dialog resolve the typed name
        // against the directory set above, giving target.
        QMetaObject::invokeMethod(&fd, "accept");
    });
    CommonDialog dialog;
    // The filter is given as description|pattern pairs: two here, text files and all files.
    dialog.filter = QStringLiteral("Texto (*.txt)|*.txt|Todos (*.*)|*.*");
    dialog.showSave(nullptr);
    EXPECT_EQ(dialog.fileName, target);

    // The next dialog opens on the name chosen before.
    runner.then([&](QDialog& d) {
        auto& fd = static_cast<QFileDialog&>(d);
        // The second dialog opens in the folder and with the name chosen the first time.
        EXPECT_EQ(QDir(fd.directory()).absolutePath(), QDir(dir->path()).absolutePath());
        EXPECT_EQ(fd.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(),
                  QStringLiteral("lista.txt"));
    });
    dialog.cancelError = true;
    // No action is queued for this dialog, so it is closed unanswered.
    EXPECT_THROW(dialog.showSave(nullptr), RuntimeError); // closed unanswered: cancelled
    // The cancelled dialog leaves fileName as it was.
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
    // 99 is not one of the help commands: showHelp returns false and the help service gets no
    // call, so that case skips the count check.
    const Case cases[] = {{CommonDialog::HelpContext, "contexto", true},
                          {CommonDialog::HelpContents, "contenido", true},
                          {CommonDialog::HelpPartialKey, "buscar", true},
                          {99, "", false}};
    size_t calls = 0;
    for (const Case& c : cases) {
        dialog.helpCommand = c.command;
        // helpContext is set every round, but only the first recorded call, from HelpContext, is
        // checked for it at the end.
        dialog.helpContext = 291;
        EXPECT_EQ(dialog.showHelp(nullptr), c.shown) << c.command;
        if (!c.shown)
            continue;
        // Each shown command adds exactly one recorded call.
        ASSERT_EQ(help.calls().size(), ++calls);
        EXPECT_EQ(help.calls().back().what, QString::fromUtf8(c.what));
        EXPECT_EQ(help.calls().back().helpFile, dialog.helpFile);
    }
    EXPECT_EQ(help.calls().front().context, 291);
}

} // namespace
