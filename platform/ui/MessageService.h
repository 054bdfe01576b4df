#pragma once
// Message boxes with Spanish buttons. Windows ask the current service; tests install a
// scripted one that records every message and answers from a script.

#include <QString>
#include <deque>
#include <optional>
#include <vector>

class QWidget;

enum class MessageIcon { None, Critical, Question, Exclamation, Information };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct MessageRequest {
    QString text;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    QString title; // empty: the application's title
    QWidget* parent = nullptr;
    // The button that Enter presses; none given: the box's first button.
    std::optional<MessageAnswer> defaultButton;
};

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual MessageAnswer show(const MessageRequest& request) = 0;

    MessageAnswer show(QWidget* parent, const QString& text,
                       MessageButtons buttons = MessageButtons::Ok,
                       MessageIcon icon = MessageIcon::None, const QString& title = {});
    // The same with the button that Enter presses (for a question whose "Sí" erases,
    // restarts or overwrites the device, "No").
    MessageAnswer show(QWidget* parent, const QString& text, MessageButtons buttons,
                       MessageIcon icon, const QString& title, MessageAnswer defaultButton);

    // The service the windows use (the real message boxes unless one was installed).
    static MessageService& current();
    // Installs a service (not owned); nullptr goes back to the real message boxes.
    static void install(MessageService* service);

    // The caption of a button as the user sees it: "Aceptar", "Cancelar", "Sí", "No".
    static QString buttonText(MessageAnswer answer);
    // The buttons a box of the given kind offers, in order.
    static std::vector<MessageAnswer> answersOf(MessageButtons buttons);
    // The button that Enter presses in the box asked for: the one given when the box has
    // it, else the first.
    static MessageAnswer defaultOf(const MessageRequest& request);
};

// Real message boxes (QMessageBox with Spanish buttons). The default button is the one the
// request names, else the first; Esc answers Cancel or No when the box has it.
class QtMessageService : public MessageService {
public:
    using MessageService::show;
    MessageAnswer show(const MessageRequest& request) override;
};

// For tests: records every message (with the button that Enter would press) and answers
// with the next scripted answer; without one, with the box's first button (and counts it
// as unscripted).
class ScriptedMessageService : public MessageService {
public:
    struct Shown {
        QString text;
        MessageButtons buttons;
        MessageIcon icon;
        QString title;
        MessageAnswer answer;
        MessageAnswer defaultButton;
    };
    ScriptedMessageService() { install(this); }
    ~ScriptedMessageService() override;

    using MessageService::show;
    MessageAnswer show(const MessageRequest& request) override;
    void answer(MessageAnswer a) { answers_.push_back(a); }

    const std::vector<Shown>& shown() const { return shown_; }
    QStringList texts() const;
    int unscripted() const { return unscripted_; }
    size_t pending() const { return answers_.size(); }
    void clear() { shown_.clear(); answers_.clear(); unscripted_ = 0; }

private:
    std::deque<MessageAnswer> answers_;
    std::vector<Shown> shown_;
    int unscripted_ = 0;
};
