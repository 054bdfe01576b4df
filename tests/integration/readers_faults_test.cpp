// The block readers when the RTU stays silent: error 1001 with its log lines, nothing made up,
// nothing left half read, and the busy flag cleared for the next read.

#include "readers_fixture.h"

#include "Conversions.h"

using namespace lectores;
using rtusim::RtuRecord;
using Fault = RtuSimulator::Fault;

namespace {

// The exact error line each silent read should add to the error log.
const QString kSinDatos = QStringLiteral("1001,\"Comunicador\",\"Sin datos en el puerto de comunicación\"");

// Counts how often parte occurs in texto.
int contar(const QString& texto, const QString& parte) { return int(texto.count(parte)); }

// Keeps only the requests whose function code is the two characters after ":" and the
// two-character address.
QStringList conFuncion(const QStringList& log, const QString& funcion)
{
    QStringList out;
    for (const QString& r : log)
        if (r.mid(3, 2) == funcion)
            out << r;
    return out;
}

} // namespace

class ReadersFaults : public ReadersFixture {
protected:
    // The faster pump is installed only if the base setup did not fail fatally.
    void SetUp() override
    {
        ReadersFixture::SetUp();
        if (HasFatalFailure())
            return;
        usarPumpRapido();
    }
};

TEST_P(ReadersFaults, SilentBlockGives1001AndItsLogLine)
{
    struct Caso {
        const char* nombre;
        std::function<RecordsetPtr(Comunicador&)> leer;
        int respondidas;       // requests answered before the silent one
        int intentos;          // attempts of the silent request
        const char* linea;     // the no-data line
        const char* procedimiento;
    };
    // Each case answers some pages and then stays silent for 4 attempts of the next one. For
    // entrada3, the pages of inputs 1 and 2 are answered and input 3 gets no reply.
    const Caso casos[] = {
        {"general", [](Comunicador& c) { return c.CargarConfiguracionGeneral(kId); }, 0, 4,
         "Pagina 1000 a 1008 Error de comunicación", "Cargando Configuracion"},
        {"entrada3", [](Comunicador& c) { return c.CargarConfiguracionEAnalogicas(kId, 4); }, 2, 4,
         "Pagina 1008 a  1096 Error de comunicación", "Cargando Configuracion"},
        {"salida2", [](Comunicador& c) { return c.CargarConfiguracionSDigitales(kId, 2); }, 1, 4,
         "Pagina 1136 a  1032 Error de comunicación", "CargarConfiguracionDDigitales"},
        {"salida4a20", [](Comunicador& c) { return c.CargarConfiguracion4a20(kId, 1); }, 0, 4,
         "Pagina 1168 a  1016 Error de comunicación", "CargarConfiguracion4a20"},
        {"logica2", [](Comunicador& c) { return c.CargarLogAvanzadaSDigitales(kId, 2); }, 1, 4,
         "Pagina  1266 Error de comunicación", "CargarLogAvanzadaSDigitales"},
        {"instantaneos", [](Comunicador& c) { return c.CargarDatosIns(kId); }, 0, 4,
         "Pagina de alarmas Error de comunicación", "Cargando datos instantaneos"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        rtu_->clearRequestLog();
        rtu_->clearFaults();
        rtu_->queueFault(Fault::None, c.respondidas);
        rtu_->queueFault(Fault::Silence, c.intentos);
        // Snapshots are taken so that only the text this read adds to the logs is checked.
        const QString antes = bitacora();
        const QString erroresAntes = errores();
        RecordsetPtr rs;
        // errorDe reports the error number raised inside the lambda, which must be NoData, and rs
        // must stay null.
        EXPECT_EQ(errorDe([&] { rs = c.leer(*com_); }), ErrorNumber::NoData);
        EXPECT_FALSE(rs);
        // The read stopped at the silent page.
        EXPECT_EQ(rtu_->requestLog().size(), c.respondidas + c.intentos);
        const QString nuevas = bitacora().mid(antes.size());
        EXPECT_EQ(contar(nuevas, QString::fromUtf8(c.linea) + QStringLiteral("\r\n")), 1)
            << nuevas.toStdString();
        const QString nuevosErrores = errores().mid(erroresAntes.size());
        EXPECT_TRUE(nuevosErrores.contains(kSinDatos)) << nuevosErrores.toStdString();
        EXPECT_TRUE(nuevosErrores.contains(QStringLiteral("\"Comunicador\",\"%1\"")
                                               .arg(QString::fromUtf8(c.procedimiento))))
            << nuevosErrores.toStdString();
    }
    // Nothing is left busy: the next read goes through.
    rtu_->clearFaults();
    EXPECT_TRUE(com_->CargarConfiguracionGeneral(kId));
}

TEST_P(ReadersFaults, AlarmsWithoutTheDiscreteInputReplyHaveNoData)
{
    // Everything is set to on, so any value made up from a lost reply would show.
    rtu_->setDiscreteInputWord(0x0FFF);
    rtu_->setCoil(0, true);
    rtu_->setCoil(1, true);
    // The four silent replies are all spent on the discrete-input request.
    rtu_->queueFault(Fault::Silence, 4);
    EXPECT_EQ(errorDe([&] { com_->CargarAlarmas(kId); }), ErrorNumber::NoData);
    // The relay reply is not asked for and never read as alarm states.
    EXPECT_EQ(conFuncion(rtu_->requestLog(), QStringLiteral("01")).size(), 0);
    EXPECT_EQ(conFuncion(rtu_->requestLog(), QStringLiteral("02")).size(), 4);
    EXPECT_EQ(contar(bitacora(), QStringLiteral("Pagina de alarmas Error de comunicación\r\n")), 1);
    EXPECT_TRUE(errores().contains(QStringLiteral("\"Cargando alarmas\"")));
}

TEST_P(ReadersFaults, AlarmsWithoutTheCoilReplyHaveNoData)
{
    // The RTU answers the discrete inputs and stays silent to the coil request: relay states
    // that were not read are never shown, on or off.
    for (const bool reles : {true, false}) {
        SCOPED_TRACE(reles);
        rtu_->clearRequestLog();
        rtu_->setDiscreteInputWord(0x0A05);
        rtu_->setCoil(0, reles);
        rtu_->setCoil(1, reles);
        // Only coil requests (function 1) go unanswered, and the discrete inputs are still
        // answered.
        rtu_->silenceFunction(1);
        const QString antes = bitacora();
        const QString erroresAntes = errores();
        RecordsetPtr rs;
        EXPECT_EQ(errorDe([&] { rs = com_->CargarAlarmas(kId); }), ErrorNumber::NoData);
        EXPECT_FALSE(rs);
        EXPECT_EQ(conFuncion(rtu_->requestLog(), QStringLiteral("02")).size(), 1);
        EXPECT_EQ(conFuncion(rtu_->requestLog(), QStringLiteral("01")).size(), 4);
        const QString nuevas = bitacora().mid(antes.size());
        EXPECT_EQ(contar(nuevas, QStringLiteral("Pagina de alarmas Error de comunicación\r\n")), 1)
            << nuevas.toStdString();
        const QString nuevosErrores = errores().mid(erroresAntes.size());
        EXPECT_TRUE(nuevosErrores.contains(kSinDatos)) << nuevosErrores.toStdString();
        EXPECT_TRUE(nuevosErrores.contains(QStringLiteral("\"Comunicador\",\"Cargando alarmas\"")))
            << nuevosErrores.toStdString();
        // Answered again, the relays read as they are.
        rtu_->clearFaults();
        rs = com_->CargarAlarmas(kId);
        ASSERT_TRUE(rs);
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(rs->value(i).toBool(), bool(0x0A05 & (1 << i))) << i;
        EXPECT_EQ(rs->value("Rele1").toBool(), reles);
        EXPECT_EQ(rs->value("Rele2").toBool(), reles);
    }
}

TEST_P(ReadersFaults, HistoricalPageWithoutReplyEndsTheReadWith1001)
{
    // 20 records fill pages 0 to 2.
    QList<RtuRecord> registros;
    for (int n = 0; n < 20; ++n)
        registros.append(RtuRecord{});
    rtu_->setRecords(registros);
    rtu_->queueFault(Fault::None, 2);      // the count and page 0
    // A historical page is tried 6 times, against 4 for the count and the blocks.
    rtu_->queueFault(Fault::Silence, 6);   // page 1: every attempt
    RecordsetPtr rs;
    EXPECT_EQ(errorDe([&] { rs = com_->CargarDatosHistoricos(0, kId); }), ErrorNumber::NoData);
    EXPECT_FALSE(rs);
    const QStringList log = rtu_->requestLog();
    ASSERT_EQ(log.size(), 1 + 1 + 6);
    EXPECT_TRUE(log.at(0).startsWith(QStringLiteral(":0183")));
    // Page 0 is sent once and every later attempt asks for page 1, so the read stops at the first
    // failed page and does not skip ahead.
    EXPECT_TRUE(log.at(1).startsWith(QStringLiteral(":018500000008")));
    for (int i = 2; i < log.size(); ++i)
        EXPECT_TRUE(log.at(i).startsWith(QStringLiteral(":018500080008"))) << i;
    EXPECT_EQ(contar(bitacora(), QStringLiteral("Pagina de alarmas Error de comunicación\r\n")), 1);
    EXPECT_TRUE(errores().contains(QStringLiteral("\"Cargando datos historicos\"")));
    // The failed read erased nothing.
    EXPECT_EQ(rtu_->eraseCount(), 0);
}

TEST_P(ReadersFaults, HistoricalReadOfASilentRtuMakesUpNoCount)
{
    // The 4 silent replies cover every attempt of the count request.
    rtu_->queueFault(Fault::Silence, 4);
    RecordsetPtr rs;
    EXPECT_EQ(errorDe([&] { rs = com_->CargarDatosHistoricos(0, kId); }), ErrorNumber::NoData);
    EXPECT_FALSE(rs);
    // Only the four attempts of the count: no page asked for on a made-up count of 0.
    EXPECT_EQ(rtu_->requestLog().size(), 4);
    EXPECT_TRUE(errores().contains(QStringLiteral("\"Cargando datos historicos\"")));
    // The busy flag is clear again.
    EXPECT_TRUE(com_->CargarDatosIns(kId));
}

TEST_P(ReadersFaults, CommandsOfASilentRtuMakeNothingUp)
{
    rtu_->setRecords({RtuRecord{}, RtuRecord{}});
    struct Caso {
        const char* nombre;
        std::function<void(Comunicador&)> comprobar;
        int intentos;
    };
    // Each case gives the result of a silent RTU: an empty date, NoData for the count, "0.0.0" for
    // the firmware version, false for setting the clock and for erasing. A restart is one attempt
    // and returns true.
    const Caso casos[] = {
        {"reloj", [](Comunicador& c) { EXPECT_EQ(c.LeerFechaYHora(kId), QString()); }, 4},
        {"cuenta",
         [](Comunicador& c) { EXPECT_EQ(errorDe([&] { c.RegistrosEnMem(kId); }), ErrorNumber::NoData); },
         4},
        {"firmware", [](Comunicador& c) { EXPECT_EQ(c.LeerVersionFirmware(kId), QStringLiteral("0.0.0")); },
         4},
        {"grabarReloj", [](Comunicador& c) { EXPECT_FALSE(c.GrabarFechaYHora(kId)); }, 4},
        {"borrar", [](Comunicador& c) { EXPECT_FALSE(c.BorrarMemoria(kId)); }, 4},
        {"reiniciar", [](Comunicador& c) { EXPECT_TRUE(c.ResetHv7203(kId)); }, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        rtu_->clearRequestLog();
        rtu_->queueFault(Fault::Silence, c.intentos);
        c.comprobar(*com_);
        EXPECT_EQ(rtu_->requestLog().size(), c.intentos);
        // No queued silence is left over, so each command made exactly as many attempts as
        // expected.
        EXPECT_EQ(rtu_->pendingFaults(), 0);
    }
    // A lost erase request erased nothing.
    EXPECT_EQ(rtu_->recordCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Medios, ReadersFaults, ::testing::Values(Medio::Tcp, Medio::Pty),
                         nombreMedio);

// --- Without an RTU: dispatch and decoding failures -----------------------------------------

class ReadersSinRtu : public ReadersFixture {};

TEST_P(ReadersSinRtu, ProcesarDispatchesByPacketType)
{
    // An empty input of type 0 and an input of type -1 give a closed record set. Type 9 gives one
    // with no fields.
    EXPECT_FALSE(com_->Procesar(QString(), QString(), 0)->isOpen());
    EXPECT_EQ(com_->Procesar(QStringLiteral(":0103"), QString(), 9)->fieldCount(), 0);
    EXPECT_FALSE(com_->Procesar(QStringLiteral(":0103"), QString(), -1)->isOpen());
    struct Caso {
        int16_t tipo;
        const char* campo;
        int filas;
    };
    // Each line carries 200 hex digits of data, and four lines cover the largest block, the four
    // analog inputs.
    const QString trama = QStringLiteral(":0103") + QString(200, QLatin1Char('4')) + QStringLiteral("\r\n");
    const QString cuatro = trama + trama + trama + trama;
    // For each type, a field of its block is present and the row count matches the block: 4
    // inputs, 2 outputs, and 40 logic codes for type 8.
    for (const Caso& c : {Caso{1, "nroSerie", 1}, Caso{2, "ui9", 4}, Caso{3, "aiSwitchStat4", 2},
                          Caso{4, "cta20mA", 1}, Caso{5, "Rele2", 1}, Caso{6, "EA4E", 1},
                          Caso{8, "Valor", 40}}) {
        RecordsetPtr rs = com_->Procesar(cuatro, QString(), c.tipo);
        ASSERT_TRUE(rs) << c.tipo;
        EXPECT_TRUE(rs->hasField(QString::fromLatin1(c.campo))) << c.tipo;
        EXPECT_EQ(rs->recordCount(), c.filas) << c.tipo;
    }
    // Type 7 decodes one historical page of 8 rows, and the first row's nroReg is 16.
    RecordsetPtr h = com_->Procesar(trama + QStringLiteral("@@@@2@@@@30"), QString(), 7);
    ASSERT_EQ(h->recordCount(), 8);
    EXPECT_EQ(h->value("nroReg").toInt(), 16);
}

TEST_P(ReadersSinRtu, ADecodingFailureIsRecordedTwiceAndRaisedOnce)
{
    // No page asked for: nothing is sent and the decoder finds no line for its first row.
    rtu_->clearRequestLog();
    // Asking for 0 inputs sends nothing, and decoding fails with SubscriptOutOfRange on the first
    // row.
    EXPECT_EQ(errorDe([&] { com_->CargarConfiguracionEAnalogicas(kId, 0); }),
              ErrorNumber::SubscriptOutOfRange);
    const QString e = errores();
    const int procesar = e.indexOf(QStringLiteral("\"Comunicador\",\"Procesar\""));
    const int lector = e.indexOf(QStringLiteral("\"Comunicador\",\"Cargando Configuracion\""));
    EXPECT_GE(procesar, 0) << e.toStdString();
    // Procesar records the failure first and the reader records it after, while the caller sees a
    // single error.
    EXPECT_GT(lector, procesar) << e.toStdString();
    EXPECT_EQ(rtu_->requestLog().size(), 0);
    // Procesar on its own records its failure too.
    EXPECT_EQ(errorDe([&] { com_->Procesar(QStringLiteral(":01"), QString(), 7); }),
              ErrorNumber::SubscriptOutOfRange);
    // One entry from the reader call and one from the direct call.
    EXPECT_EQ(contar(errores(), QStringLiteral("\"Procesar\"")), 2);
}

// This suite runs over TCP only.
INSTANTIATE_TEST_SUITE_P(Medios, ReadersSinRtu, ::testing::Values(Medio::Tcp), nombreMedio);
