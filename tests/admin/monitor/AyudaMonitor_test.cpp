// The help file has a topic for the help context of every monitoring window.
#include "HelpService.h"
#include "TestPaths.h"
#include "frmAlarmas.h"
#include "frmComandos.h"
#include "frmDatos.h"
#include "frmEstados.h"
#include "frmLecturaFlash.h"

#include <gtest/gtest.h>

namespace {

TEST(AyudaMonitor, CadaVentanaTieneSuTema)
{
    // Reads the topics from the help HTML under the source directory that testsupport::sourceDir
    // returns.
    const auto temas = help::readTopics(testsupport::sourceDir() + QStringLiteral("/admin/shell/Ayuda/AdminHv7203.html"));
    ASSERT_FALSE(temas.empty());
    const std::pair<int, const char*> ventanas[] = {
        {frmAlarmas::ContextoAyuda, "Alarmas del equipo"}, {frmComandos::ContextoAyuda, "Comandos del equipo"},
        {frmDatos::ContextoAyuda, "Datos instantáneos e históricos"}, {frmEstados::ContextoAyuda, "Forzar salidas"},
        {frmLecturaFlash::ContextoAyuda, "Recuperar datos"}};
    for (const auto& [contexto, titulo] : ventanas) {
        // A window's ContextoAyuda must equal some topic's context number. The title is compared
        // after UTF-8 decoding because the expected titles contain accents.
        auto tema = std::find_if(temas.begin(), temas.end(), [&](const help::Topic& t) { return t.context == contexto; });
        ASSERT_NE(tema, temas.end()) << contexto;
        EXPECT_EQ(tema->title, QString::fromUtf8(titulo));
        // The topic's plain text must exceed 80 characters, so a topic that has a title but almost
        // no body fails.
        EXPECT_GT(help::plainText(tema->html).size(), 80) << contexto;
    }
}

} // namespace
