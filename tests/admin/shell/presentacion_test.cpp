// The connection and read-selection dialog: presets from the settings, the medium and
// telephone controls, the checks of "Aceptar", the telephone link and what is stored.
#include "ConexionApoyo.h"
#include "EnlaceFalso.h"
#include "IpAddressEdit.h"
#include "ShellFixture.h"
#include "UiUtil.h"
#include "frmPresentacion.h"

#include <QProgressBar>
#include <QApplication>
#include <QLabel>
#include <QKeyEvent>

namespace {

// Fixture shared by every test here: it binds serial ports 1 and 3 in a fresh port map and counts
// beeps. The message, help, folder, settings-file and error-record helpers used below come from
// ShellTest.
class Presentacion : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Only ports 1 and 3 are bound, in that order, so the port list reads "COM 1=1", "COM
        // 3=3". The Telefono helper's index 1 therefore means COM 3.
        mapa = std::make_unique<MapaPuertos>();
        mapa->enlazar(1);
        mapa->enlazar(3);
        // Each beep raises pitidos, so the key tests can count refused keys.
        ui::setBeepHandler([this] { ++pitidos; });
    }
    void TearDown() override
    {
        // The handler is cleared before the fixture goes away, so no later beep reaches a lambda
        // that captured a dead this.
        ui::setBeepHandler({});
        mapa.reset();
        ShellTest::TearDown();
    }
    // Writes into the settings bag on modRTU::Estado(). Tests call it before building the dialog
    // so the dialog's load sees the value.
    void guardar(const QString& clave, const QVariant& valor)
    {
        modRTU::Estado().Ajustes.writeValue(clave, valor);
    }
    // Reads from the same bag. The Aceptar test calls CargarAjustes first, so what it reads is
    // what came back from the file.
    QVariant ajuste(const QString& clave) const { return modRTU::Estado().Ajustes.readValue(clave); }

    // Held by pointer so a test can swap in an empty map before building a dialog.
    std::unique_ptr<MapaPuertos> mapa;
    // The tests read its llamadas record and steer it through telefonoEnlazado, errores and
    // alLlamar.
    EnlaceFalso enlace;
    // Reset by tests that count beeps per box, since SetUp only starts it at zero.
    int pitidos = 0;
};

// Types the text into the box key by key, as the keyboard would.
void teclear(QWidget* caja, const QString& texto)
{
    // Digits and letters go out as their upper-case code, which equals the matching Qt::Key_ value
    // ('a' becomes Qt::Key_A). Other characters such as '.' or '-' go out as their own Unicode
    // value, which is also their Qt key.
    for (QChar c : texto) {
        const int tecla = c.isDigit() || c.isLetter() ? c.toUpper().unicode() : int(c.unicode());
        // The event text carries the character that a line edit would insert if the key passes its
        // filter. Press and release are both sent, as a keyboard would.
        QKeyEvent pulsada(QEvent::KeyPress, tecla, Qt::NoModifier, QString(c));
        QApplication::sendEvent(caja, &pulsada);
        QKeyEvent soltada(QEvent::KeyRelease, tecla, Qt::NoModifier, QString(c));
        QApplication::sendEvent(caja, &soltada);
    }
}

// Sends only a press, with "\b" as text. NumberBoxesTakeOnlyDigits checks that this key edits the
// box without a beep.
void teclaBorrar(QWidget* caja)
{
    QKeyEvent pulsada(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    QApplication::sendEvent(caja, &pulsada);
}

// Joins each item's text and data as "text=data", for example "COM 3=3", so one list compares
// order, labels and data together.
QStringList textos(QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i) + QLatin1Char('=') + c->itemData(i).toString();
    return out;
}

// --- Loading --------------------------------------------------------------------------------

struct CargaCase {
    // Also becomes the test instance name, through the lambda passed to INSTANTIATE_TEST_SUITE_P.
    const char* nombre;
    QVariant puerto;     // invalid: not stored
    QVariant velocidad;
    QVariant ident;
    bool tcp;
    int puertoElegido;   // item data of the selected port, -1 none
    // Data of the selected speed item; checked only in the serial cases.
    int velocidadElegida;
    // Expected text of the address, TCP port and Modbus boxes after loading.
    const char* ip;
    const char* puertoIP;
    const char* txtModbus;
};

class Carga : public Presentacion, public ::testing::WithParamInterface<CargaCase> {};

// Stores the case's settings, then builds the dialog and checks the medium, the lists, the
// selections, the boxes and the initial flags.
TEST_P(Carga, RestoresTheLastConnection)
{
    const CargaCase& c = GetParam();
    // Only valid variants are written, so FirstStart starts from empty settings and shows the
    // defaults.
    if (c.puerto.isValid())
        guardar(modRTU::kPuerto, c.puerto);
    if (c.velocidad.isValid())
        guardar(modRTU::kVelocidad, c.velocidad);
    if (c.ident.isValid())
        guardar(modRTU::kComIdent, c.ident);
    // Built after the settings are written, so what it loads reflects them.
    frmPresentacion d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Configuración"));
    EXPECT_EQ(control<QRadioButton>(d, "optMedio_1")->isChecked(), c.tcp);
    EXPECT_EQ(control<QRadioButton>(d, "optMedio_0")->isChecked(), !c.tcp);
    auto* puertos = control<QComboBox>(d, "cboPuertos");
    EXPECT_EQ(textos(puertos), (QStringList{"COM 1=1", "COM 3=3"}));
    if (!c.tcp) {
        // A missing selection is mapped to -1. In StoredPortNotListed the stored port 7 is not in
        // the map, so nothing is selected, yet the stored speed 4800 still is.
        EXPECT_EQ(puertos->currentIndex() < 0 ? -1 : puertos->currentData().toInt(), c.puertoElegido);
        EXPECT_EQ(control<QComboBox>(d, "CVelocidad")->currentData().toInt(), c.velocidadElegida);
    }
    EXPECT_EQ(control<IpAddressEdit>(d, "DirIP")->address(), QString::fromLatin1(c.ip));
    EXPECT_EQ(control<QLineEdit>(d, "txtPuertoIP")->text(), QString::fromLatin1(c.puertoIP));
    EXPECT_EQ(control<QLineEdit>(d, "txtModbus")->text(), QString::fromLatin1(c.txtModbus));
    // All three read-block flags start true, whatever was stored.
    EXPECT_TRUE(d.CHGeneral && d.CHSalidas && d.CHEntradas);
    EXPECT_FALSE(d.Acepto());
    EXPECT_FALSE(d.picInfo->isVisibleTo(&d));
}

// Serial cases keep their stored port and speed, with COM 1 at 9600 when nothing is stored. A
// stored port of 1000 or "40001" with an address in the speed setting opens on TCP/IP instead. The
// identifier box shows "0" when none is stored.
INSTANTIATE_TEST_SUITE_P(
    Casos, Carga,
    ::testing::Values(
        CargaCase{"FirstStart", {}, {}, {}, false, 1, 9600, "", "1000", "0"},
        CargaCase{"StoredSerial", 3, 19200, QStringLiteral("17"), false, 3, 19200, "", "1000", "17"},
        CargaCase{"StoredPortNotListed", 7, 4800, {}, false, -1, 4800, "", "1000", "0"},
        CargaCase{"StoredTcp", 1000, QStringLiteral("10.0.0.5"), QStringLiteral("1"), true, 0, 0,
                  "10.0.0.5", "1000", "1"},
        // The port box shows the stored TCP port, so that accepting keeps it.
        CargaCase{"StoredTcpOtherPort", QStringLiteral("40001"), QStringLiteral("127.0.0.1"), {}, true, 0,
                  0, "127.0.0.1", "40001", "0"}),
    [](const auto& i) { return std::string(i.param.nombre); });

// With no bound ports, the port list falls back to COM 1 through COM 4. The speed list is the same
// six rates in either case.
TEST_F(Presentacion, WithoutSerialPortsTheListOffersCom1ToCom4)
{
    mapa.reset();
    mapa = std::make_unique<MapaPuertos>(); // an empty map
    frmPresentacion d;
    EXPECT_EQ(textos(control<QComboBox>(d, "cboPuertos")),
              (QStringList{"COM 1=1", "COM 2=2", "COM 3=3", "COM 4=4"}));
    EXPECT_EQ(textos(control<QComboBox>(d, "CVelocidad")),
              (QStringList{"300=300", "1200=1200", "2400=2400", "4800=4800", "9600=9600", "19200=19200"}));
}

// --- Medium, telephone and keys ----------------------------------------------------------

TEST_F(Presentacion, ChoosingSerialSelectsCom1At1200AndEnablesTheSerialControls)
{
    // The stored COM 3 at 19200 is selected on load, so the later check shows that switching back
    // replaces it.
    guardar(modRTU::kPuerto, 3);
    guardar(modRTU::kVelocidad, 19200);
    frmPresentacion d;
    d.show();
    // Choosing TCP/IP disables the port list and the telephone box, and enables the TCP port box
    // and the address.
    control<QRadioButton>(d, "optMedio_1")->click();
    EXPECT_FALSE(control<QComboBox>(d, "cboPuertos")->isEnabled());
    EXPECT_FALSE(control<QCheckBox>(d, "chkTelefono")->isEnabled());
    EXPECT_TRUE(control<QLineEdit>(d, "txtPuertoIP")->isEnabled());
    EXPECT_TRUE(control<IpAddressEdit>(d, "DirIP")->isActive());
    // Returning to serial selects COM 1 at 1200, not the stored values. The telephone box becomes
    // enabled, but the number stays disabled while it is unchecked.
    control<QRadioButton>(d, "optMedio_0")->click();
    EXPECT_EQ(control<QComboBox>(d, "cboPuertos")->currentData().toInt(), 1);
    EXPECT_EQ(control<QComboBox>(d, "CVelocidad")->currentData().toInt(), 1200);
    EXPECT_FALSE(control<QLineEdit>(d, "txtPuertoIP")->isEnabled());
    EXPECT_FALSE(control<IpAddressEdit>(d, "DirIP")->isActive());
    EXPECT_TRUE(control<QCheckBox>(d, "chkTelefono")->isEnabled());
    EXPECT_FALSE(control<QLineEdit>(d, "txtTelefono")->isEnabled());
}

TEST_F(Presentacion, TelephoneBoxEnablesNumberAndCommandsAndClearsThemWhenUnchecked)
{
    frmPresentacion d;
    d.show();
    auto* tel = control<QCheckBox>(d, "chkTelefono");
    auto* numero = control<QLineEdit>(d, "txtTelefono");
    auto* comandos = control<QLineEdit>(d, "txtComandos");
    // Checking the box enables the number, the commands and the lblSerie_2 label together.
    tel->click();
    EXPECT_TRUE(numero->isEnabled());
    EXPECT_TRUE(comandos->isEnabled());
    EXPECT_TRUE(control<QLabel>(d, "lblSerie_2")->isEnabled());
    numero->setText(QStringLiteral("5551234"));
    comandos->setText(QStringLiteral("ATZ"));
    // Unchecking disables the boxes and also empties them, so stale text cannot be dialled later.
    tel->click();
    EXPECT_FALSE(numero->isEnabled());
    EXPECT_TRUE(numero->text().isEmpty());
    EXPECT_TRUE(comandos->text().isEmpty());
    // TCP/IP keeps the check mark but disables the box.
    tel->click();
    control<QRadioButton>(d, "optMedio_1")->click();
    EXPECT_TRUE(tel->isChecked());
    EXPECT_FALSE(tel->isEnabled());
}

TEST_F(Presentacion, NumberBoxesTakeOnlyDigitsAndBeepAtAnythingElse)
{
    frmPresentacion d;
    d.show();
    // Runs the same key check on both numeric boxes.
    for (const char* nombre : {"txtModbus", "txtPuertoIP"}) {
        SCOPED_TRACE(nombre);
        auto* caja = control<QLineEdit>(d, nombre);
        // txtPuertoIP is disabled while serial is chosen, and a disabled widget drops key events,
        // so the box is enabled by hand here.
        caja->setEnabled(true);
        caja->clear();
        pitidos = 0;
        // "a1b2.-3" holds four non-digits, 'a', 'b', '.' and '-'. So the text becomes "123" with
        // exactly four beeps.
        teclear(caja, QStringLiteral("a1b2.-3"));
        EXPECT_EQ(caja->text(), QStringLiteral("123"));
        EXPECT_EQ(pitidos, 4);
        // Backspace passes the filter without a beep and removes the last digit.
        teclaBorrar(caja);
        EXPECT_EQ(caja->text(), QStringLiteral("12"));
        EXPECT_EQ(pitidos, 4);
    }
}

// One click each on CGeneral and CSalidas turns their flags false. CEntradas, untouched, stays
// true.
TEST_F(Presentacion, BlockBoxesSetTheReadFlags)
{
    frmPresentacion d;
    d.show();
    control<QCheckBox>(d, "CGeneral")->click();
    control<QCheckBox>(d, "CSalidas")->click();
    EXPECT_FALSE(d.CHGeneral);
    EXPECT_FALSE(d.CHSalidas);
    EXPECT_TRUE(d.CHEntradas);
}

// --- Accept -----------------------------------------------------------------------------

struct AceptarCase {
    const char* nombre;
    bool tcp;
    const char* ip;
    const char* puerto;
    const char* ident;
    // Existing comment aside, a non-empty message also means nothing may be stored or accepted.
    const char* mensaje;   // empty: accepted
    MessageIcon icono;
    // Expected values after reading the file back. They are empty for refused cases, where they
    // are not checked.
    const char* puertoGuardado;
    const char* identGuardado;
};

class Aceptar : public Presentacion, public ::testing::WithParamInterface<AceptarCase> {};

TEST_P(Aceptar, ChecksTheInputBeforeStoringIt)
{
    const AceptarCase& c = GetParam();
    frmPresentacion d;
    d.show();
    // Serial cases change only the identifier, so the first listed port, COM 1, is what gets
    // stored as "1".
    if (c.tcp) {
        control<QRadioButton>(d, "optMedio_1")->click();
        control<IpAddressEdit>(d, "DirIP")->setAddress(QString::fromLatin1(c.ip));
        control<QLineEdit>(d, "txtPuertoIP")->setText(QString::fromLatin1(c.puerto));
    }
    control<QLineEdit>(d, "txtModbus")->setText(QString::fromLatin1(c.ident));
    // Pressing accept runs the whole check-and-store path. The result shows either as one message
    // box or as a hidden, accepted dialog.
    control<QPushButton>(d, "AceptarLecturaCFG")->click();
    const QString mensaje = QString::fromUtf8(c.mensaje);
    if (mensaje.isEmpty()) {
        EXPECT_TRUE(mensajes->shown().empty()) << qPrintable(mensajes->texts().join('|'));
        EXPECT_TRUE(d.Acepto());
        EXPECT_FALSE(d.isVisible());
        // A successful accept sets arch to "RTU".
        EXPECT_EQ(d.arch, QStringLiteral("RTU"));
        // Stored in the file and loaded back.
        modRTU::CargarAjustes();
        EXPECT_EQ(ajuste(modRTU::kPuerto).toString(), QString::fromLatin1(c.puertoGuardado));
        EXPECT_EQ(ajuste(modRTU::kComIdent).toString(), QString::fromLatin1(c.identGuardado));
        if (c.tcp) {
            // TCP stores the address under the speed key, the same place loading reads it from.
            EXPECT_EQ(ajuste(modRTU::kVelocidad).toString(), QString::fromLatin1(c.ip));
        }
        // ComIdent takes the integer of the stored text. In EmptyIdentifierBecomes0, "" is stored
        // as "0" and ComIdent is 0.
        EXPECT_EQ(modRTU::Estado().ComIdent, QString::fromLatin1(c.identGuardado).toInt());
    } else {
        // A refusal shows exactly one message, titled like the dialog. The dialog stays open and
        // enabled.
        ASSERT_EQ(mensajes->shown().size(), 1u);
        EXPECT_EQ(mensajes->shown()[0].text, mensaje);
        EXPECT_EQ(mensajes->shown()[0].icon, c.icono);
        EXPECT_EQ(mensajes->shown()[0].title, QStringLiteral("Configuración"));
        EXPECT_FALSE(d.Acepto());
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.isEnabled());
        // Nothing stored.
        EXPECT_FALSE(QFile::exists(ajustes()));
        EXPECT_TRUE(modRTU::Estado().Ajustes.names().isEmpty());
        EXPECT_EQ(modRTU::Estado().ComIdent, 0);
    }
}

// The identifier range message uses the Critical icon, while the TCP port and address messages use
// Information.
const char kIdFuera[] = "El identificador modbus debe estar comprendido entre 0 y 255\r\n"
                        "o bien ser igual a cero (0) si solo tiene un equipo en su red";
const char kPuertoBajo[] = "El puerto para la comunicación TCP/IP debe ser superior a 10";
const char kPuertoAlto[] = "El puerto para la comunicación TCP/IP no puede ser superior a 65535";

// Bounds traced: ports 11 and 65535 pass, while 10 and 65536 fail. A 23-digit port gets the
// upper-bound message, not a parse failure. An empty TCP port is stored as "1000". Identifier 255
// passes and 256 fails.
INSTANTIATE_TEST_SUITE_P(
    Casos, Aceptar,
    ::testing::Values(
        AceptarCase{"SerialDefaults", false, "", "", "0", "", MessageIcon::None, "1", "0"},
        AceptarCase{"TcpEmptyPortBecomes1000", true, "127.0.0.1", "", "1", "", MessageIcon::None, "1000", "1"},
        AceptarCase{"TcpPort11", true, "192.168.0.1", "11", "1", "", MessageIcon::None, "11", "1"},
        AceptarCase{"TcpPort65535", true, "192.168.0.1", "65535", "1", "", MessageIcon::None, "65535", "1"},
        AceptarCase{"TcpPort10", true, "192.168.0.1", "10", "1", kPuertoBajo, MessageIcon::Information, "", ""},
        AceptarCase{"TcpPort65536", true, "192.168.0.1", "65536", "1", kPuertoAlto, MessageIcon::Information, "", ""},
        AceptarCase{"TcpPortHuge", true, "192.168.0.1", "99999999999999999999999", "1", kPuertoAlto,
                    MessageIcon::Information, "", ""},
        AceptarCase{"InvalidAddress", true, "192.168.0.256", "1000", "1",
                    "La dirección IP indicada no es válida", MessageIcon::Information, "", ""},
        AceptarCase{"IncompleteAddress", true, "192.168..1", "1000", "1",
                    "La dirección IP indicada no es válida", MessageIcon::Information, "", ""},
        AceptarCase{"EmptyIdentifierBecomes0", false, "", "", "", "", MessageIcon::None, "1", "0"},
        AceptarCase{"Identifier255", false, "", "", "255", "", MessageIcon::None, "1", "255"},
        AceptarCase{"Identifier256", false, "", "", "256", kIdFuera, MessageIcon::Critical, "", ""},
        // A text that is not a number (pasted past the key filter) stores nothing.
        AceptarCase{"IdentifierNotANumber", false, "", "", "12abc",
                    "La operación solicitada no puede ser completada\n"
                    "[El identificador modbus debe ser un número entre 0 y 255]",
                    MessageIcon::Critical, "", ""}),
    [](const auto& i) { return std::string(i.param.nombre); });

// Port 7 is not bound, so no port is selected. Accept then raises the generic failure with the
// reason in brackets and writes one error record under AceptarLecturaCFG.
TEST_F(Presentacion, SerialWithoutSelectedPortStoresNothingAndLogsTheFailure)
{
    guardar(modRTU::kPuerto, 7); // not in the map: nothing selected
    frmPresentacion d;
    d.show();
    control<QPushButton>(d, "AceptarLecturaCFG")->click();
    ASSERT_EQ(mensajes->texts(),
              QStringList{"La operación solicitada no puede ser completada\n"
                          "[Seleccione el puerto de comunicaciones]"});
    EXPECT_EQ(registrosDeError().size(), 1);
    EXPECT_TRUE(registrosDeError().value(0).startsWith(QStringLiteral("frmPresentacion|AceptarLecturaCFG|")));
    EXPECT_FALSE(QFile::exists(ajustes()));
    EXPECT_FALSE(d.Acepto());
    EXPECT_TRUE(d.isVisible());
}

// ComIdent carries over between loop passes. "5" equals 5, so nothing changes. "6" differs, so the
// change is flagged and ComIdent becomes 6. A second "6" then matches and is not flagged.
TEST_F(Presentacion, ChangedIdentifierIsReportedOnlyWhenItDiffers)
{
    modRTU::Estado().ComIdent = 5;
    for (const auto& [texto, cambio] : {std::pair{"5", false}, std::pair{"6", true}, std::pair{"6", false}}) {
        frmPresentacion d;
        d.show();
        control<QLineEdit>(d, "txtModbus")->setText(QString::fromLatin1(texto));
        control<QPushButton>(d, "AceptarLecturaCFG")->click();
        EXPECT_TRUE(d.Acepto());
        EXPECT_EQ(d.CambieCOMIdent, cambio) << texto;
        EXPECT_EQ(modRTU::Estado().ComIdent, QString::fromLatin1(texto).toInt());
    }
}

// Neither cancel nor closing the window accepts, writes the settings file or touches the link.
TEST_F(Presentacion, CancelAndCloseLeaveNothingAccepted)
{
    {
        frmPresentacion d;
        d.show();
        control<QPushButton>(d, "CancelarLecturaCFG")->click();
        EXPECT_FALSE(d.Acepto());
        EXPECT_FALSE(d.isVisible());
    }
    {
        frmPresentacion d;
        d.show();
        d.close();
        EXPECT_FALSE(d.Acepto());
    }
    EXPECT_FALSE(QFile::exists(ajustes()));
    EXPECT_TRUE(enlace.llamadas.isEmpty());
}

// The help button passes context 14 to the help service, once per click.
TEST_F(Presentacion, HelpButtonShowsItsTopic)
{
    frmPresentacion d;
    d.show();
    control<QPushButton>(d, "cmdAyuda")->click();
    ASSERT_EQ(ayuda->calls().size(), 1u);
    EXPECT_EQ(ayuda->calls()[0].context, 14);
}

// --- Telephone ------------------------------------------------------------------------------

class Telefono : public Presentacion {
protected:
    // Selects COM 3 (index 1 of the bound map) and 9600 (index 4 of the six rates). It then checks
    // the telephone box, fills the fields, sets identifier 4 and accepts.
    void marcar(frmPresentacion& d, const QString& numero, const QString& comandos)
    {
        d.show();
        control<QComboBox>(d, "cboPuertos")->setCurrentIndex(1); // COM 3
        control<QComboBox>(d, "CVelocidad")->setCurrentIndex(4); // 9600
        control<QCheckBox>(d, "chkTelefono")->click();
        control<QLineEdit>(d, "txtTelefono")->setText(numero);
        control<QLineEdit>(d, "txtComandos")->setText(comandos);
        control<QLineEdit>(d, "txtModbus")->setText(QStringLiteral("4"));
        control<QPushButton>(d, "AceptarLecturaCFG")->click();
    }
    // Reads the settings file directly rather than the in-memory bag. It returns an invalid
    // variant when the file is missing or unreadable, so isValid() false means the key was never
    // written.
    QVariant enArchivo(const QString& clave)
    {
        PropertyBag b;
        if (!QFile::exists(ajustes()) || !b.setContents(modRTU::LeerArchivoAjustes()))
            return {};
        return b.readValue(clave);
    }
};

// An empty number is refused with an Information message before any saving or dialling.
TEST_F(Telefono, EmptyNumberIsRefusedBeforeAnythingIsStored)
{
    frmPresentacion d;
    marcar(d, QString(), QStringLiteral("ATZ"));
    EXPECT_EQ(mensajes->texts(), QStringList{"Debe indicar el numero de teléfono al que desea discar"});
    EXPECT_EQ(mensajes->shown()[0].icon, MessageIcon::Information);
    EXPECT_FALSE(QFile::exists(ajustes()));
    EXPECT_TRUE(enlace.llamadas.isEmpty());
    EXPECT_FALSE(d.Acepto());
}

// Without commands in the box or a commands file, the failure is recorded twice: once in
// EstablecerLinkTelefonico and once in AceptarLecturaCFG.
TEST_F(Telefono, WithoutModemCommandsTheFailureNamesThemAndThePortIsKept)
{
    frmPresentacion d;
    marcar(d, QStringLiteral("5551234"), QString());
    EXPECT_EQ(mensajes->texts(),
              QStringList{"La operación solicitada no puede ser completada\n"
                          "[Debe indicar los comandos de inicialización del modem]"});
    EXPECT_EQ(mensajes->shown()[0].icon, MessageIcon::Critical);
    // The missing command file is left behind empty.
    ASSERT_TRUE(QFile::exists(carpeta() + QStringLiteral("/comandosAT.dat")));
    EXPECT_EQ(QFile(carpeta() + QStringLiteral("/comandosAT.dat")).size(), 0);
    // The link's record first, then the accept's; the number is the program's own + 2000.
    const QString numero = QString::number(int32_t(0x800407D0u));
    EXPECT_EQ(registrosDeError(),
              (QStringList{"frmPresentacion|EstablecerLinkTelefonico|" + numero
                               + "|Debe indicar los comandos de inicialización del modem",
                           "frmPresentacion|AceptarLecturaCFG|" + numero
                               + "|Debe indicar los comandos de inicialización del modem"}));
    // The serial port and speed were saved before the dial; the identifier was not.
    EXPECT_EQ(enArchivo(modRTU::kPuerto).toInt(), 3);
    // Port and speed reach the file before dialling. The identifier is written only after a
    // successful link.
    EXPECT_EQ(enArchivo(modRTU::kVelocidad).toInt(), 9600);
    EXPECT_FALSE(enArchivo(modRTU::kComIdent).isValid());
    EXPECT_TRUE(enlace.de(QStringLiteral("ComunicarsePorTe")).isEmpty());
    EXPECT_FALSE(d.Acepto());
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.isEnabled());
}

// The commands come from comandosAT.dat when the box is empty. telefonoEnlazado false makes the
// dial report no link.
TEST_F(Telefono, FailedDialIsOneRecordAndTheFailureMessage)
{
    escribirArchivo(QStringLiteral("comandosAT.dat"), "ATZ\r\nATE0V1\r\n");
    enlace.telefonoEnlazado = false;
    frmPresentacion d;
    marcar(d, QStringLiteral("555-12\n34"), QString());
    // The file's commands go on unchanged, line ends included; a pasted line break is not
    // part of the number.
    EXPECT_EQ(enlace.llamadas,
              (QStringList{"ConfigurarPort(9600,n,8,1|3)", "ComunicarsePorTe(555-1234|ATZ\r\nATE0V1\r\n)"}));
    EXPECT_EQ(mensajes->texts(), QStringList{"La operación solicitada no puede ser completada\n"
                                             "[No se puede realizar la conexión telefónica]"});
    // A dial that merely fails to link gives one record, from AceptarLecturaCFG, unlike an error
    // thrown by the library.
    EXPECT_EQ(registrosDeError(),
              QStringList{"frmPresentacion|AceptarLecturaCFG|" + QString::number(int32_t(0x80040000u))
                          + "|No se puede realizar la conexión telefónica"});
    EXPECT_FALSE(d.Acepto());
    EXPECT_TRUE(d.isEnabled());
    EXPECT_FALSE(enArchivo(modRTU::kComIdent).isValid());
}

// An error thrown by ComunicarsePorTe keeps its own number and description in both records, the
// link's first and then the accept's.
TEST_F(Telefono, LibraryErrorWhileDiallingIsLoggedTwice)
{
    enlace.errores.emplace(QStringLiteral("ComunicarsePorTe"),
                           RuntimeError(8005, QStringLiteral("Telvia20"), QStringLiteral("El puerto COM3 está en uso")));
    frmPresentacion d;
    marcar(d, QStringLiteral("5551234"), QStringLiteral("ATZ"));
    EXPECT_EQ(registrosDeError(),
              (QStringList{"frmPresentacion|EstablecerLinkTelefonico|8005|El puerto COM3 está en uso",
                           "frmPresentacion|AceptarLecturaCFG|8005|El puerto COM3 está en uso"}));
    EXPECT_FALSE(d.Acepto());
}

TEST_F(Telefono, DialledLinkIsAcceptedAndStored)
{
    frmPresentacion d;
    // The dialog is disabled while the modem dials, and neither closes nor accepts again.
    int durante = 0;
    // Runs inside the dial call. It tries to close the dialog and accept again while the dial is
    // in progress.
    enlace.alLlamar = [&](const QString& nombre) {
        if (nombre != QStringLiteral("ComunicarsePorTe"))
            return;
        ++durante;
        EXPECT_FALSE(d.isEnabled());
        d.close();
        d.AceptarLecturaCFG_Click();
        EXPECT_TRUE(d.isVisible());
    };
    marcar(d, QStringLiteral("5551234"), QStringLiteral("ATZ0E0V1"));
    // Exactly one dial shows that the nested accept did not start a second one.
    EXPECT_EQ(durante, 1);
    EXPECT_EQ(enlace.de(QStringLiteral("ComunicarsePorTe")), QStringList{"ComunicarsePorTe(5551234|ATZ0E0V1)"});
    EXPECT_TRUE(mensajes->shown().empty());
    EXPECT_TRUE(d.Acepto());
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(enArchivo(modRTU::kPuerto).toInt(), 3);
    EXPECT_EQ(enArchivo(modRTU::kComIdent).toString(), QStringLiteral("4"));
    // After a telephone link the dialog still reports the serial medium.
    EXPECT_TRUE(d.MedioSerie());
}

} // namespace
