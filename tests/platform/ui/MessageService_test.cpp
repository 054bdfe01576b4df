/*
 * Tests the message service in both its forms. The real QtMessageService shows a modal box. show()
 * blocks until that box ends, and a zero-delay timer only fires inside the box's own event loop,
 * so each real-box test drives the box from such a timer. While a ScriptedMessageService lives, it
 * is MessageService::current(): it records each request and answers with the scripted answers in
 * order, otherwise with the box's first button. When it is destroyed, current() goes back to the
 * real service.
 */
#include "MessageService.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct BoxCase {
    MessageButtons buttons;
    QStringList captions;
    QString press; // caption of the button pressed
    MessageAnswer expected;
};

class RealMessageBox : public ::testing::TestWithParam<BoxCase> {};

// The real box offers the Spanish captions and answers with the button pressed.
TEST_P(RealMessageBox, OffersSpanishButtonsAndAnswersThePressedOne)
{
    const BoxCase& c = GetParam();
    QStringList seen;
    QString title;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        for (QAbstractButton* b : box->buttons())
            seen << b->text();
        // Captions are read in a first pass, before a click ends the box.
        for (QAbstractButton* b : box->buttons())
            if (b->text() == c.press)
                b->click();
    });
    QtMessageService service;
    MessageAnswer a = service.show(nullptr, QStringLiteral("¿Desea continuar?"), c.buttons,
                                   MessageIcon::Question, QStringLiteral("Título"));
    EXPECT_EQ(a, c.expected);
    EXPECT_EQ(title, QStringLiteral("Título"));
    // Both lists are sorted so the check ignores the order in which the box lays out its buttons.
    std::sort(seen.begin(), seen.end());
    QStringList expected = c.captions;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RealMessageBox,
    ::testing::Values(
        BoxCase{MessageButtons::Ok, {"Aceptar"}, "Aceptar", MessageAnswer::Ok},
        BoxCase{MessageButtons::OkCancel, {"Aceptar", "Cancelar"}, "Cancelar", MessageAnswer::Cancel},
        BoxCase{MessageButtons::YesNo, {"Sí", "No"}, "Sí", MessageAnswer::Yes},
        BoxCase{MessageButtons::YesNo, {"Sí", "No"}, "No", MessageAnswer::No},
        BoxCase{MessageButtons::YesNoCancel, {"Sí", "No", "Cancelar"}, "Cancelar",
                MessageAnswer::Cancel}));

TEST(RealMessageBox, EscapeAnswersNoOnAYesNoBox)
{
    QTimer::singleShot(0, [] {
        // Closing the box stands in for Escape, and a YesNo box reports that as No.
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    QtMessageService service;
    // Icon and title are left to their defaults here.
    EXPECT_EQ(service.show(nullptr, QStringLiteral("x"), MessageButtons::YesNo), MessageAnswer::No);
}

TEST(ScriptedMessages, RecordsAndAnswersInOrderAndCountsUnscripted)
{
    ScriptedMessageService messages;
    EXPECT_EQ(&MessageService::current(), &messages);
    // Only one answer is scripted: the first show() takes it and the second finds none.
    messages.answer(MessageAnswer::No);
    EXPECT_EQ(MessageService::current().show(nullptr, QStringLiteral("uno"), MessageButtons::YesNo,
                                             MessageIcon::Question, QStringLiteral("T")),
              MessageAnswer::No);
    // Unscripted, the OkCancel box answers Ok, its first button, and adds one to unscripted().
    EXPECT_EQ(MessageService::current().show(nullptr, QStringLiteral("dos"),
                                             MessageButtons::OkCancel),
              MessageAnswer::Ok);
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.texts(), (QStringList{"uno", "dos"}));
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Question);
    EXPECT_EQ(messages.shown()[0].title, QStringLiteral("T"));
    EXPECT_EQ(messages.unscripted(), 1);
}

TEST(ScriptedMessages, RemovingTheFakeRestoresTheRealService)
{
    {
        ScriptedMessageService messages;
    }
    // The inner scope destroyed the fake, so current() is a QtMessageService again.
    EXPECT_NE(dynamic_cast<QtMessageService*>(&MessageService::current()), nullptr);
}

} // namespace
