// The error log, the whole-file reader, the printer choice and the message shapes.
#include "ErroresPrograma.h"
#include "EstadoPrograma.h"
#include "SalidaImpresion.h"
#include "ShellFixture.h"
#include "modRTU.h"

#include <QDir>
#include <QFile>
#include <QWidget>

#include "TestPaths.h"

namespace {

using Registro = ShellTest;

// The log is appended to, not rewritten: the pre-existing line stays first and each RegistrarError
// call adds one CRLF-ended record. A record holds the number, the quoted source, the quoted
// description, a 0 field and a field opened and closed by #, followed by the quoted form and
// procedure names. What lies between the # marks is not compared.
TEST_F(Registro, TwoErrorsAddTwoLinesInOrderAndKeepTheOldOnes)
{
    escribirArchivo(QStringLiteral("AdminHv7203.err"), "linea anterior\r\n");
    modRTU::RegistrarError(RuntimeError(1001, QStringLiteral("Telvia20"),
                                        QStringLiteral("Sin datos en el puerto de comunicación")),
                           QStringLiteral("frmPpal"), QStringLiteral("LeerConfiguracionGeneral"));
    modRTU::RegistrarError(RuntimeError(13, QStringLiteral("AdminHv7203"),
                                        QStringLiteral("Dice \"no\"\nen dos líneas")),
                           QStringLiteral("frmPpal"), QStringLiteral("mnuAccAvanzadas_Click 1"));
    // SkipEmptyParts drops the empty piece after the final CRLF, so three records give exactly
    // three entries.
    const QStringList lineas = QString::fromUtf8(testsupport::readFile(modRTU::ArchivoErrores()))
                                   .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), 3);
    EXPECT_EQ(lineas[0], QStringLiteral("linea anterior"));
    EXPECT_TRUE(lineas[1].startsWith(
        QStringLiteral("1001,\"Telvia20\",\"Sin datos en el puerto de comunicación\",0,#")));
    EXPECT_TRUE(lineas[1].endsWith(QStringLiteral("#,\"frmPpal\",\"LeerConfiguracionGeneral\"")));
    // The description is flattened into one line: double quotes become single quotes and the
    // newline becomes a space, so Dice "no", newline, en dos líneas is stored as Dice 'no' en dos
    // líneas.
    EXPECT_TRUE(lineas[2].startsWith(QStringLiteral("13,\"AdminHv7203\",\"Dice 'no' en dos líneas\",0,#")));
    EXPECT_TRUE(lineas[2].endsWith(QStringLiteral("\"frmPpal\",\"mnuAccAvanzadas_Click 1\"")));
}

TEST_F(Registro, LogThatCannotBeWrittenIsSkippedWithoutRaising)
{
    // A directory with the log's name makes opening the log for writing fail. The test only
    // requires that RegistrarError absorbs that failure instead of throwing.
    ASSERT_TRUE(QDir(carpeta()).mkdir(QStringLiteral("AdminHv7203.err")));
    EXPECT_NO_THROW(modRTU::RegistrarError(RuntimeError(5, QStringLiteral("x"), QStringLiteral("y")),
                                           QStringLiteral("modRTU"), QStringLiteral("p")));
}

// LeerArchivo returns the whole file decoded as text. The cases cover CRLF line breaks kept as
// they are, bytes above 0x7F decoded to the expected characters, and an empty file giving an empty
// QString. A successful read, even of an empty file, writes nothing to the error log.
TEST_F(Registro, ReadingAFileGivesItsTextInTheSystemCodePage)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {"modem commands", "ATZ0E0V1\r\nAT&F\r\n", QStringLiteral("ATZ0E0V1\r\nAT&F\r\n")},
        {"8-bit characters", "a\xF1o \x80", QStringLiteral("año €")},
        {"empty", "", QString()},
    };
    for (const Case& c : cases) {
        escribirArchivo(QStringLiteral("comandosAT.dat"), c.bytes);
        EXPECT_EQ(modRTU::LeerArchivo(QStringLiteral("comandosAT.dat")), c.text) << c.what;
    }
    EXPECT_FALSE(QFile::exists(modRTU::ArchivoErrores())) << "nothing to log";
}

// A missing file is not treated as an error. LeerArchivo gives empty text, leaves an empty file of
// that name in the program folder, and logs nothing.
TEST_F(Registro, MissingFileGivesEmptyTextAndAnEmptyFile)
{
    EXPECT_EQ(modRTU::LeerArchivo(QStringLiteral("comandosAT.dat")), QString());
    EXPECT_TRUE(QFile::exists(carpeta() + QStringLiteral("/comandosAT.dat")));
    EXPECT_FALSE(QFile::exists(modRTU::ArchivoErrores()));
}

// A directory in place of the file makes the read fail. The result is still empty text, but
// exactly one log record is written, ending with form "modRTU" and procedure "leyendo archivo de
// bkp".
TEST_F(Registro, UnreadableFileGivesEmptyTextAndOneLogRecord)
{
    ASSERT_TRUE(QDir(carpeta()).mkdir(QStringLiteral("comandosAT.dat")));
    EXPECT_EQ(modRTU::LeerArchivo(QStringLiteral("comandosAT.dat")), QString());
    const QStringList lineas = QString::fromUtf8(testsupport::readFile(modRTU::ArchivoErrores()))
                                   .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), 1);
    EXPECT_TRUE(lineas[0].endsWith(QStringLiteral("\"modRTU\",\"leyendo archivo de bkp\"")));
}

// cancel and choose script the answer of the next printer dialog. A cancelled dialog returns false
// and leaves NombreImpresora unchanged, while a confirmed one returns true and stores the chosen
// name. dialogFlags records one entry per dialog shown, so both calls must open it with the same
// flags.
TEST_F(Registro, PrinterChoiceStoresTheNameOnlyWhenConfirmed)
{
    modRTU::Estado().NombreImpresora = QStringLiteral("Anterior");
    impresoras->cancel();
    EXPECT_FALSE(modRTU::SeleccionarImpresora());
    EXPECT_EQ(modRTU::Estado().NombreImpresora, QStringLiteral("Anterior"));
    impresoras->choose(QStringLiteral("Laser_Taller"));
    EXPECT_TRUE(modRTU::SeleccionarImpresora());
    EXPECT_EQ(modRTU::Estado().NombreImpresora, QStringLiteral("Laser_Taller"));
    EXPECT_EQ(impresoras->dialogFlags(), (std::vector<int>{0x18000C, 0x18000C}));
}

// When Estado().DialogoComun points at a CommonDialog, SeleccionarImpresora configures that
// object: it sets cancelError and writes the same flags value used by the other dialog.
TEST_F(Registro, PrinterChoiceUsesTheSharedDialogWhenTheMainWindowHasOne)
{
    CommonDialog compartido;
    modRTU::Estado().DialogoComun = &compartido;
    impresoras->choose(QStringLiteral("PDF"));
    EXPECT_TRUE(modRTU::SeleccionarImpresora());
    EXPECT_TRUE(compartido.cancelError);
    EXPECT_EQ(compartido.flags, 0x18000C);
}

// The three shapes differ in wording ("ser completada" versus "completarse"), in whether a newline
// comes before the bracketed detail, and in whether the detail is padded with spaces inside the
// brackets.
TEST(MensajesDeError, ThreeShapes)
{
    using modRTU::FormaMensaje;
    struct Case {
        FormaMensaje forma;
        const char* expected;
    };
    const Case cases[] = {
        {FormaMensaje::Lectura, "La operación solicitada no puede ser completada\n[Falla]"},
        {FormaMensaje::Muestra, "La operación solicitada no puede completarse\n[ Falla ]"},
        {FormaMensaje::EnLinea, "La operación solicitada no puede completarse[Falla]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modRTU::TextoError(c.forma, QStringLiteral("Falla")), QString::fromUtf8(c.expected));
}

// MostrarError shows exactly one message through the scripted service, with a critical icon, a
// single OK button, and the parent window's title as caption.
TEST_F(Registro, ErrorMessageHasCriticalIconAndTheWindowCaption)
{
    QWidget ventana;
    ventana.setWindowTitle(QStringLiteral("Canales Analogicos"));
    modRTU::MostrarError(&ventana, modRTU::FormaMensaje::Muestra,
                         RuntimeError(1001, QStringLiteral("s"), QStringLiteral("Sin datos")));
    ASSERT_EQ(mensajes->shown().size(), 1u);
    EXPECT_EQ(mensajes->shown()[0].icon, MessageIcon::Critical);
    EXPECT_EQ(mensajes->shown()[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(mensajes->shown()[0].title, QStringLiteral("Canales Analogicos"));
}

// Each path is the fixture's program folder joined with the program name and a fixed extension.
TEST_F(Registro, FoldersFollowTheProgramFolderAndName)
{
    EXPECT_EQ(modRTU::ArchivoAjustes(), carpeta() + QStringLiteral("/AdminHv7203.dll"));
    EXPECT_EQ(modRTU::ArchivoErrores(), carpeta() + QStringLiteral("/AdminHv7203.err"));
    EXPECT_EQ(modRTU::ArchivoInstalacion(), carpeta() + QStringLiteral("/AdminHv7203.ini"));
}

} // namespace
