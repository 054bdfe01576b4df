/*
 * Checks DialogRunner::current().run with a ScriptedDialogRunner in place: queued then() actions
 * receive each dialog while it is visible, in the order dialogs are shown, including a dialog
 * opened from inside another dialog's action, and a dialog with no action left is closed as
 * rejected. The last test runs a QtDialogRunner directly and checks that run returns once the
 * dialog hides itself.
 */
#include "DialogRunner.h"

#include <QDialog>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// A dialog that, like the program's windows, hides itself from its OK button.
class Sample : public QDialog {
public:
    // The OK button hides the dialog and sets accepted, but never calls accept() or done(), so run
    // must notice the hiding by itself.
    explicit Sample(const QString& name)
    {
        setObjectName(name);
        ok = new QPushButton(QStringLiteral("&Aceptar"), this);
        ok->setObjectName(QStringLiteral("cmdOK"));
        connect(ok, &QPushButton::clicked, this, [this] {
            accepted = true;
            hide();
        });
    }
    QPushButton* ok;
    bool accepted = false;
};

TEST(ScriptedDialogs, ActionDrivesTheDialogThroughItsControls)
{
    ScriptedDialogRunner runner;
    runner.then([](QDialog& d) {
        EXPECT_TRUE(d.isVisible());
        d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    Sample dialog(QStringLiteral("frmPrueba"));
    DialogRunner::current().run(dialog);
    EXPECT_TRUE(dialog.accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(runner.shown(), QStringList{"frmPrueba"});
}

TEST(ScriptedDialogs, DialogWithoutActionIsClosedFromItsTitleBar)
{
    ScriptedDialogRunner runner;
    Sample dialog(QStringLiteral("frmPrueba"));
    // With no action queued, run ends with QDialog::Rejected.
    EXPECT_EQ(DialogRunner::current().run(dialog), int(QDialog::Rejected));
    EXPECT_FALSE(dialog.accepted);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(ScriptedDialogs, NestedDialogsTakeTheirActionsInShowingOrder)
{
    ScriptedDialogRunner runner;
    Sample inner(QStringLiteral("interno"));
    Sample outer(QStringLiteral("externo"));
    // The first action opens the inner dialog, which takes the second action (queued next) before
    // the outer OK button is clicked.
    runner.then([&](QDialog&) {
        DialogRunner::current().run(inner); // opened from the outer dialog
        outer.ok->click();
    });
    runner.then([](QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click(); });
    DialogRunner::current().run(outer);
    EXPECT_EQ(runner.shown(), (QStringList{"externo", "interno"}));
    EXPECT_TRUE(inner.accepted);
    EXPECT_TRUE(outer.accepted);
    // Both queued actions were used, none is left.
    EXPECT_EQ(runner.pending(), 0u);
}

TEST(RealDialogs, RunReturnsWhenTheDialogHidesItself)
{
    Sample dialog(QStringLiteral("frmPrueba"));
    // The click is queued so it happens only once run's event loop is going; a direct call would
    // hide the dialog before run had shown it.
    QMetaObject::invokeMethod(dialog.ok, "click", Qt::QueuedConnection);
    QtDialogRunner runner;
    runner.run(dialog);
    EXPECT_TRUE(dialog.accepted);
}

} // namespace
