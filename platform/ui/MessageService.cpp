/*
 * Sends message requests to a replaceable service. Windows call current(), which returns the
 * installed service if there is one, else a function-local QtMessageService. The two convenience
 * overloads pack their arguments into a MessageRequest for the virtual show. QtMessageService
 * builds a QMessageBox with Spanish captions, sets its default and escape buttons, and maps the
 * clicked button back to an answer. ScriptedMessageService answers from its queue, records each
 * request with its resolved title and default button, and uninstalls itself when destroyed while
 * it is still current.
 */
#include "MessageService.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

namespace {
MessageService* installed = nullptr;
}

MessageAnswer MessageService::show(QWidget* parent, const QString& text, MessageButtons buttons,
                                   MessageIcon icon, const QString& title)
{
    return show(MessageRequest{text, buttons, icon, title, parent, std::nullopt});
}

MessageAnswer MessageService::show(QWidget* parent, const QString& text, MessageButtons buttons,
                                   MessageIcon icon, const QString& title, MessageAnswer defaultButton)
{
    return show(MessageRequest{text, buttons, icon, title, parent, defaultButton});
}

MessageService& MessageService::current()
{
    static QtMessageService real;
    // The installed pointer is not owned, so its owner must call install(nullptr) before
    // destroying it, as ScriptedMessageService's destructor does.
    return installed ? *installed : real;
}

void MessageService::install(MessageService* service)
{
    installed = service;
}

QString MessageService::buttonText(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::Ok: return QStringLiteral("Aceptar");
    case MessageAnswer::Cancel: return QStringLiteral("Cancelar");
    case MessageAnswer::Yes: return QStringLiteral("Sí");
    case MessageAnswer::No: return QStringLiteral("No");
    }
    // Reached only by a value outside the four enumerators; the caption is then empty.
    return {};
}

std::vector<MessageAnswer> MessageService::answersOf(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok: return {MessageAnswer::Ok};
    case MessageButtons::OkCancel: return {MessageAnswer::Ok, MessageAnswer::Cancel};
    case MessageButtons::YesNo: return {MessageAnswer::Yes, MessageAnswer::No};
    case MessageButtons::YesNoCancel:
        return {MessageAnswer::Yes, MessageAnswer::No, MessageAnswer::Cancel};
    }
    // Reached only by a value outside the enumerators, which then gives a box with a single Ok.
    return {MessageAnswer::Ok};
}

MessageAnswer MessageService::defaultOf(const MessageRequest& request)
{
    const auto answers = answersOf(request.buttons);
    // A default that the box lacks falls back to the first button: with OkCancel and a default of
    // Yes, the result is Ok.
    if (request.defaultButton)
        for (MessageAnswer a : answers)
            if (a == *request.defaultButton)
                return a;
    return answers.front();
}

MessageAnswer QtMessageService::show(const MessageRequest& request)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (request.icon) {
    case MessageIcon::None: icon = QMessageBox::NoIcon; break;
    case MessageIcon::Critical: icon = QMessageBox::Critical; break;
    case MessageIcon::Question: icon = QMessageBox::Question; break;
    case MessageIcon::Exclamation: icon = QMessageBox::Warning; break;
    case MessageIcon::Information: icon = QMessageBox::Information; break;
    }
    QString title = request.title;
    if (title.isEmpty())
        title = QGuiApplication::applicationDisplayName();
    QMessageBox box(icon, title, request.text, QMessageBox::NoButton, request.parent);
    const auto answers = answersOf(request.buttons);
    std::vector<std::pair<QAbstractButton*, MessageAnswer>> map;
    for (MessageAnswer a : answers) {
        QMessageBox::ButtonRole role = QMessageBox::AcceptRole;
        // Ok keeps AcceptRole, so each answer gets a distinct role for the platform's button
        // ordering.
        if (a == MessageAnswer::Cancel)
            role = QMessageBox::RejectRole;
        else if (a == MessageAnswer::Yes)
            role = QMessageBox::YesRole;
        else if (a == MessageAnswer::No)
            role = QMessageBox::NoRole;
        QPushButton* b = box.addButton(buttonText(a), role);
        map.emplace_back(b, a);
    }
    const MessageAnswer byDefault = defaultOf(request);
    for (auto& [button, a] : map)
        if (a == byDefault)
            box.setDefaultButton(static_cast<QPushButton*>(button));
    // Cancel always takes Esc, and No takes it only in a two-button box. So YesNo escapes to No,
    // while YesNoCancel escapes to Cancel because its size of 3 leaves No out.
    for (auto& [button, a] : map)
        if (a == MessageAnswer::Cancel || (a == MessageAnswer::No && answers.size() == 2))
            box.setEscapeButton(button);
    // A lone Ok box also closes with Esc, which then answers Ok.
    if (answers.size() == 1)
        box.setEscapeButton(map.front().first);
    box.exec();
    // The answer comes from the pushed button, not from exec()'s return value, because buttons
    // added with roles carry no standard code.
    for (auto& [button, a] : map)
        if (box.clickedButton() == button)
            return a;
    // Closed without a button: the escape answer, else the only one.
    if (QAbstractButton* esc = box.escapeButton())
        for (auto& [button, a] : map)
            if (button == esc)
                return a;
    return answers.back();
}

ScriptedMessageService::~ScriptedMessageService()
{
    // The service uninstalls itself only while it is still current, so a service installed after
    // it stays in place.
    if (&MessageService::current() == this)
        install(nullptr);
}

MessageAnswer ScriptedMessageService::show(const MessageRequest& request)
{
    MessageAnswer a;
    if (!answers_.empty()) {
        a = answers_.front();
        answers_.pop_front();
    } else {
        // With the script empty, the answer is the box's first button, and the unscripted counter
        // lets a test detect the unexpected message.
        a = answersOf(request.buttons).front();
        ++unscripted_;
    }
    QString title = request.title;
    if (title.isEmpty())
        title = QGuiApplication::applicationDisplayName();
    // The title is stored after the application-name fallback, so tests see the caption a real box
    // would show.
    shown_.push_back({request.text, request.buttons, request.icon, title, a, defaultOf(request)});
    return a;
}

QStringList ScriptedMessageService::texts() const
{
    QStringList out;
    for (const Shown& s : shown_)
        out << s.text;
    return out;
}
