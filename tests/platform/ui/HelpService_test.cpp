/*
 * Checks the help file reader and HtmlHelpService: help::readTopics gives each "tema" block of the
 * HTML with its context number, title and HTML, applyHelpFile puts topic text into the What's This
 * of controls tagged with help::setHelpContext, and the help window shows a context's topic and
 * searches topic text. A missing file or topic is reported through the message service with no
 * window opened, and help asked for from a modal dialog opens as that dialog's child, then as a
 * window of its own when asked for with no parent.
 */
#include "HelpService.h"
#include "MessageService.h"
#include "TestPaths.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const char* const kHelp = R"(<html><body>
<div class="tema" id="ctx9"><a name="ctx9"></a><h2>Contraseña</h2><p>Ventana de acceso.</p></div>
<div class="tema" id="ctx124"><a name="ctx124"></a><h2>Botón Aceptar</h2><p>Confirma la contraseña.</p></div>
<div class="tema" id="ctx291"><a name="ctx291"></a><h2>Estadísticas</h2><p>Contadores del puerto.</p></div>
</body></html>)";

// QFile closes and flushes in its destructor when writeHelp returns, so the file is complete
// before its path is used.
QString writeHelp(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("ayuda.html"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(kHelp);
    return path;
}

TEST(HelpFile, TopicsAreReadWithTheirContextNumbersAndTitles)
{
    auto dir = testsupport::makeTempDir();
    // Topics come back in file order: contexts 9, 124 and 291.
    const auto topics = help::readTopics(writeHelp(*dir));
    ASSERT_EQ(topics.size(), 3u);
    EXPECT_EQ(topics[0].context, 9);
    EXPECT_EQ(topics[0].title, QStringLiteral("Contraseña"));
    EXPECT_EQ(topics[2].context, 291);
    EXPECT_TRUE(help::plainText(topics[1].html).contains(QStringLiteral("Confirma")));
    // A missing file gives an empty list rather than an error.
    EXPECT_TRUE(help::readTopics(dir->filePath(QStringLiteral("falta.html"))).empty());
}

TEST(HelpFile, GivingAWindowTheHelpFileSetsWhatsThisOfItsControls)
{
    auto dir = testsupport::makeTempDir();
    RecordingHelpService service;
    service.setHelpFile(writeHelp(*dir));
    QDialog window;
    auto* ok = new QPushButton(&window);
    auto* other = new QPushButton(&window);
    help::setHelpContext(ok, 124);
    // Context 7 has no topic, so that control's What's This stays empty.
    help::setHelpContext(other, 7); // no such topic
    service.applyHelpFile(&window);
    EXPECT_TRUE(ok->whatsThis().contains(QStringLiteral("Confirma la contraseña")));
    EXPECT_TRUE(other->whatsThis().isEmpty());
}

TEST(HelpWindow, ShowsTheTopicOfAContextAndSearchesTheTopics)
{
    auto dir = testsupport::makeTempDir();
    ScriptedMessageService messages;
    HtmlHelpService service;
    service.setHelpFile(writeHelp(*dir));
    // showContext creates the window and shows it; the service keeps it and hands it out through
    // window().
    ASSERT_TRUE(service.showContext(nullptr, 291));
    QDialog* w = service.window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    auto* text = w->findChild<QTextBrowser*>(QStringLiteral("txtAyuda"));
    EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("Contadores del puerto")));

    // Lower-case "contraseña" matches the title of ctx9 and the text "Confirma la contraseña." of
    // ctx124, but nothing in ctx291.
    ASSERT_TRUE(service.showSearch(nullptr, QStringLiteral("contraseña")));
    auto* list = w->findChild<QListWidget*>(QStringLiteral("lstTemas"));
    ASSERT_EQ(list->count(), 2); // the login window and its OK button mention it
    // In alphabetical order: the OK button first, then the login window.
    list->setCurrentRow(1);
    EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("Ventana de acceso")));
    list->setCurrentRow(0);
    EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("Confirma")));
    EXPECT_TRUE(messages.shown().empty());
}

TEST(HelpWindow, MissingFileOrTopicIsReportedAndNothingOpens)
{
    auto dir = testsupport::makeTempDir();
    ScriptedMessageService messages;
    HtmlHelpService service;
    // With the file missing, showContents fails and no window is created.
    service.setHelpFile(dir->filePath(QStringLiteral("falta.html")));
    EXPECT_FALSE(service.showContents(nullptr));
    EXPECT_EQ(service.window(), nullptr);
    service.setHelpFile(writeHelp(*dir));
    // The file now exists, but no topic has context 5; each failure adds one message, the first
    // naming the file and the second the context.
    EXPECT_FALSE(service.showContext(nullptr, 5));
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_TRUE(messages.shown()[0].text.contains(QStringLiteral("falta.html")));
    EXPECT_TRUE(messages.shown()[1].text.contains(QStringLiteral("5")));
}

// Help from a modal window (the login at start-up) must not be blocked by that window.
TEST(HelpWindow, HelpFromAModalWindowBelongsToThatWindow)
{
    auto dir = testsupport::makeTempDir();
    ScriptedMessageService messages;
    HtmlHelpService service;
    service.setHelpFile(writeHelp(*dir));
    QDialog modal;
    QWidget* parent = nullptr;
    bool visible = false;
    // A zero-delay timer runs once modal.exec() has started its event loop, so help is asked for
    // while the modal dialog is open; hiding the dialog then ends exec.
    QTimer::singleShot(0, [&] {
        service.showContext(&modal, 9);
        parent = service.window()->parentWidget();
        visible = service.window()->isVisible();
        modal.hide();
    });
    modal.exec();
    EXPECT_EQ(parent, &modal);
    EXPECT_TRUE(visible);
    // With WA_QuitOnClose off, closing the help window is not counted as closing the application's
    // last window.
    EXPECT_FALSE(service.window()->testAttribute(Qt::WA_QuitOnClose));
    // Shown again from no modal window, it is a window of its own again.
    ASSERT_TRUE(service.showContents(nullptr));
    EXPECT_EQ(service.window()->parentWidget(), nullptr);
}

} // namespace
