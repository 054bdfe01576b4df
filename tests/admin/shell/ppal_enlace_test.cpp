// What the main window holds of the RTU belongs to one link: a change of medium, serial
// port, host, TCP port or identifier, through the connection dialog or the port dialog,
// drops every cached block, the firmware version and the communication counters; the
// caption names the identifier in use, also after a read that failed.
#include "ConexionApoyo.h"
#include "EnlaceFalso.h"
#include "ShellFixture.h"
#include "frmPpal.h"

#include <QDialog>

namespace {

// A link as the technician gives it in a dialog.
struct Enlace {
    bool tcp = true;
    const char* host = "127.0.0.1";
    const char* puerto = "1000";
    int com = 3;
    int ident = 1;
};

class CambioDeEnlace : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        mapa = std::make_unique<MapaPuertos>(std::initializer_list<int>{1, 3});
        enlace.version = QStringLiteral(" 2. 0. 0");
        enlace.filas[QStringLiteral("CargarAlarmas")] = 1;
    }
    void TearDown() override
    {
        ventana.reset();
        mapa.reset();
        ShellTest::TearDown();
    }

    static void elegir(QDialog& d, const Enlace& e, const char* listaSerie)
    {
        if (e.tcp)
            ElegirTcp(d, QString::fromLatin1(e.host), QString::fromLatin1(e.puerto));
        else
            ElegirSerie(d, listaSerie, e.com);
    }
    // Scripts the connection dialog ("Leer Configuracion").
    void leer(const Enlace& e, bool bloques)
    {
        ventanas->then([e, bloques](QDialog& d) {
            ASSERT_EQ(d.objectName(), QStringLiteral("frmPresentacion"));
            elegir(d, e, "cboPuertos");
            control<QLineEdit>(d, "txtModbus")->setText(QString::number(e.ident));
            for (const char* caja : {"CGeneral", "CEntradas", "CSalidas"})
                control<QCheckBox>(d, caja)->setChecked(bloques);
            pulsar(d, "AceptarLecturaCFG");
        });
    }
    // Scripts the port dialog ("Puerto").
    void puerto(const Enlace& e)
    {
        ventanas->then([e](QDialog& d) {
            ASSERT_EQ(d.objectName(), QStringLiteral("frmPuerto"));
            elegir(d, e, "CPuerto");
            pulsar(d, "CmdOK");
        });
    }
    // The main window on the first link with every block, the alarms included, cached.
    frmPpal& abrirLleno()
    {
        leer(Enlace{}, true);
        ventana = std::make_unique<frmPpal>();
        ventana->Form_Load();
        EXPECT_TRUE(ventana->PrepararAlarmas());
        EXPECT_TRUE(ventana->RecordGeneral && ventana->RecordEAs && ventana->RecordSD && ventana->Record420
                    && ventana->RecordLogAvanzada && ventana->RecordAlarmas);
        EXPECT_EQ(modRTU::Estado().FirmwareMayor, 2);
        enlace.llamadas.clear();
        return *ventana;
    }

    std::unique_ptr<MapaPuertos> mapa;
    EnlaceFalso enlace;
    std::unique_ptr<frmPpal> ventana;
};

struct CambioCaso {
    const char* nombre;
    bool porPuerto;   // the "Puerto" action; else "Leer Configuracion" without optional blocks
    Enlace nuevo;
    bool cambia;
};

void PrintTo(const CambioCaso& c, std::ostream* os)
{
    *os << c.nombre;
}

class Cambios : public CambioDeEnlace, public ::testing::WithParamInterface<CambioCaso> {};

TEST_P(Cambios, AnotherLinkDropsEveryBlockTheVersionAndTheCounters)
{
    const CambioCaso& c = GetParam();
    frmPpal& w = abrirLleno();
    const RecordsetPtr antes[] = {w.RecordGeneral, w.RecordEAs, w.RecordSD, w.RecordLogAvanzada, w.RecordAlarmas};
    if (c.porPuerto) {
        puerto(c.nuevo);
        w.mnuAcciones_Click(12);
    } else {
        leer(c.nuevo, false);
        w.mnuAcciones_Click(4);
    }
    ASSERT_TRUE(mensajes->shown().empty()) << qPrintable(mensajes->texts().join('|'));
    const RecordsetPtr despues[] = {w.RecordGeneral, w.RecordEAs, w.RecordSD, w.RecordLogAvanzada, w.RecordAlarmas};
    for (size_t i = 0; i < std::size(antes); ++i)
        EXPECT_EQ(despues[i], c.cambia ? nullptr : antes[i]) << i;
    EXPECT_EQ(enlace.de(QStringLiteral("ResetCommCounter")).size(), c.cambia ? 1 : 0);
    // The connection dialog reads the version and the 4-20 mA output again; the port dialog
    // reads nothing, so that the version is unknown until the next read.
    EXPECT_EQ(bool(w.Record420), !c.porPuerto || !c.cambia);
    EXPECT_EQ(modRTU::Estado().FirmwareMayor, c.porPuerto && c.cambia ? 0 : 2);

    // The next read of the outputs goes to the link in use, the version first when it is
    // not known (the logic of the outputs depends on it).
    enlace.llamadas.clear();
    ASSERT_TRUE(w.PrepararSalidasDigitales(2));
    const QString id = QString::number(c.nuevo.ident);
    QStringList esperadas;
    if (c.porPuerto && c.cambia)
        esperadas << QStringLiteral("LeerVersionFirmware(%1)").arg(id);
    esperadas << QStringLiteral("CargarConfiguracionSDigitales(%1,2)").arg(id)
              << QStringLiteral("CargarLogAvanzadaSDigitales(%1,2)").arg(id);
    EXPECT_EQ(enlace.lecturas(), esperadas);
    EXPECT_EQ(modRTU::Estado().FirmwareMayor, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Enlaces, Cambios,
    ::testing::Values(CambioCaso{"ReadSameLink", false, {}, false},
                      CambioCaso{"ReadOtherHost", false, {true, "127.0.0.2"}, true},
                      CambioCaso{"ReadOtherTcpPort", false, {true, "127.0.0.1", "1001"}, true},
                      CambioCaso{"ReadSerialPort", false, {false}, true},
                      CambioCaso{"ReadOtherIdentifier", false, {true, "127.0.0.1", "1000", 3, 2}, true},
                      CambioCaso{"PortSameLink", true, {}, false},
                      CambioCaso{"PortOtherHost", true, {true, "127.0.0.2"}, true},
                      CambioCaso{"PortOtherTcpPort", true, {true, "127.0.0.1", "1001"}, true},
                      CambioCaso{"PortSerialPort", true, {false}, true}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST_F(CambioDeEnlace, AnotherSerialPortIsAnotherLink)
{
    Enlace com1;
    com1.tcp = false;
    com1.com = 1;
    leer(com1, true);
    ventana = std::make_unique<frmPpal>();
    ventana->Form_Load();
    ASSERT_TRUE(ventana->RecordGeneral);
    enlace.llamadas.clear();
    Enlace com3 = com1;
    com3.com = 3;
    puerto(com3);
    ventana->mnuAcciones_Click(12);
    EXPECT_FALSE(ventana->RecordGeneral || ventana->RecordEAs || ventana->RecordSD || ventana->Record420);
    EXPECT_EQ(enlace.de(QStringLiteral("ResetCommCounter")).size(), 1);
}

TEST_F(CambioDeEnlace, FailedReadWithAnotherIdentifierStillNamesItInTheCaption)
{
    frmPpal& w = abrirLleno();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("HV7203 - Identificador: 1"));
    struct Caso {
        int ident;
        const char* titulo;
    } casos[] = {{7, "HV7203 - Identificador: 7"}, {0, "HV7203"}, {12, "HV7203 - Identificador: 12"}};
    for (const Caso& c : casos) {
        mensajes->clear();
        enlace.errores.emplace(QStringLiteral("CargarConfiguracionGeneral"),
                               RuntimeError(1001, QStringLiteral("Telvia20"),
                                            QStringLiteral("Sin datos en el puerto de comunicación")));
        Enlace otro;
        otro.ident = c.ident;
        leer(otro, true);
        w.mnuAcciones_Click(4);
        ASSERT_EQ(mensajes->shown().size(), 1u) << c.ident;
        EXPECT_EQ(modRTU::Estado().ComIdent, c.ident);
        EXPECT_EQ(w.windowTitle(), QString::fromLatin1(c.titulo));
        EXPECT_FALSE(w.RecordGeneral || w.RecordEAs);
    }
}

} // namespace
