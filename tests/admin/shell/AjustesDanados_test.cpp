// Start-up with a settings file that cannot be read or fails its check: it is passed over
// (the other folder's file, when good, is read), the user is told once and the error log
// names it, and the next save replaces it without ever losing the good one.
#include "Clave.h"
#include "EstadoPrograma.h"
#include "PermissionChecks.h"
#include "PropertyBag.h"
#include "SettingsFile.h"
#include "ShellFixture.h"
#include "TestPaths.h"
#include "frmLogin.h"
#include "frmPpal.h"
#include "modRTU.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <memory>
#include <optional>
#include <tuple>

namespace {

const QString kGuardada = QStringLiteral("Guardada#1");
const QString kClaveDelDanado = QStringLiteral("Danada#9");
const QString kIncorrecta = QStringLiteral("Contraseña incorrecta, Intentelo nuevamente");

enum class Dano { BytesAlAzar, Cortado, SumaErronea, Vacio };

const char* nombreDano(Dano d)
{
    switch (d) {
    case Dano::BytesAlAzar: return "random_bytes";
    case Dano::Cortado: return "truncated";
    case Dano::SumaErronea: return "bad_checksum";
    case Dano::Vacio: return "empty";
    }
    return "?";
}

// The bytes of a damaged settings file. The damage hits a file that held another password
// and another port, so that nothing of it may show up as read.
QByteArray contenidoDanado(Dano d)
{
    PropertyBag otra;
    otra.writeValue(modRTU::kClave, Clave::Cifrar(kClaveDelDanado, 1000));
    otra.writeValue(modRTU::kPuerto, 77);
    const QByteArray registro = settingsfile::encodeRecord(otra.contents());
    switch (d) {
    case Dano::BytesAlAzar: {
        QByteArray bytes;
        quint32 x = 0x2545F491u;
        for (int i = 0; i < 300; ++i) {
            x = x * 1664525u + 1013904223u;
            bytes.append(char(x >> 24));
        }
        return bytes;
    }
    case Dano::Cortado:
        return registro.left(registro.size() * 2 / 3);
    case Dano::SumaErronea: {
        // The record around the contents is whole; a byte of the port's value is changed,
        // so only the contents' own check finds the damage.
        QByteArray bolsa = otra.contents();
        const qsizetype i = bolsa.indexOf("PUERTO") + 6 + 1;
        bolsa[i] = char(bolsa[i] ^ 0x40);
        return settingsfile::encodeRecord(bolsa);
    }
    case Dano::Vacio:
        return {};
    }
    return {};
}

void escribirConEdad(const QString& ruta, const QByteArray& bytes, int segundos)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.flush();
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-segundos),
                              QFileDevice::FileModificationTime));
}

// The settings the file holds; nothing when it cannot be read or fails its check.
std::optional<PropertyBag> ajustesDe(const QString& ruta)
{
    auto registro = settingsfile::readRecord(ruta);
    PropertyBag bolsa;
    if (!registro || !bolsa.setContents(*registro))
        return std::nullopt;
    return bolsa;
}

QStringList lineasRegistro(const QString& archivo)
{
    return QString::fromUtf8(testsupport::readFile(archivo)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

frmPpal* ventanaPrincipal()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = dynamic_cast<frmPpal*>(w))
            return p;
    return nullptr;
}

class AjustesDanados : public ShellTest {
protected:
    // Scripts the login window: types the passwords in turn until one opens the program;
    // `abrioCon` then holds the index of that one (-1: none did).
    void loginProbando(const QStringList& intentos)
    {
        abrioCon_ = std::make_shared<int>(-1);
        ventanas->then([intentos, abrio = abrioCon_](QDialog& d) {
            ASSERT_EQ(d.objectName(), QStringLiteral("frmLogin"));
            auto& login = dynamic_cast<frmLogin&>(d);
            for (int i = 0; i < intentos.size() && !login.LoginSucceeded; ++i) {
                escribir(d, "txtPassword", intentos[i]);
                pulsar(d, "cmdOK");
                if (login.LoginSucceeded)
                    *abrio = i;
            }
        });
    }
    int abrioCon() const { return *abrioCon_; }

    void salir()
    {
        ASSERT_NE(ventanaPrincipal(), nullptr);
        ventanaPrincipal()->findChild<QAction*>(QStringLiteral("mnuSalir"))->trigger();
        QApplication::processEvents();
    }

    // A later run of the program: nothing is told, the password given opens it.
    void siguienteArranque(const QString& clave, int puerto)
    {
        modRTU::ReiniciarEstado();
        mensajes->clear();
        loginProbando({kClaveInstalada == clave ? kClaveDelDanado : kClaveInstalada, clave});
        ASSERT_TRUE(modRTU::Main());
        EXPECT_EQ(abrioCon(), 1) << "only the saved password opens the program";
        EXPECT_EQ(mensajes->texts(), QStringList{kIncorrecta});
        EXPECT_EQ(modRTU::Estado().Ajustes.readValue(modRTU::kPuerto, 1).toInt(), puerto);
        delete ventanaPrincipal();
    }

    std::shared_ptr<int> abrioCon_ = std::make_shared<int>(-1);
};

// Where the good and the damaged file stand, and whether the program folder can be written
// (else the saves go to the user's folder).
struct Colocacion {
    const char* what;
    bool danadoEnUsuario;
    bool programaSoloLectura;
};

const Colocacion kColocaciones[] = {
    {"damaged_in_program_folder", false, false},
    {"damaged_in_user_folder", true, false},
    {"damaged_in_user_folder_program_folder_read_only", true, true},
    {"damaged_in_program_folder_program_folder_read_only", false, true},
};

class DanadoJuntoABueno : public AjustesDanados,
                          public ::testing::WithParamInterface<std::tuple<Dano, Colocacion>> {};

TEST_P(DanadoJuntoABueno, GoodFileIsReadUserToldOnceAndTheSaveNeverLosesIt)
{
    const auto [dano, c] = GetParam();
    ASSERT_TRUE(QDir().mkpath(carpetaUsuario()));
    const QString bueno = c.danadoEnUsuario ? ajustes() : ajustesUsuario();
    const QString danado = c.danadoEnUsuario ? ajustesUsuario() : ajustes();
    PropertyBag guardados;
    guardados.writeValue(modRTU::kClave, Clave::Cifrar(kGuardada, 1000));
    guardados.writeValue(modRTU::kPuerto, 502);
    guardados.writeValue(modRTU::kVelocidad, QStringLiteral("127.0.0.1"));
    escribirConEdad(bueno, settingsfile::encodeRecord(guardados.contents()), 100);
    escribirConEdad(danado, contenidoDanado(dano), 10); // the newer one
    const QByteArray buenoAntes = testsupport::readFile(bueno);
    const QString carpetaGuardado = c.programaSoloLectura ? carpetaUsuario() : carpeta();
    const QString registro = carpetaGuardado + QStringLiteral("/AdminHv7203.err");
    {
        std::optional<testsupport::ReadOnlyFolder> soloLectura;
        std::optional<testsupport::EnforcePermissions> permisos;
        if (c.programaSoloLectura) {
            soloLectura.emplace(carpeta());
            permisos.emplace();
            ASSERT_TRUE(permisos->active());
        }
        loginProbando({kClaveInstalada, kClaveDelDanado, kGuardada});
        ASSERT_TRUE(modRTU::Main());
        EXPECT_EQ(abrioCon(), 2) << "the installed password opened the program";
        EXPECT_EQ(modRTU::Estado().Ajustes.readValue(modRTU::kPuerto, 1).toInt(), 502);
        EXPECT_EQ(modRTU::Estado().Ajustes.readValue(modRTU::kVelocidad).toString(), QStringLiteral("127.0.0.1"));

        // Told once, before the login, naming the damaged file and the one read.
        ASSERT_EQ(mensajes->shown().size(), 3u) << qPrintable(mensajes->texts().join('|'));
        const auto& aviso = mensajes->shown()[0];
        EXPECT_TRUE(aviso.text.contains(danado)) << qPrintable(aviso.text);
        EXPECT_TRUE(aviso.text.endsWith(QStringLiteral("Se usan los ajustes guardados en %1.").arg(bueno)))
            << qPrintable(aviso.text);
        EXPECT_EQ(aviso.icon, MessageIcon::Exclamation);
        EXPECT_EQ(mensajes->shown()[1].text, kIncorrecta);
        EXPECT_EQ(mensajes->shown()[2].text, kIncorrecta);

        // One error record names the damaged file.
        const QStringList lineas = lineasRegistro(registro);
        ASSERT_EQ(lineas.size(), 1) << qPrintable(lineas.join('|'));
        EXPECT_TRUE(lineas[0].startsWith(QStringLiteral("75,\"modRTU\",\"")));
        EXPECT_TRUE(lineas[0].contains(danado)) << qPrintable(lineas[0]);
        EXPECT_TRUE(lineas[0].endsWith(QStringLiteral("\"modRTU\",\"CargarAjustes\""))) << qPrintable(lineas[0]);

        salir();
        EXPECT_EQ(mensajes->shown().size(), 3u) << qPrintable(mensajes->texts().join('|'));
    }

    // The good file is either untouched or superseded by a save that holds its settings.
    if (QFileInfo(bueno).absolutePath() == carpetaGuardado) {
        auto enBueno = ajustesDe(bueno);
        ASSERT_TRUE(enBueno.has_value());
        EXPECT_TRUE(Clave::Coincide(enBueno->readValue(modRTU::kClave).toString(), kGuardada));
        EXPECT_EQ(enBueno->readValue(modRTU::kPuerto).toInt(), 502);
    } else {
        EXPECT_EQ(testsupport::readFile(bueno), buenoAntes);
    }
    // The damaged file is replaced wherever it can be written.
    if (!(c.programaSoloLectura && !c.danadoEnUsuario)) {
        auto enDanado = ajustesDe(danado);
        ASSERT_TRUE(enDanado.has_value()) << "the damaged file was not replaced";
        EXPECT_TRUE(Clave::Coincide(enDanado->readValue(modRTU::kClave).toString(), kGuardada));
        EXPECT_EQ(enDanado->readValue(modRTU::kPuerto).toInt(), 502);
    }
    siguienteArranque(kGuardada, 502);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, DanadoJuntoABueno,
    ::testing::Combine(::testing::Values(Dano::BytesAlAzar, Dano::Cortado, Dano::SumaErronea, Dano::Vacio),
                       ::testing::ValuesIn(kColocaciones)),
    [](const ::testing::TestParamInfo<std::tuple<Dano, Colocacion>>& info) {
        return std::string(nombreDano(std::get<0>(info.param))) + "_" + std::get<1>(info.param).what;
    });

// No good file at all: the store starts empty (the installed password opens), the user is
// told, every damaged file is logged, and the save at exit replaces them.
struct SinBueno {
    const char* what;
    bool enPrograma;
    bool enUsuario;
};

class SoloDanados : public AjustesDanados,
                    public ::testing::WithParamInterface<std::tuple<Dano, SinBueno>> {};

TEST_P(SoloDanados, StoreStartsEmptyUserToldAndTheSaveReplacesThem)
{
    const auto [dano, c] = GetParam();
    ASSERT_TRUE(QDir().mkpath(carpetaUsuario()));
    QStringList danados;
    if (c.enPrograma) {
        escribirConEdad(ajustes(), contenidoDanado(dano), 20);
        danados << ajustes();
    }
    if (c.enUsuario) {
        // The other one of a pair is damaged another way.
        escribirConEdad(ajustesUsuario(), contenidoDanado(dano == Dano::Vacio ? Dano::Cortado : Dano::Vacio), 10);
        danados << ajustesUsuario();
    }
    loginProbando({kClaveDelDanado, kClaveInstalada});
    ASSERT_TRUE(modRTU::Main());
    EXPECT_EQ(abrioCon(), 1);
    EXPECT_TRUE(modRTU::Estado().Ajustes.names().isEmpty());
    ASSERT_EQ(mensajes->shown().size(), 2u) << qPrintable(mensajes->texts().join('|'));
    const auto& aviso = mensajes->shown()[0];
    for (const QString& ruta : danados)
        EXPECT_TRUE(aviso.text.contains(ruta)) << qPrintable(aviso.text);
    EXPECT_TRUE(aviso.text.endsWith(QStringLiteral("Se usan los ajustes iniciales."))) << qPrintable(aviso.text);
    EXPECT_EQ(mensajes->shown()[1].text, kIncorrecta);

    const QStringList lineas = lineasRegistro(carpeta() + QStringLiteral("/AdminHv7203.err"));
    ASSERT_EQ(lineas.size(), danados.size()) << qPrintable(lineas.join('|'));
    for (int i = 0; i < danados.size(); ++i) {
        EXPECT_EQ(lineas.filter(danados[i]).size(), 1) << qPrintable(danados[i]);
        EXPECT_TRUE(lineas[i].endsWith(QStringLiteral("\"modRTU\",\"CargarAjustes\""))) << qPrintable(lineas[i]);
    }

    salir();
    for (const QString& ruta : danados)
        EXPECT_TRUE(ajustesDe(ruta).has_value()) << qPrintable(ruta) << " was not replaced";
    siguienteArranque(kClaveInstalada, 1);
}

const SinBueno kSinBueno[] = {
    {"only_in_program_folder", true, false},
    {"only_in_user_folder", false, true},
    {"in_both_folders", true, true},
};

INSTANTIATE_TEST_SUITE_P(
    Casos, SoloDanados,
    ::testing::Combine(::testing::Values(Dano::BytesAlAzar, Dano::Cortado, Dano::SumaErronea, Dano::Vacio),
                       ::testing::ValuesIn(kSinBueno)),
    [](const ::testing::TestParamInfo<std::tuple<Dano, SinBueno>>& info) {
        return std::string(nombreDano(std::get<0>(info.param))) + "_" + std::get<1>(info.param).what;
    });

} // namespace
