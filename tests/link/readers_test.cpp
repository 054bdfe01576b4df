// The block readers on a scripted serial line in virtual time: the waits and attempts of
// each reader, the retry of all-zero historical pages, and the serial port that a reader
// finds closed.

#include "Comunicador.h"
#include "EventPump.h"
#include "ReplyFrames.h"
#include "Dates.h"
#include "TestPaths.h"
#include "core_fakes.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tramas;
using corefakes::FakeSerial;
using corefakes::FakeSocket;

namespace {

// The data bytes of a standard read request: function, address, quantity.
struct Pedido {
    int funcion = -1;
    int direccion = 0;
    int cantidad = 0;
};

Pedido leerPedido(const QString& p)
{
    Pedido r;
    bool ok = false;
    r.funcion = p.mid(3, 2).toInt(&ok, 16);
    r.direccion = p.mid(5, 4).toInt(&ok, 16);
    r.cantidad = p.mid(9, 4).toInt(&ok, 16);
    return r;
}

class LectoresVirtual : public ::testing::Test {
protected:
    void SetUp() override
    {
        tmp_ = testsupport::makeTempDir();
        com_.setLogFolder(tmp_->path());
        com_.setTiming(&reloj_, &pump_);
        com_.setMedia(&serie_, &socket_);
        com_.ConfigurarPort(QStringLiteral("9600,n,8,1"), QStringLiteral("1"));
        serie_.onOutput = [this](const QString& pedido) {
            envios_ << reloj_.nowMs();
            const QString r = responder_ ? responder_(pedido) : QString();
            if (!r.isEmpty())
                pump_.scheduleIn(20, [this, r] { serie_.feed(r); });
        };
    }
    void TearDown() override { com_.setMedia(nullptr, nullptr); }

    // Answers every standard read with data bytes 0x11 and the count with `registros`;
    // history pages with records of bytes 0x22.
    QString respuestaNormal(const QString& pedido, int registros = 16)
    {
        const Pedido p = leerPedido(pedido);
        switch (p.funcion) {
        case 1:
        case 2: return lectura(p.funcion, Bytes(size_t((p.cantidad + 7) / 8), 0x01));
        case 3:
        case 4: return lectura(p.funcion, Bytes(size_t(2 * p.cantidad), 0x11));
        case 0x83: return frame({1, 0x83, uint8_t(registros >> 8), uint8_t(registros & 0xFF)});
        case 0x85: return paginaHistorica(Bytes(size_t(16 * p.cantidad), 0x22));
        default: return QString();
        }
    }

    qint64 ahora() const { return reloj_.nowMs(); }

    ManualClock reloj_;
    VirtualEventPump pump_{reloj_};
    FakeSerial serie_;
    FakeSocket socket_;
    std::unique_ptr<QTemporaryDir> tmp_;
    Comunicador com_;
    std::function<QString(const QString&)> responder_;
    QList<qint64> envios_;  // virtual time of each request written
};

int errorDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const RuntimeError& e) {
        return e.number();
    }
    return 0;
}

} // namespace

// Each reader's wait per attempt and number of attempts, seen on a silent line.
TEST_F(LectoresVirtual, WaitsAndAttemptsOfEachReader)
{
    struct Caso {
        const char* nombre;
        std::function<void(Comunicador&)> leer;
        int intentos;
        qint64 esperaMs;
        const char* pedido;  // the silent request, up to its LRC
    };
    const Caso casos[] = {
        {"alarmas", [](Comunicador& c) { c.CargarAlarmas(1); }, 4, 2000, ":01020000000C"},
        {"instantaneos", [](Comunicador& c) { c.CargarDatosIns(1); }, 4, 2000, ":010400000008"},
        {"general", [](Comunicador& c) { c.CargarConfiguracionGeneral(1); }, 4, 5000, ":010303E80008"},
        {"entradas", [](Comunicador& c) { c.CargarConfiguracionEAnalogicas(1, 4); }, 4, 3000,
         ":010303F00020"},
        {"salidas", [](Comunicador& c) { c.CargarConfiguracionSDigitales(1, 2); }, 4, 2000,
         ":010304700010"},
        {"salida4a20", [](Comunicador& c) { c.CargarConfiguracion4a20(1, 1); }, 4, 2000,
         ":010304900002"},
        {"logica", [](Comunicador& c) { c.CargarLogAvanzadaSDigitales(1, 2); }, 4, 2000,
         ":010304E8000A"},
        // The record count first: one second per attempt.
        {"historicos", [](Comunicador& c) { c.CargarDatosHistoricos(0, 1); }, 4, 1000, ":0183"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        serie_.written.clear();
        envios_.clear();
        const qint64 inicio = ahora();
        EXPECT_EQ(errorDe([&] { c.leer(com_); }), ErrorNumber::NoData);
        const qint64 duracion = ahora() - inicio;
        ASSERT_EQ(serie_.written.size(), c.intentos);
        for (const QString& w : serie_.written)
            EXPECT_TRUE(w.startsWith(QString::fromLatin1(c.pedido))) << w.toStdString();
        // Every attempt waits its time; the pauses between attempts are short.
        EXPECT_GE(duracion, c.intentos * c.esperaMs);
        EXPECT_LE(duracion, c.intentos * (c.esperaMs + 1000));
        // Exactly: each attempt its wait, then the pause of 100 ms.
        ASSERT_EQ(envios_.size(), c.intentos);
        for (int i = 1; i < envios_.size(); ++i)
            EXPECT_EQ(envios_[i] - envios_[i - 1], c.esperaMs + 100) << i;
        EXPECT_EQ(ahora() - envios_.last(), c.esperaMs + 100);
    }
}

// Every reader's first log line: the date and time of the start, then its text.
TEST_F(LectoresVirtual, StartLineCarriesTheDateAndTime)
{
    responder_ = [this](const QString& p) { return respuestaNormal(p); };
    struct Caso {
        const char* texto;
        std::function<void(Comunicador&)> leer;
    };
    const Caso casos[] = {
        {" Leyendo alarmas", [](Comunicador& c) { c.CargarAlarmas(1); }},
        {" Leyendo datos instantaneos", [](Comunicador& c) { c.CargarDatosIns(1); }},
        {" Leyendo datos historicos", [](Comunicador& c) { c.CargarDatosHistoricos(0, 1); }},
        {" Leyendo configuración General", [](Comunicador& c) { c.CargarConfiguracionGeneral(1); }},
        {" Leyendo configuración EAnalogicas", [](Comunicador& c) { c.CargarConfiguracionEAnalogicas(1, 4); }},
        {" Leyendo configuración SDigitales", [](Comunicador& c) { c.CargarConfiguracionSDigitales(1, 2); }},
        {" Leyendo configuración S4a20", [](Comunicador& c) { c.CargarConfiguracion4a20(1, 1); }},
        {" Leyendo logica avanzada Digitales", [](Comunicador& c) { c.CargarLogAvanzadaSDigitales(1, 2); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const QString antes = QString::fromUtf8(testsupport::readFile(com_.ArchivoBitacora()));
        const QString desde = rt::formatDateTime(rt::now());
        c.leer(com_);
        const QString hasta = rt::formatDateTime(rt::now());
        const QString linea = QString::fromUtf8(testsupport::readFile(com_.ArchivoBitacora()))
                                  .mid(antes.size())
                                  .section(QStringLiteral("\r\n"), 0, 0);
        const QString texto = QString::fromUtf8(c.texto);
        EXPECT_TRUE(linea == desde + texto || linea == hasta + texto) << linea.toStdString();
    }
}

// A historical decode lets events run while it works (at its start, then every 50 ms of
// work), so the program stays alive.
TEST_F(LectoresVirtual, HistoricalDecodeLetsEventsRun)
{
    const QString pagina = paginaHistorica(Bytes(16 * 8, 0x22));
    int vueltas = 0;
    pump_.setOnPump([&] { ++vueltas; });
    RecordsetPtr rs = com_.GuardarDatosHisto(pagina + pagina + QStringLiteral("@@@@0@@@@16"));
    pump_.setOnPump({});
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->recordCount(), 16);
    EXPECT_GE(vueltas, 1);
}

TEST_F(LectoresVirtual, HistoricalPageWithoutReplyIsAskedSixTimes)
{
    responder_ = [this](const QString& p) {
        return leerPedido(p).funcion == 0x85 ? QString() : respuestaNormal(p, 16);
    };
    const qint64 inicio = ahora();
    EXPECT_EQ(errorDe([&] { com_.CargarDatosHistoricos(0, 1); }), ErrorNumber::NoData);
    EXPECT_EQ(serie_.written.size(), 1 + 6);
    EXPECT_GE(ahora() - inicio, 6 * 5000);
}

TEST_F(LectoresVirtual, AllZeroHistoricalPagesAreAskedAgainThreeTimes)
{
    int paginas = 0;
    responder_ = [&](const QString& p) {
        const Pedido q = leerPedido(p);
        if (q.funcion == 0x85) {
            ++paginas;
            return paginaHistorica(Bytes(size_t(16 * q.cantidad), 0x00), 1, 0x00);
        }
        return respuestaNormal(p, 5);  // one page holds the five records, one more is asked
    };
    RecordsetPtr rs = com_.CargarDatosHistoricos(0, 1);
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->recordCount(), 16);
    // Pages 0 and 1: each sent once and three times again for its all-zero data.
    EXPECT_EQ(paginas, 2 * 4);
    // A configuration block of zeros is taken at once.
    serie_.written.clear();
    responder_ = [](const QString& p) {
        return lectura(3, Bytes(size_t(2 * leerPedido(p).cantidad), 0x00));
    };
    ASSERT_TRUE(com_.CargarConfiguracionGeneral(1));
    EXPECT_EQ(serie_.written.size(), 1);
}

TEST_F(LectoresVirtual, ReaderOpensAClosedSerialPort)
{
    responder_ = [this](const QString& p) { return respuestaNormal(p); };
    com_.CerrarPuerto();
    ASSERT_FALSE(serie_.open);
    const int aperturas = serie_.opens;
    RecordsetPtr rs = com_.CargarConfiguracion4a20(1, 1);
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->value("logInt").toInt(), 0x11);
    EXPECT_GT(serie_.opens, aperturas);
    EXPECT_TRUE(serie_.open);
}

TEST_F(LectoresVirtual, PortThatCannotOpenTakesTheFailurePathAndLeavesNothingBusy)
{
    responder_ = [this](const QString& p) { return respuestaNormal(p); };
    com_.CerrarPuerto();
    serie_.openError = ErrorNumber::PortInUse;
    EXPECT_EQ(errorDe([&] { com_.CargarConfiguracionGeneral(1); }), ErrorNumber::PortInUse);
    EXPECT_TRUE(serie_.written.isEmpty());
    const QString errores = QString::fromUtf8(testsupport::readFile(com_.ArchivoErrores()));
    EXPECT_TRUE(errores.startsWith(QStringLiteral("8005,"))) << errores.toStdString();
    EXPECT_TRUE(errores.contains(QStringLiteral("\"Comunicador\",\"Cargando Configuracion\"")));
    serie_.openError = 0;
    EXPECT_TRUE(com_.CargarConfiguracionGeneral(1));
}

TEST_F(LectoresVirtual, ReaderWithoutPagesSendsNothing)
{
    for (const auto& leer : std::initializer_list<std::function<void()>>{
             [&] { com_.CargarConfiguracionEAnalogicas(1, 0); },
             [&] { com_.CargarConfiguracionSDigitales(1, 0); },
             [&] { com_.CargarConfiguracion4a20(1, 0); },
             [&] { com_.CargarLogAvanzadaSDigitales(1); }}) {
        EXPECT_EQ(errorDe(leer), ErrorNumber::SubscriptOutOfRange);
    }
    EXPECT_TRUE(serie_.written.isEmpty());
}

// Which pages the historical reader asks for, and how it numbers their records.
TEST_F(LectoresVirtual, HistoricalPagesFromTheFirstAskedForToOneBeyondTheCount)
{
    struct Caso {
        int16_t desde;
        int total;
        int primeraPagina;
        int ultimaPagina;
    };
    const Caso casos[] = {
        {0, 0, 0, 0},            // an empty memory still gets page 0 asked for
        {0, 8, 0, 1},
        {20, 30, 2, 4},          // addresses 16, 24 and 32
        {7, 9, 0, 2},
        {-5, 3, 0, 1},           // a negative start reads from the first record
        {32767, 32800, 4095, 4100},
        // The last page whose first record fits the 16-bit address field is 8191.
        {32767, 65535, 4095, 8191},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.desde);
        SCOPED_TRACE(c.total);
        serie_.written.clear();
        responder_ = [&](const QString& p) { return respuestaNormal(p, c.total); };
        RecordsetPtr rs = com_.CargarDatosHistoricos(c.desde, 1);
        ASSERT_TRUE(rs);
        const int paginas = c.ultimaPagina - c.primeraPagina + 1;
        ASSERT_EQ(serie_.written.size(), 1 + paginas);
        for (int i = 0; i < paginas; ++i) {
            const Pedido p = leerPedido(serie_.written.at(1 + i));
            EXPECT_EQ(p.funcion, 0x85);
            EXPECT_EQ(p.direccion, 8 * (c.primeraPagina + i));
            EXPECT_EQ(p.cantidad, 8);
        }
        ASSERT_EQ(rs->recordCount(), 8 * paginas);
        EXPECT_EQ(rs->value("nroReg").toInt(), 8 * c.primeraPagina);
        EXPECT_EQ(rs->value("TotalReg").toInt(), c.total);
        rs->moveLast();
        EXPECT_EQ(rs->value("nroReg").toInt(), 8 * c.ultimaPagina + 7);
    }
}

TEST_F(LectoresVirtual, HistoricalStartBeyondTheCountHasNoData)
{
    responder_ = [this](const QString& p) { return respuestaNormal(p, 10); };
    EXPECT_EQ(errorDe([&] { com_.CargarDatosHistoricos(800, 1); }), ErrorNumber::NoData);
    EXPECT_EQ(serie_.written.size(), 1);  // the count only
}
