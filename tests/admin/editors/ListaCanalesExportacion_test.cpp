// The channel lists tell when their export cannot be written, with the message the data
// window gives, in both lists; nothing is silent.
#include "ConRtu.h"

#include "ListasDePrueba.h"
#include "PermissionChecks.h"
#include "frmParamSDigitales.h"
#include "frmParametrizacion.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <optional>

using namespace prueba;

namespace {

// A list window of either kind with two rows.
std::unique_ptr<ListaCanales> listaDeDosFilas(bool entradas)
{
    // true builds the analog-input list, false the digital-output list, each with two default rows
    // and the title the data window gives it.
    if (entradas)
        return ListaLlena<frmParametrizacion>(RecCFGEAnalogicas(std::vector<Entrada>(2)),
                                              QStringLiteral("Canales Analogicos"));
    return ListaLlena<frmParamSDigitales>(RecCFGSDigitales(std::vector<Salida>(2)),
                                          QStringLiteral("Salidas Digitales"));
}

using ExportacionFallida = ConRtu;

// Four targets, one per failure reason, are tried in each of the two lists, and every attempt must
// be refused with its own reason in the message.
TEST_F(ExportacionFallida, EveryUnwritableTargetIsReportedInBothLists)
{
    const QString soloLectura = carpeta->filePath(QStringLiteral("solo_lectura"));
    const QString unaCarpeta = carpeta->filePath(QStringLiteral("una_carpeta"));
    ASSERT_TRUE(QDir().mkpath(soloLectura));
    ASSERT_TRUE(QDir().mkpath(unaCarpeta));
    struct Caso {
        const char* que;
        QString ruta;
        bool bloquear;
        const char* motivo;
    };
    const Caso casos[] = {
        {"read-only folder", soloLectura + QStringLiteral("/lista.txt"), true, "no se permite escribir en la carpeta"},
        {"missing folder", carpeta->filePath(QStringLiteral("no/existe/lista.txt")), false, "la carpeta no existe"},
        {"a folder as target", unaCarpeta, false, "es una carpeta"},
        {"over-long name", carpeta->filePath(QString(300, QLatin1Char('x')) + QStringLiteral(".txt")), false,
         "el nombre es demasiado largo"},
    };
    for (const bool entradas : {true, false}) {
        auto lista = listaDeDosFilas(entradas);
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.que) + (entradas ? " / analog inputs" : " / digital outputs"));
            mensajes.clear();
            bool exportada = true;
            {
                // The read-only folder and the permission enforcement exist only for the one
                // export call: they are engaged only in the read-only case and are released when
                // this block ends, so later cases and the temporary folder's cleanup can write
                // again.
                std::optional<testsupport::ReadOnlyFolder> bloqueada;
                std::optional<testsupport::EnforcePermissions> permisos;
                if (c.bloquear) {
                    bloqueada.emplace(soloLectura);
                    permisos.emplace();
                    // Enforcement must really be active; otherwise the write could succeed and the
                    // case would test nothing.
                    ASSERT_TRUE(permisos->active());
                }
                exportada = lista->ExportarLista(c.ruta);
            }
            EXPECT_FALSE(exportada);
            // Exactly one message per failed export: neither silence nor a second box.
            ASSERT_EQ(mensajes.shown().size(), 1u);
            const auto& m = mensajes.shown()[0];
            EXPECT_EQ(m.text, QStringLiteral("La operación solicitada no puede completarse\n[ No se pudo guardar el archivo ")
                                  + c.ruta + QStringLiteral(": ") + QString::fromUtf8(c.motivo) + QStringLiteral(" ]"));
            EXPECT_EQ(m.icon, MessageIcon::Information);
            EXPECT_EQ(m.title, lista->windowTitle());
            // A failed export leaves no file at the target path.
            EXPECT_FALSE(QFileInfo(c.ruta).isFile());
        }
    }
    // Each failure is in the error log under the lists' texts.
    EXPECT_EQ(RegistroErrores().count(QStringLiteral("\"frmParametrizacion\",\"ExportarLista\"")), 8);
}

} // namespace
