// A name typed without an extension in the save dialog gets the extension of the dialog's
// filter ("*.txt" gives ".txt"); a name with an extension, or a filter for every file, is
// taken as typed.
#include "CommonDialog.h"
#include "DialogRunner.h"
#include "TestPaths.h"

#include <QFileDialog>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

TEST(SaveDialogExtension, TypedNameGetsTheFiltersExtension)
{
    auto dir = testsupport::makeTempDir();
    const QString lista = QStringLiteral("Texto (delimitado por tabuladores)(*.txt)|*.txt");
    struct Case {
        QString filter;
        QString typed;
        QString chosen;
    };
    const Case cases[] = {
        {lista, QStringLiteral("datos"), QStringLiteral("datos.txt")},
        {lista, QStringLiteral("datos.txt"), QStringLiteral("datos.txt")},
        {lista, QStringLiteral("datos.csv"), QStringLiteral("datos.csv")},
        {QStringLiteral("Todos (*.*)|*.*"), QStringLiteral("datos"), QStringLiteral("datos")},
    };
    for (const Case& c : cases) {
        ScriptedDialogRunner runner;
        runner.then([&](QDialog& d) {
            auto& fd = static_cast<QFileDialog&>(d);
            fd.setDirectory(dir->path());
            fd.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(c.typed);
            QMetaObject::invokeMethod(&fd, "accept");
        });
        CommonDialog dialog;
        dialog.filter = c.filter;
        dialog.showSave(nullptr);
        EXPECT_EQ(dialog.fileName, dir->filePath(c.chosen)) << c.typed.toStdString();
    }
}

} // namespace
