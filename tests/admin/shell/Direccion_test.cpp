// The address of the RTU as the technician gives it, leading zeros included, over real TCP:
// two simulated RTUs listen on the same port of 127.0.0.10 and of 127.0.0.8 (what "010"
// would be as an octal number), with different serial numbers; the configuration read shows
// which one the program reached.
#include "Comunicador.h"
#include "ConexionApoyo.h"
#include "EventPump.h"
#include "IpAddressEdit.h"
#include "ShellFixture.h"
#include "frmPpal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>

#if __has_include("RtuSimulator.h")
#include "RtuSimulator.h"

namespace {

// Types a text into the address box key by key, from its first part selected, each key
// going where the keyboard focus is.
void teclearDireccion(QDialog& d, const QString& texto)
{
    auto* dir = control<IpAddressEdit>(d, "DirIP");
    ASSERT_NE(dir, nullptr);
    QApplication::setActiveWindow(&d);
    dir->octet(0)->setFocus();
    dir->octet(0)->selectAll();
    for (QChar c : texto) {
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        const int tecla = c == u'.' ? int(Qt::Key_Period) : int(Qt::Key_0) + c.digitValue();
        QKeyEvent pulsada(QEvent::KeyPress, tecla, Qt::NoModifier, QString(c));
        QApplication::sendEvent(foco, &pulsada);
        QKeyEvent soltada(QEvent::KeyRelease, tecla, Qt::NoModifier, QString(c));
        QApplication::sendEvent(foco, &soltada);
    }
    EXPECT_EQ(dir->address().toStdString(), texto.toStdString());
}

struct DireccionCase {
    const char* nombre;
    const char* guardada; // "Velocidad" stored before the program starts; empty: none
    const char* tecleada; // typed into the connection dialog; empty: the stored one is kept
    bool alDiez;          // the RTU reached: 127.0.0.10, else 127.0.0.8
};

void PrintTo(const DireccionCase& c, std::ostream* os)
{
    *os << c.nombre;
}

class DosEquiposEnLoopback : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        logs_ = testsupport::makeTempDir();
        oComunicador().setLogFolder(logs_->path());
        oComunicador().setTiming(&reloj, &bomba);
        despertador.start(2);
        // The same port on both addresses, so that only the address tells them apart.
        for (int intento = 0; intento < 20 && puerto == 0; ++intento) {
            ASSERT_TRUE(diez.listenTcp(0, QHostAddress(QStringLiteral("127.0.0.10")))) << qPrintable(diez.lastError());
            if (ocho.listenTcp(diez.tcpPort(), QHostAddress(QStringLiteral("127.0.0.8"))))
                puerto = diez.tcpPort();
            else
                diez.closeTcp();
        }
        ASSERT_NE(puerto, 0);
        for (auto [rtu, serie] : {std::pair{&diez, 1010}, std::pair{&ocho, 808}}) {
            rtusim::RtuGeneralConfig g = rtu->generalConfig();
            g.nroSerie = serie;
            rtu->setGeneralConfig(g);
        }
    }
    void TearDown() override
    {
        ventana.reset();
        ShellTest::TearDown();
        releaseComunicador();
    }
    // The serial number of the general configuration the main window read.
    int serieLeida() const
    {
        if (!ventana->RecordGeneral)
            return 0;
        ventana->RecordGeneral->moveFirst();
        return ventana->RecordGeneral->value(QStringLiteral("nroSerie")).toInt();
    }
    void revisarDestino(bool alDiez)
    {
        RtuSimulator& alcanzado = alDiez ? diez : ocho;
        RtuSimulator& otro = alDiez ? ocho : diez;
        EXPECT_FALSE(alcanzado.requestLog().isEmpty());
        EXPECT_TRUE(otro.requestLog().isEmpty()) << qPrintable(otro.requestLog().join(' '));
    }

    RelojVeloz reloj;
    QtEventPump bomba{reloj};
    QTimer despertador;
    RtuSimulator diez{1};
    RtuSimulator ocho{1};
    quint16 puerto = 0;
    std::unique_ptr<QTemporaryDir> logs_;
    std::unique_ptr<frmPpal> ventana;
};

class DireccionConDecimales : public DosEquiposEnLoopback, public ::testing::WithParamInterface<DireccionCase> {};

TEST_P(DireccionConDecimales, TheConnectionDialogReachesTheRtuTheDecimalPartsName)
{
    const DireccionCase& c = GetParam();
    const QString guardada = QString::fromLatin1(c.guardada);
    const QString tecleada = QString::fromLatin1(c.tecleada);
    if (!guardada.isEmpty()) {
        modRTU::Estado().Ajustes.writeValue(modRTU::kPuerto, QString::number(puerto));
        modRTU::Estado().Ajustes.writeValue(modRTU::kVelocidad, guardada);
    }
    ventanas->then([&](QDialog& d) {
        ASSERT_EQ(d.objectName(), QStringLiteral("frmPresentacion"));
        control<QRadioButton>(d, "optMedio_1")->click();
        if (!tecleada.isEmpty())
            teclearDireccion(d, tecleada);
        EXPECT_EQ(control<IpAddressEdit>(d, "DirIP")->address().toStdString(),
                  (tecleada.isEmpty() ? guardada : tecleada).toStdString());
        control<QLineEdit>(d, "txtPuertoIP")->setText(QString::number(puerto));
        control<QLineEdit>(d, "txtModbus")->setText(QStringLiteral("1"));
        pulsar(d, "AceptarLecturaCFG");
    });
    ventana = std::make_unique<frmPpal>();
    ventana->Form_Load();
    EXPECT_TRUE(mensajes->shown().empty()) << qPrintable(mensajes->texts().join('|'));
    EXPECT_EQ(serieLeida(), c.alDiez ? 1010 : 808);
    revisarDestino(c.alDiez);
    // The address is stored as it was given.
    PropertyBag enArchivo;
    ASSERT_TRUE(enArchivo.setContents(modRTU::LeerArchivoAjustes()));
    EXPECT_EQ(enArchivo.readValue(modRTU::kVelocidad).toString().toStdString(),
              (tecleada.isEmpty() ? guardada : tecleada).toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, DireccionConDecimales,
    ::testing::Values(DireccionCase{"TypedWithALeadingZero", "", "127.0.0.010", true},
                      DireccionCase{"TypedOverAnotherAddress", "127.0.0.8", "127.000.000.010", true},
                      DireccionCase{"StoredWithLeadingZeros", "127.000.000.010", "", true},
                      DireccionCase{"TypedEight", "127.0.0.10", "127.0.0.8", false}),
    [](const auto& i) { return std::string(i.param.nombre); });

struct PuertoCase {
    const char* nombre;
    const char* tecleada; // typed into the port dialog
    bool alDiez;
};

void PrintTo(const PuertoCase& c, std::ostream* os)
{
    *os << c.nombre;
}

class PuertoConDecimales : public DosEquiposEnLoopback, public ::testing::WithParamInterface<PuertoCase> {};

TEST_P(PuertoConDecimales, ThePortDialogMovesTheLinkToTheRtuTheDecimalPartsName)
{
    const PuertoCase& c = GetParam();
    // First connected to the other RTU.
    ventanas->then([&](QDialog& d) {
        ElegirTcp(d, c.alDiez ? QStringLiteral("127.0.0.8") : QStringLiteral("127.0.0.10"), QString::number(puerto));
        control<QLineEdit>(d, "txtModbus")->setText(QStringLiteral("1"));
        pulsar(d, "AceptarLecturaCFG");
    });
    ventana = std::make_unique<frmPpal>();
    ventana->Form_Load();
    ventana->show();
    ASSERT_EQ(serieLeida(), c.alDiez ? 808 : 1010);
    diez.clearRequestLog();
    ocho.clearRequestLog();
    ventanas->then([&](QDialog& d) {
        ASSERT_EQ(d.objectName(), QStringLiteral("frmPuerto"));
        control<QRadioButton>(d, "optMedio_1")->click();
        teclearDireccion(d, QString::fromLatin1(c.tecleada));
        control<QLineEdit>(d, "txtPuertoIP")->setText(QString::number(puerto));
        pulsar(d, "CmdOK");
    });
    ventana->mnuAcciones_Click(12);
    // The general configuration window reads its block from the RTU the link now goes to.
    QString serieMostrada;
    ventanas->then([&](QDialog& d) {
        ASSERT_EQ(d.objectName(), QStringLiteral("frmCfgGeneral"));
        serieMostrada = control<QLineEdit>(d, "NSerie")->text();
        pulsar(d, "cmdCancel");
    });
    ventana->mnuAcciones_Click(0);
    EXPECT_TRUE(mensajes->shown().empty()) << qPrintable(mensajes->texts().join('|'));
    EXPECT_EQ(serieMostrada.toStdString(), c.alDiez ? "1010" : "808");
    revisarDestino(c.alDiez);
}

INSTANTIATE_TEST_SUITE_P(Casos, PuertoConDecimales,
                         ::testing::Values(PuertoCase{"LeadingZero", "127.0.0.010", true},
                                           PuertoCase{"LeadingZerosEverywhere", "127.000.000.010", true},
                                           PuertoCase{"Eight", "127.0.0.8", false}),
                         [](const auto& i) { return std::string(i.param.nombre); });

} // namespace

#endif
