// The serial-port list and the port dialog.
#include "ConexionApoyo.h"
#include "EnlaceFalso.h"
#include "IpAddressEdit.h"
#include "ShellFixture.h"
#include "frmPuerto.h"
#include "modCOM.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

// Flattens each combo entry to "text=data" so that a whole list, captions and item data together,
// can be checked in one expectation; for example, caption "COM 3" with data 3 becomes "COM 3=3".
QStringList entradas(QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i) + QLatin1Char('=') + c->itemData(i).toString();
    return out;
}

TEST(ListaPuertos, OffersTheExistingPortsCom1ToCom10InOrder)
{
    MapaPuertos mapa;
    mapa.enlazar(7);
    mapa.enlazar(3);
    mapa.enlazar(5, QStringLiteral("/no/existe")); // a link to nothing
    mapa.enlazar(11);                             // beyond COM10: would be read as TCP
    mapa.enlazar(10);
    QComboBox combo;
    combo.addItem(QStringLiteral("viejo"), 99);
    // The stale "viejo" entry is gone afterwards, and the ports come out in ascending order, not
    // link order. The link to a missing path (5) is left out, and so is 11, which lies above
    // COM10.
    modCOM::CargarPuertosCOM(&combo);
    EXPECT_EQ(entradas(&combo), (QStringList{"COM 3=3", "COM 7=7", "COM 10=10"}));
}

TEST(ListaPuertos, EmptyMapGivesAnEmptyList)
{
    MapaPuertos mapa;
    QComboBox combo;
    combo.addItem(QStringLiteral("viejo"), 99);
    // The load clears the combo even when the map is empty, so the stale entry does not survive.
    modCOM::CargarPuertosCOM(&combo);
    EXPECT_EQ(combo.count(), 0);
}

class Puerto : public ShellTest {
protected:
    // The base setup runs first. The map then links COM 3 and COM 7, so the dialog's port combo
    // holds index 0 = 3 and index 1 = 7, which later tests rely on.
    void SetUp() override
    {
        ShellTest::SetUp();
        mapa = std::make_unique<MapaPuertos>();
        mapa->enlazar(3);
        mapa->enlazar(7);
    }
    void TearDown() override
    {
        // Releases the map before the base teardown, the reverse of the order in SetUp.
        mapa.reset();
        ShellTest::TearDown();
    }
    std::unique_ptr<MapaPuertos> mapa;
};

TEST_F(Puerto, OpensInTcpModeWithTheStoredPortAndAddress)
{
    // Port 40001 together with an address under the speed key opens the dialog in TCP mode. In
    // that mode the speed setting carries the IP address, and the port combo is filled but
    // disabled.
    modRTU::Estado().Ajustes.writeValue(modRTU::kPuerto, 40001);
    modRTU::Estado().Ajustes.writeValue(modRTU::kVelocidad, QStringLiteral("127.0.0.1"));
    frmPuerto d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Configuración de la comunicación"));
    EXPECT_TRUE(control<QRadioButton>(d, "optMedio_1")->isChecked());
    EXPECT_EQ(control<IpAddressEdit>(d, "DirIP")->address(), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(control<IpAddressEdit>(d, "DirIP")->isActive());
    EXPECT_EQ(control<QLineEdit>(d, "txtPuertoIP")->text(), QStringLiteral("40001"));
    EXPECT_FALSE(control<QComboBox>(d, "CPuerto")->isEnabled());
    EXPECT_EQ(entradas(control<QComboBox>(d, "CPuerto")), (QStringList{"COM 3=3", "COM 7=7"}));
}

TEST_F(Puerto, OpensInSerialModeWithTheStoredPortAndSpeed)
{
    // A stored port of 7 opens serial mode. The TCP port box is disabled and shows 1000 rather
    // than the stored value.
    modRTU::Estado().Ajustes.writeValue(modRTU::kPuerto, 7);
    modRTU::Estado().Ajustes.writeValue(modRTU::kVelocidad, 2400);
    frmPuerto d;
    EXPECT_TRUE(control<QRadioButton>(d, "optMedio_0")->isChecked());
    EXPECT_EQ(control<QComboBox>(d, "CPuerto")->currentData().toInt(), 7);
    EXPECT_EQ(control<QComboBox>(d, "CVelocidad")->currentData().toInt(), 2400);
    EXPECT_FALSE(control<QLineEdit>(d, "txtPuertoIP")->isEnabled());
    EXPECT_EQ(control<QLineEdit>(d, "txtPuertoIP")->text(), QStringLiteral("1000"));
    // The medium handler leaves the selections alone.
    control<QRadioButton>(d, "optMedio_1")->click();
    // Switching the medium away and back must not reset the port combo's selection.
    control<QRadioButton>(d, "optMedio_0")->click();
    EXPECT_EQ(control<QComboBox>(d, "CPuerto")->currentData().toInt(), 7);
}

// One accept scenario. For accepted cases, puertoGuardado and velocidadGuardada are what the
// settings hold after a reload; in TCP mode the speed value is the address.
struct PuertoCase {
    const char* nombre;
    bool tcp;
    const char* ip;
    const char* puerto;
    const char* mensaje;           // empty: accepted
    const char* puertoGuardado;
    const char* velocidadGuardada;
};

class AceptarPuerto : public Puerto, public ::testing::WithParamInterface<PuertoCase> {};

TEST_P(AceptarPuerto, StoresTheChoiceOnlyWhenItIsValid)
{
    const PuertoCase& c = GetParam();
    // Baseline values, so that a rejected case can show that the stored port is still 3.
    modRTU::Estado().Ajustes.writeValue(modRTU::kPuerto, 3);
    modRTU::Estado().Ajustes.writeValue(modRTU::kVelocidad, 9600);
    frmPuerto d;
    d.show();
    if (c.tcp) {
        control<QRadioButton>(d, "optMedio_1")->click();
        control<IpAddressEdit>(d, "DirIP")->setAddress(QString::fromLatin1(c.ip));
        control<QLineEdit>(d, "txtPuertoIP")->setText(QString::fromLatin1(c.puerto));
    } else {
        // Index 1 is COM 7 from the fixture map. Speed index 5 is the entry the Serial case
        // expects to store as 19200.
        control<QComboBox>(d, "CPuerto")->setCurrentIndex(1);
        control<QComboBox>(d, "CVelocidad")->setCurrentIndex(5);
    }
    control<QPushButton>(d, "CmdOK")->click();
    if (QString::fromUtf8(c.mensaje).isEmpty()) {
        EXPECT_TRUE(mensajes->shown().empty());
        EXPECT_TRUE(d.Configuro());
        EXPECT_FALSE(d.isVisible());
        // Reloads from storage, so the checks see what was written rather than in-memory state.
        modRTU::CargarAjustes();
        EXPECT_EQ(modRTU::Estado().Ajustes.readValue(modRTU::kPuerto).toString(), QString::fromLatin1(c.puertoGuardado));
        EXPECT_EQ(modRTU::Estado().Ajustes.readValue(modRTU::kVelocidad).toString(),
                  QString::fromLatin1(c.velocidadGuardada));
        EXPECT_EQ(d.PPuerto(), QString::fromLatin1(c.puertoGuardado));
        EXPECT_EQ(d.PSettings(), QString::fromLatin1(c.velocidadGuardada) + QStringLiteral(",n,8,1"));
    } else {
        EXPECT_EQ(mensajes->texts(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(mensajes->shown()[0].icon, MessageIcon::Information);
        EXPECT_EQ(mensajes->shown()[0].title, QStringLiteral("Configuración de la comunicación"));
        EXPECT_FALSE(d.Configuro());
        EXPECT_TRUE(d.isVisible());
        // A rejected entry must not create the settings file at all.
        EXPECT_FALSE(QFile::exists(ajustes()));
        EXPECT_EQ(modRTU::Estado().Ajustes.readValue(modRTU::kPuerto).toInt(), 3);
    }
}

// The cases cover the port boundaries: an empty port is stored as 1000, 11 is accepted, 10 is
// refused, and 70000 exceeds 65535. A three-part address is also refused.
INSTANTIATE_TEST_SUITE_P(
    Casos, AceptarPuerto,
    ::testing::Values(
        PuertoCase{"Serial", false, "", "", "", "7", "19200"},
        PuertoCase{"TcpEmptyPortBecomes1000", true, "10.1.2.3", "", "", "1000", "10.1.2.3"},
        PuertoCase{"TcpPort11", true, "10.1.2.3", "11", "", "11", "10.1.2.3"},
        PuertoCase{"TcpPort10", true, "10.1.2.3", "10",
                   "El puerto para la comunicación TCP/IP debe ser superior a 10", "", ""},
        PuertoCase{"TcpPort70000", true, "10.1.2.3", "70000",
                   "El puerto para la comunicación TCP/IP no puede ser superior a 65535", "", ""},
        PuertoCase{"BadAddress", true, "10.1.2", "1000", "La dirección IP indicada no es válida", "", ""}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST_F(Puerto, CancelLeavesTheSettingsUntouched)
{
    modRTU::Estado().Ajustes.writeValue(modRTU::kPuerto, 7);
    frmPuerto d;
    d.show();
    control<QComboBox>(d, "CPuerto")->setCurrentIndex(0);
    control<QPushButton>(d, "CmdCancel")->click();
    EXPECT_FALSE(d.Configuro());
    EXPECT_FALSE(d.isVisible());
    // After a cancel the dialog exposes "1" and "9600,n,8,1". These are neither the stored 7 nor
    // the COM 3 picked just before.
    EXPECT_EQ(d.PPuerto(), QStringLiteral("1"));
    EXPECT_EQ(d.PSettings(), QStringLiteral("9600,n,8,1"));
    EXPECT_FALSE(QFile::exists(ajustes()));
    EXPECT_EQ(modRTU::Estado().Ajustes.readValue(modRTU::kPuerto).toInt(), 7);
}

TEST_F(Puerto, EscAndEnterPressNothingAndTheCloseBoxIsACancel)
{
    frmPuerto d;
    d.show();
    for (Qt::Key k : {Qt::Key_Escape, Qt::Key_Return}) {
        QKeyEvent tecla(QEvent::KeyPress, k, Qt::NoModifier);
        // The key events go straight to the dialog; neither Escape nor Return may close it or
        // raise a message.
        QApplication::sendEvent(&d, &tecla);
        EXPECT_TRUE(d.isVisible()) << k;
    }
    EXPECT_TRUE(mensajes->shown().empty());
    // Closing the window counts as a cancel, so Configuro stays false.
    d.close();
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.Configuro());
}

// The accept traps its errors: a serial choice without a selected port is logged and
// reported, nothing is stored and the dialog stays open.
TEST_F(Puerto, AcceptWithoutSelectedPortIsLoggedAndReported)
{
    modRTU::Estado().Ajustes.writeValue(modRTU::kPuerto, 1000); // opens in TCP mode
    frmPuerto d;
    d.show();
    // Back in serial mode, the port combo has no selected port to accept.
    control<QRadioButton>(d, "optMedio_0")->click();
    control<QPushButton>(d, "CmdOK")->click();
    EXPECT_EQ(mensajes->texts(), QStringList{"La operación solicitada no puede ser completada\n"
                                             "[Seleccione el puerto de comunicaciones]"});
    EXPECT_EQ(mensajes->shown()[0].icon, MessageIcon::Critical);
    ASSERT_EQ(registrosDeError().size(), 1);
    // The error log entry starts with the form and handler names, separated by '|'.
    EXPECT_TRUE(registrosDeError()[0].startsWith(QStringLiteral("frmPuerto|CmdOK_Click|")));
    EXPECT_FALSE(d.Configuro());
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(QFile::exists(ajustes()));
}

TEST_F(Puerto, HelpButtonShowsItsTopic)
{
    frmPuerto d;
    d.show();
    control<QPushButton>(d, "cmdAyuda")->click();
    ASSERT_EQ(ayuda->calls().size(), 1u);
    // The help button must make exactly one call, with help context 15.
    EXPECT_EQ(ayuda->calls()[0].context, 15);
}

} // namespace
