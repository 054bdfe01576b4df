// The button that Enter presses in a message box: the first one unless the request names
// another that the box has.
#include "MessageService.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct DefaultCase {
    const char* name;
    MessageButtons buttons;
    std::optional<MessageAnswer> asked;
    MessageAnswer expected;
};

class DefaultButton : public ::testing::TestWithParam<DefaultCase> {};

// Enter in the real box answers with its default button.
TEST_P(DefaultButton, EnterInTheRealBoxPressesIt)
{
    const DefaultCase& c = GetParam();
    QString focused;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        if (box->defaultButton())
            focused = box->defaultButton()->text();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
    });
    MessageRequest r;
    r.text = QStringLiteral("Esta acción borrará todos los datos del equipo");
    r.buttons = c.buttons;
    r.defaultButton = c.asked;
    QtMessageService service;
    EXPECT_EQ(service.show(r), c.expected);
    EXPECT_EQ(focused, MessageService::buttonText(c.expected));
}

// The scripted service records the same default button, whatever it answers.
TEST_P(DefaultButton, TheScriptedServiceRecordsIt)
{
    const DefaultCase& c = GetParam();
    ScriptedMessageService messages;
    MessageRequest r;
    r.text = QStringLiteral("x");
    r.buttons = c.buttons;
    r.defaultButton = c.asked;
    MessageService::current().show(r);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].defaultButton, c.expected);
    // Unscripted, the answer is still the box's first button.
    EXPECT_EQ(messages.shown()[0].answer, MessageService::answersOf(c.buttons).front());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultButton,
    ::testing::Values(
        DefaultCase{"YesNoWithoutChoiceIsYes", MessageButtons::YesNo, std::nullopt, MessageAnswer::Yes},
        DefaultCase{"YesNoAskingNo", MessageButtons::YesNo, MessageAnswer::No, MessageAnswer::No},
        DefaultCase{"YesNoCancelAskingCancel", MessageButtons::YesNoCancel, MessageAnswer::Cancel,
                    MessageAnswer::Cancel},
        DefaultCase{"OkCancelAskingCancel", MessageButtons::OkCancel, MessageAnswer::Cancel,
                    MessageAnswer::Cancel},
        // A button the box does not have: the first one.
        DefaultCase{"OkAskingNoIsOk", MessageButtons::Ok, MessageAnswer::No, MessageAnswer::Ok}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(DefaultButton, TheShortFormNamesIt)
{
    ScriptedMessageService messages;
    messages.answer(MessageAnswer::Yes);
    EXPECT_EQ(MessageService::current().show(nullptr, QStringLiteral("¿Desea continuar?"),
                                             MessageButtons::YesNo, MessageIcon::Question,
                                             QStringLiteral("T"), MessageAnswer::No),
              MessageAnswer::Yes);
    MessageService::current().show(nullptr, QStringLiteral("Listo"));
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[0].defaultButton, MessageAnswer::No);
    EXPECT_EQ(messages.shown()[0].title, QStringLiteral("T"));
    EXPECT_EQ(messages.shown()[1].defaultButton, MessageAnswer::Ok);
}

} // namespace
