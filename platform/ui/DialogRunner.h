#pragma once
// Showing a window modally. The real runner runs the dialog's own loop; tests install a
// scripted runner that shows the dialog, runs a scripted action on it (type into its
// controls, press its buttons) and returns when the dialog has hidden itself.

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

class QDialog;

class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    // Shows the dialog modally and returns when it is hidden; the result is the dialog's.
    virtual int run(QDialog& dialog) = 0;

    static DialogRunner& current();
    static void install(DialogRunner* runner); // not owned; nullptr: the real runner
};

class QtDialogRunner : public DialogRunner {
public:
    int run(QDialog& dialog) override;
};

// For tests. Each run takes the next scripted action (dialogs are met in the order they
// are shown, nested ones included). A dialog still open after its action, or one with no
// action, is closed as if from its title bar.
class ScriptedDialogRunner : public DialogRunner {
public:
    using Action = std::function<void(QDialog&)>;
    ScriptedDialogRunner() { install(this); }
    ~ScriptedDialogRunner() override;

    int run(QDialog& dialog) override;
    void then(Action action) { actions_.push_back(std::move(action)); }

    // Object names of the dialogs shown, in order.
    const QStringList& shown() const { return shown_; }
    size_t pending() const { return actions_.size(); }

private:
    std::deque<Action> actions_;
    QStringList shown_;
};
