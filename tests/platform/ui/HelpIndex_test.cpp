// The help window's index, contents and search: one entry per title in alphabetical order,
// "Contenido" shows the file's contents page, and a search shows its first match.
#include "HelpService.h"
#include "MessageService.h"
#include "TestPaths.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <ostream>

// Texts in test failures as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Titles out of order, one of them twice, one with an accent that sorts with its letter.
const char* const kHelp = R"(<html><body>
<h1>Ayuda de prueba</h1><p>Índice general de la ayuda.</p>
<ul><li><a href="#ctx3">Zona de trabajo</a></li><li><a href="#ctx9">Ábaco</a></li></ul>
<div class="tema" id="ctx3"><a name="ctx3"></a><h2>Zona de trabajo</h2><p>La ventana principal.</p></div>
<div class="tema" id="ctx84"><a name="ctx84"></a><h2>Botón Aceptar</h2><p>Guarda la clave nueva.</p></div>
<div class="tema" id="ctx9"><a name="ctx9"></a><h2>Ábaco</h2><p>Cuenta las cuentas.</p></div>
<div class="tema" id="ctx124"><a name="ctx124"></a><h2>Botón Aceptar</h2><p>Comprueba la clave escrita.</p></div>
<div class="tema" id="ctx5"><a name="ctx5"></a><h2>Conexión</h2><p>Elige el medio.</p></div>
</body></html>)";

// Each test gets a temporary folder holding kHelp as "ayuda.html" and an HtmlHelpService set to
// that file; members are destroyed in reverse order, so the service goes first, then the message
// service, then the folder.
class HelpIndex : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = testsupport::makeTempDir();
        const QString path = dir->filePath(QStringLiteral("ayuda.html"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kHelp);
        f.close();
        service.setHelpFile(path);
    }
    // Reads the titles of the "lstTemas" list in row order; the help window must have been opened
    // by a show call first.
    QStringList entries() const
    {
        QStringList out;
        auto* list = service.window()->findChild<QListWidget*>(QStringLiteral("lstTemas"));
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    QString shown() const
    {
        return service.window()->findChild<QTextBrowser*>(QStringLiteral("txtAyuda"))->toPlainText();
    }
    QListWidget* list() const { return service.window()->findChild<QListWidget*>(QStringLiteral("lstTemas")); }
    // Only the text of "txtBuscar" is set: the tests expect the list and the shown topic to change
    // from that alone, with no button pressed.
    void search(const QString& text)
    {
        service.window()->findChild<QLineEdit*>(QStringLiteral("txtBuscar"))->setText(text);
    }

    // Held in a unique_ptr so the folder, and the help file in it, last until the fixture ends.
    std::unique_ptr<QTemporaryDir> dir;
    ScriptedMessageService messages;
    HtmlHelpService service;
};

TEST_F(HelpIndex, OneEntryPerTitleInAlphabeticalOrder)
{
    ASSERT_TRUE(service.showContents(nullptr));
    // Five topics give four entries because "Botón Aceptar" appears twice (ctx84 and ctx124);
    // "Ábaco" comes first, whereas by raw code unit (U+00C1) it would sort after "Zona".
    EXPECT_EQ(entries(), (QStringList{"Ábaco", "Botón Aceptar", "Conexión", "Zona de trabajo"}));

    // A title that several controls share opens all of their topics.
    list()->setCurrentRow(1);
    EXPECT_TRUE(shown().contains(QStringLiteral("Guarda la clave nueva.")));
    EXPECT_TRUE(shown().contains(QStringLiteral("Comprueba la clave escrita.")));

    // A context shows its own topic, with its title chosen in the index.
    ASSERT_TRUE(service.showContext(nullptr, 124));
    EXPECT_TRUE(shown().contains(QStringLiteral("Comprueba la clave escrita.")));
    EXPECT_FALSE(shown().contains(QStringLiteral("Guarda la clave nueva.")));
    ASSERT_NE(list()->currentItem(), nullptr);
    EXPECT_EQ(list()->currentItem()->text(), QStringLiteral("Botón Aceptar"));
}

TEST_F(HelpIndex, ContentsShowTheContentsPage)
{
    // A topic is shown first so the checks below can tell that it does not stay on display once
    // the contents page is shown.
    ASSERT_TRUE(service.showContext(nullptr, 5));
    ASSERT_TRUE(service.showContents(nullptr));
    // The contents page is the text before the first topic: the heading, the paragraph and the
    // list of links.
    EXPECT_TRUE(shown().startsWith(QStringLiteral("Ayuda de prueba"))) << shown().toStdString();
    EXPECT_TRUE(shown().contains(QStringLiteral("Índice general de la ayuda.")));
    EXPECT_FALSE(shown().contains(QStringLiteral("La ventana principal.")));
    EXPECT_FALSE(shown().contains(QStringLiteral("Elige el medio.")));
    // The contents page selects no entry and leaves all four in the index.
    EXPECT_EQ(list()->currentItem(), nullptr);
    EXPECT_EQ(entries().size(), 4);

    // A link of the contents page opens its topic.
    emit service.window()->findChild<QTextBrowser*>(QStringLiteral("txtAyuda"))->anchorClicked(
        QUrl(QStringLiteral("#ctx9")));
    EXPECT_TRUE(shown().contains(QStringLiteral("Cuenta las cuentas.")));
    EXPECT_EQ(list()->currentItem()->text(), QStringLiteral("Ábaco"));
}

TEST_F(HelpIndex, SearchShowsItsFirstMatch)
{
    // Starting on topic 3 makes sure each search replaces what is shown.
    ASSERT_TRUE(service.showContext(nullptr, 3));
    struct Case {
        const char* text;
        QStringList entries;
        const char* shows;
    };
    // Searching is case-insensitive and looks at topic text; for "la" the matches are ctx3 ("La
    // ventana"), ctx84 and ctx124 ("la clave") and ctx9 ("las cuentas"), listed as three sorted
    // titles, with Ábaco's topic shown; for "clave" ctx84 is shown, the first of the two topics
    // titled "Botón Aceptar".
    const Case cases[] = {
        {"clave", {"Botón Aceptar"}, "Guarda la clave nueva."},
        {"CUENTA", {"Ábaco"}, "Cuenta las cuentas."},
        {"la", {"Ábaco", "Botón Aceptar", "Zona de trabajo"}, "Cuenta las cuentas."},
        {"medio", {"Conexión"}, "Elige el medio."},
    };
    for (const Case& c : cases) {
        search(QString::fromUtf8(c.text));
        EXPECT_EQ(entries(), c.entries) << c.text;
        EXPECT_TRUE(shown().contains(QString::fromUtf8(c.shows))) << c.text << ": " << shown().toStdString();
        ASSERT_NE(list()->currentItem(), nullptr) << c.text;
        // The first entry of the result is the one selected.
        EXPECT_EQ(list()->currentItem()->text(), c.entries.front()) << c.text;
    }
    // No match: no old topic stays on display.
    search(QStringLiteral("inexistente"));
    // With no match the list is empty and the text shown names the search word instead of the last
    // topic.
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_FALSE(shown().contains(QStringLiteral("Elige el medio.")));
    EXPECT_TRUE(shown().contains(QStringLiteral("inexistente")));
    // The keyword given to the search command works the same way.
    ASSERT_TRUE(service.showSearch(nullptr, QStringLiteral("principal")));
    EXPECT_EQ(entries(), QStringList{"Zona de trabajo"});
    EXPECT_TRUE(shown().contains(QStringLiteral("La ventana principal.")));
    // None of these steps showed a message.
    EXPECT_TRUE(messages.shown().empty());
}

// The program's own help file: every title once, in order, and a contents page.
TEST(ProgramHelp, IndexHasEveryTitleOnceInOrderAndContentsOfItsOwn)
{
    // Any problem in reading the help file would appear as a message and fail the last check.
    ScriptedMessageService messages;
    HtmlHelpService service;
    // The program's real help file, taken from the source tree.
    service.setHelpFile(testsupport::sourceDir() + QStringLiteral("/admin/shell/Ayuda/AdminHv7203.html"));
    ASSERT_TRUE(service.showContents(nullptr));
    auto* list = service.window()->findChild<QListWidget*>(QStringLiteral("lstTemas"));
    QStringList titles;
    for (int i = 0; i < list->count(); ++i)
        titles << list->item(i)->text();
    QStringList unique = titles;
    unique.removeDuplicates();
    // The list equals its deduplicated copy only when no title appears twice.
    EXPECT_EQ(titles, unique);
    for (const char* t : {"Botón Aceptar", "Botón Ayuda", "Botón Cancelar", "Contraseña"})
        EXPECT_EQ(titles.count(QString::fromUtf8(t)), 1) << t;
    ASSERT_GE(titles.size(), 2);
    EXPECT_EQ(titles.front(), QStringLiteral("Acerca de la aplicación"));
    EXPECT_LT(titles.indexOf(QStringLiteral("Botón Cancelar")), titles.indexOf(QStringLiteral("Canales analógicos")));
    // A title sorts before a longer title that starts with it.
    EXPECT_LT(titles.indexOf(QStringLiteral("Contraseña")), titles.indexOf(QStringLiteral("Contraseña actual")));
    const QString shown = service.window()->findChild<QTextBrowser*>(QStringLiteral("txtAyuda"))->toPlainText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Ayuda de AdminHv7203"))) << shown.toStdString();
    // Topic text is not part of the contents page.
    EXPECT_FALSE(shown.contains(QStringLiteral("Muestra el estado de las alarmas")));
    EXPECT_TRUE(messages.shown().empty());
}

} // namespace
