// The block readers against the simulated RTU: every block comes back as a record set whose
// fields equal what the RTU holds, over TCP and over a serial line.

#include "readers_fixture.h"

#include "CodePage.h"
#include "Conversions.h"

#include <QTimer>

using namespace lectores;
using rtusim::RtuAnalogInput;
using rtusim::RtuDigitalOutput;
using rtusim::RtuGeneralConfig;
using rtusim::RtuOutput4a20;
using rtusim::RtuRecord;

namespace {

// Encodes to the code page the simulated RTU stores text in, so names with accents, Ñ, € or ²
// survive the round trip through the readers.
QByteArray cp(const QString& s) { return cp1252::encode(s); }
// Pads with spaces and truncates to exactly w characters, the fixed width the readers give text
// fields. For example, "Nivel Ñandú" has 11 characters and becomes "Nivel Ñand" at width 10.
QString relleno(const QString& s, int w) { return s.leftJustified(w, QLatin1Char(' '), true); }
// Every numeric field is compared as a double, so signed and unsigned RTU values can be checked
// against either kind of member.
double num(const RecordsetPtr& rs, const QString& campo) { return rt::toDouble(rs->value(campo)); }

// Builds one analog input whose fields all differ by seed, so a field read from the wrong input or
// the wrong offset fails. With seeds 1 to 4, temp runs 251 to 254 and decimales runs 1, 2, 3, 0,
// all inside a byte.
RtuAnalogInput entrada(const QString& ident, const QString& units, int semilla)
{
    RtuAnalogInput a;
    a.ident = cp(ident);
    a.units = cp(units);
    a.hab = quint8(semilla & 1);
    a.prom = quint8(semilla * 3);
    a.low = quint16(semilla * 1000 + 7);
    a.histLow = quint8(semilla + 1);
    a.histHigh = quint8(semilla + 2);
    a.high = quint16(65535 - semilla);
    a.temp = quint8(250 + semilla);
    a.decimales = quint8(semilla % 4);
    // The nine calibration pairs sweep the whole signed 16-bit range. For j = 8 and seed 4, cta is
    // -32768 + 65528 + 4 = 32764 and ui is 32767 - 65528 - 4 = -32765, so both extremes are
    // decoded with their sign.
    for (int j = 0; j < 9; ++j) {
        a.cta[j] = qint16(-32768 + 8191 * j + semilla);
        a.ui[j] = qint16(32767 - 8191 * j - semilla);
    }
    return a;
}

// Derives a historical record from its number so any record can be rebuilt and checked. Year,
// month, day, hour and minute stay in their valid ranges through the modulo steps.
RtuRecord registro(int n)
{
    RtuRecord r;
    r.anio = quint8(20 + n % 10);
    r.mes = quint8(n % 12 + 1);
    r.dia = quint8(n % 28 + 1);
    r.hora = quint8(n % 24);
    r.minutos = quint8(n % 60);
    // The third value alternates between 32767 and -32768 to check that both signed limits come
    // back unchanged.
    r.ea = {qint16(n), qint16(-n), qint16(n % 2 ? 32767 : -32768), qint16(n * 7)};
    return r;
}

// Checks the date parts and the four values EA1 to EA4 of the current row against one simulator
// record.
void expectRegistro(const RecordsetPtr& rs, const RtuRecord& r)
{
    EXPECT_EQ(num(rs, "anio"), r.anio);
    EXPECT_EQ(num(rs, "mes"), r.mes);
    EXPECT_EQ(num(rs, "dia"), r.dia);
    EXPECT_EQ(num(rs, "hora"), r.hora);
    EXPECT_EQ(num(rs, "minutos"), r.minutos);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(num(rs, QStringLiteral("EA%1").arg(k + 1)), r.ea[k]) << "EA" << k + 1;
}

} // namespace

// Runs once per medium, as set by the instantiation at the end of the file.
class ReadersBlocks : public ReadersFixture {};

TEST_P(ReadersBlocks, WholeConfigurationEqualsTheRtuImage)
{
    // Most fields are set to the top of their range, such as 65535 and 255, to show they are
    // decoded unsigned.
    RtuGeneralConfig g;
    g.nroSerie = 65535;
    g.comIdent = kId;
    g.comBaud = 19200;
    g.comDelRtsTx = 255;
    g.dispBack = 1;
    g.dispTipo = 2;
    g.dispVar1 = 3;
    g.dispVar2 = 4;
    g.entVoltaje = 4;
    g.memPresente = 1;
    g.memPeriodo = 60;
    g.Pluviometro = 1;
    g.ResetExterno = 1;
    g.Veleta = 0;
    rtu_->setGeneralConfig(g);
    // The last name has one character and the last unit fills all 8 places, so both padding and
    // exact fit are checked.
    const QString nombres[4] = {QStringLiteral("Presión"), QStringLiteral("Nivel Ñandú"),
                                QStringLiteral("Temp€"), QStringLiteral("x")};
    const QString unidades[4] = {QStringLiteral("kg/cm²"), QStringLiteral("m"),
                                 QStringLiteral("°C"), QStringLiteral("ºáéíóúüç")};
    for (int n = 1; n <= 4; ++n)
        rtu_->setAnalogInput(n, entrada(nombres[n - 1], unidades[n - 1], n));
    RtuDigitalOutput d1;
    d1.ident = cp(QStringLiteral("Bomba Nº1"));
    d1.textON = cp(QStringLiteral("Marcha"));
    d1.textOFF = cp(QStringLiteral("Parada"));
    d1.logInt = 1;
    d1.ret = 0;
    d1.aiSwitchStat = {1, 2, 4, 255};
    RtuDigitalOutput d2;
    d2.ident = cp(QStringLiteral("Válvula"));
    d2.textON = cp(QStringLiteral("Abierta"));
    d2.textOFF = cp(QStringLiteral("Cerrada"));
    d2.logInt = 2;
    d2.ret = 255;
    d2.aiSwitchStat = {0, 0, 0, 0};
    rtu_->setDigitalOutput(1, d1);
    rtu_->setDigitalOutput(2, d2);
    // logica1 holds codes 16 to 28 and ends in 0. logica2 steps down by 12 from 255 to 27 with no
    // wraparound, which puts a distinct value at each of the 20 places.
    QByteArray logica1, logica2;
    for (int k = 0; k < 20; ++k) {
        logica1.append(char(k < 19 ? 16 + k % 13 : 0));
        logica2.append(char(255 - 12 * k));
    }
    rtu_->setAdvancedLogic(1, logica1);
    rtu_->setAdvancedLogic(2, logica2);
    RtuOutput4a20 o;
    o.logInt = 1;
    o.aiSetup = 3;
    o.cta4mA = 51;
    o.cta20mA = 255;
    rtu_->setOutput4a20(o);

    // Each reader is called in turn, so the request log below lists their pages in this order.
    RecordsetPtr gral = com_->CargarConfiguracionGeneral(kId);
    ASSERT_TRUE(gral);
    ASSERT_EQ(gral->recordCount(), 1);
    EXPECT_EQ(num(gral, "nroSerie"), 65535);
    EXPECT_EQ(num(gral, "comIdent"), kId);
    EXPECT_EQ(num(gral, "comBaud"), 19200);
    EXPECT_EQ(num(gral, "comDelRtsTx"), 255);
    EXPECT_EQ(num(gral, "dispBack"), 1);
    EXPECT_EQ(num(gral, "dispTipo"), 2);
    EXPECT_EQ(num(gral, "dispVar1"), 3);
    EXPECT_EQ(num(gral, "dispVar2"), 4);
    EXPECT_EQ(num(gral, "entVoltaje"), 4);
    EXPECT_EQ(num(gral, "memPresente"), 1);
    EXPECT_EQ(num(gral, "memPeriodo"), 60);
    EXPECT_EQ(num(gral, "Pluviometro"), 1);
    EXPECT_EQ(num(gral, "ResetExterno"), 1);
    EXPECT_EQ(num(gral, "Veleta"), 0);

    RecordsetPtr ea = com_->CargarConfiguracionEAnalogicas(kId, 4);
    ASSERT_TRUE(ea);
    ASSERT_EQ(ea->recordCount(), 4);
    // The record set is walked in input order, one row per input, and each row is compared with
    // what the simulator reports holding.
    for (int n = 1; n <= 4; ++n, ea->moveNext()) {
        SCOPED_TRACE(n);
        const RtuAnalogInput a = rtu_->analogInput(n);
        EXPECT_EQ(ea->value("ident").toString(), relleno(nombres[n - 1], 10));
        EXPECT_EQ(ea->value("units").toString(), relleno(unidades[n - 1], 8));
        EXPECT_EQ(num(ea, "hab"), a.hab);
        EXPECT_EQ(num(ea, "prom"), a.prom);
        EXPECT_EQ(num(ea, "low"), a.low);
        EXPECT_EQ(num(ea, "histLow"), a.histLow);
        EXPECT_EQ(num(ea, "histHigh"), a.histHigh);
        EXPECT_EQ(num(ea, "high"), a.high);
        EXPECT_EQ(num(ea, "temp"), a.temp);
        EXPECT_EQ(num(ea, "decimales"), a.decimales);
        for (int j = 0; j < 9; ++j) {
            EXPECT_EQ(num(ea, QStringLiteral("cta%1").arg(j + 1)), a.cta[j]) << j;
            EXPECT_EQ(num(ea, QStringLiteral("ui%1").arg(j + 1)), a.ui[j]) << j;
        }
    }

    RecordsetPtr sd = com_->CargarConfiguracionSDigitales(kId, 2);
    ASSERT_TRUE(sd);
    ASSERT_EQ(sd->recordCount(), 2);
    // Rows come back in output order, so the cursor moves in step with d1 and then d2.
    for (const RtuDigitalOutput* d : {&d1, &d2}) {
        EXPECT_EQ(sd->value("ident").toString(), relleno(cp1252::decode(d->ident), 10));
        EXPECT_EQ(sd->value("textON").toString(), relleno(cp1252::decode(d->textON), 8));
        EXPECT_EQ(sd->value("textOFF").toString(), relleno(cp1252::decode(d->textOFF), 8));
        EXPECT_EQ(num(sd, "logInt"), d->logInt);
        EXPECT_EQ(num(sd, "ret"), d->ret);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(num(sd, QStringLiteral("aiSwitchStat%1").arg(k + 1)), d->aiSwitchStat[k]);
        sd->moveNext();
    }

    RecordsetPtr logica = com_->CargarLogAvanzadaSDigitales(kId, 2);
    ASSERT_TRUE(logica);
    // 2 outputs × 20 logic codes gives 40 rows. Numero is the output, 1 or 2, and Orden is the
    // place, 0 to 19.
    ASSERT_EQ(logica->recordCount(), 40);
    for (int i = 0; i < 40; ++i, logica->moveNext()) {
        const QByteArray& codigos = i < 20 ? logica1 : logica2;
        EXPECT_EQ(num(logica, "Numero"), i / 20 + 1);
        EXPECT_EQ(num(logica, "Orden"), i % 20);
        EXPECT_EQ(num(logica, "Valor"), quint8(codigos.at(i % 20))) << i;
    }

    RecordsetPtr s420 = com_->CargarConfiguracion4a20(kId, 1);
    ASSERT_TRUE(s420);
    ASSERT_EQ(s420->recordCount(), 1);
    EXPECT_EQ(num(s420, "logInt"), 1);
    EXPECT_EQ(num(s420, "aiSetup"), 3);
    EXPECT_EQ(num(s420, "cta4mA"), 51);
    EXPECT_EQ(num(s420, "cta20mA"), 255);

    // One request per page, each at its block's address.
    const QStringList log = rtu_->requestLog();
    // One page for the general block, one per analog input, two for the digital outputs, two for
    // the logic, and one for the 4–20 output.
    ASSERT_EQ(log.size(), 1 + 4 + 2 + 2 + 1);
    EXPECT_TRUE(log.at(0).startsWith(":010303E80008"));   // 1000, 8 registers
    EXPECT_TRUE(log.at(4).startsWith(":010304500020"));   // 1104 = 1008 + 3 × 32
    EXPECT_TRUE(log.at(6).startsWith(":010304800010"));   // 1152 = 1136 + 16
    EXPECT_TRUE(log.at(8).startsWith(":010304F2000A"));   // 1266 = 1256 + 10
    EXPECT_TRUE(log.at(9).startsWith(":010304900002"));   // 1168, 2 registers

    // Each read wrote its start line to the log.
    const QString b = bitacora();
    // The log lines are matched with their leading space.
    for (const char* inicio : {" Leyendo configuración General", " Leyendo configuración EAnalogicas",
                               " Leyendo configuración SDigitales",
                               " Leyendo logica avanzada Digitales", " Leyendo configuración S4a20"})
        EXPECT_TRUE(b.contains(QString::fromUtf8(inicio))) << inicio;
}

TEST_P(ReadersBlocks, AlarmsAndRelays)
{
    struct Caso {
        quint16 palabra;
        bool rele1, rele2;
    };
    // The cases are all 12 alarm bits, only bit 0, only bit 11, and 0x0492, which sets bits 1, 4,
    // 7 and 10. The relays take every combination.
    for (const Caso& c : {Caso{0x0FFF, true, true}, Caso{0x0001, false, false},
                          Caso{0x0800, false, true}, Caso{0x0492, true, false}}) {
        rtu_->setDiscreteInputWord(c.palabra);
        rtu_->setCoil(0, c.rele1);
        rtu_->setCoil(1, c.rele2);
        RecordsetPtr rs = com_->CargarAlarmas(kId);
        ASSERT_TRUE(rs);
        ASSERT_EQ(rs->recordCount(), 1);
        // The first 12 fields are read by position, with alarm i matching bit i of the
        // discrete-input word.
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(rs->value(i).toBool(), bool(c.palabra & (1 << i))) << c.palabra << " bit " << i;
        EXPECT_EQ(rs->value("Rele1").toBool(), c.rele1);
        EXPECT_EQ(rs->value("Rele2").toBool(), c.rele2);
    }
    EXPECT_TRUE(bitacora().contains(QStringLiteral(" Leyendo alarmas")));
}

TEST_P(ReadersBlocks, InstantaneousValuesAreUnsigned)
{
    // 32768, 65535 and 0xFFFE lie above the signed maximum, so a signed decode would turn them
    // negative and fail.
    const quint16 regs[8] = {0, 1, 32767, 65535, 32768, 4095, 12345, 0xFFFE};
    for (int k = 0; k < 8; ++k)
        rtu_->setInputRegister(k, regs[k]);
    RecordsetPtr rs = com_->CargarDatosIns(kId);
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->recordCount(), 1);
    // The first four fields come from registers 0 to 3 and the fields ending in E from registers 4
    // to 7.
    static const char* const campos[8] = {"EA1", "EA2", "EA3", "EA4", "EA1E", "EA2E", "EA3E", "EA4E"};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(num(rs, campos[k]), regs[k]) << campos[k];
}

TEST_P(ReadersBlocks, HistoricalReadOverSeveralPages)
{
    QList<RtuRecord> registros;
    for (int n = 0; n < 20; ++n)
        registros.append(registro(n));
    rtu_->setRecords(registros);

    struct Caso {
        int16_t desde;
        int primeraPagina;
    };
    // The first page is the starting record divided by 8, so 0, 9 and 16 start at pages 0, 1 and
    // 2. That gives 4, 3 and 2 pages, or 32, 24 and 16 rows.
    for (const Caso& c : {Caso{0, 0}, Caso{9, 1}, Caso{16, 2}}) {
        SCOPED_TRACE(c.desde);
        rtu_->clearRequestLog();
        RecordsetPtr rs = com_->CargarDatosHistoricos(c.desde, kId);
        ASSERT_TRUE(rs);
        // Pages from the first asked for to Int(20 / 8 + 0.9) = 3 inclusive.
        const int paginas = 3 - c.primeraPagina + 1;
        ASSERT_EQ(rs->recordCount(), 8 * paginas);
        EXPECT_EQ(rtu_->requestLog().size(), 1 + paginas);  // the count, then the pages
        for (int i = 0; !rs->eof(); rs->moveNext(), ++i) {
            const int nro = 8 * c.primeraPagina + i;
            EXPECT_EQ(rs->value("nroReg").toInt(), nro);
            EXPECT_EQ(rs->value("TotalReg").toInt(), 20);
            // The last page also holds numbers 20 to 31, past the 20 records stored. Only the row
            // numbering is checked for those.
            if (nro < 20)
                expectRegistro(rs, registros.at(nro));
        }
    }
    EXPECT_TRUE(bitacora().contains(QStringLiteral(" Leyendo datos historicos")));
}

// 32800 records push the record count and the page addresses past the signed 16-bit limit.
TEST_P(ReadersBlocks, RecordCountAbove32767Reads)
{
    QList<RtuRecord> registros;
    const int total = 32800;
    for (int n = 0; n < total; ++n)
        registros.append(registro(n));
    rtu_->setRecords(registros);
    // From record 32767: pages 4095 to 4100, the addresses from 32760 on past 32767.
    RecordsetPtr rs = com_->CargarDatosHistoricos(32767, kId);
    ASSERT_TRUE(rs);
    // 32767 / 8 is page 4095, which starts at 32760. The last page is Int(32800 / 8 + 0.9) = 4100,
    // so 6 pages give 48 rows.
    ASSERT_EQ(rs->recordCount(), 48);
    for (int i = 0; !rs->eof(); rs->moveNext(), ++i) {
        const int nro = 32760 + i;
        ASSERT_EQ(rs->value("nroReg").toInt(), nro);
        EXPECT_EQ(rs->value("TotalReg").toInt(), total);
        if (nro < total)
            expectRegistro(rs, registros.at(nro));
    }
    const QStringList log = rtu_->requestLog();
    ASSERT_EQ(log.size(), 1 + 6);
    EXPECT_TRUE(log.last().startsWith(":018580200008"));  // record 32800
}

TEST_P(ReadersBlocks, NestedReaderReturnsNothingAndSendsNothing)
{
    // The timer fires at 20 ms. It runs inside the outer read only because that read handles
    // events while it waits for the 60 ms reply.
    rtu_->setReplyDelayMs(60);  // the outer read is still waiting when the nested one runs
    struct Anidada {
        const char* nombre;
        std::function<RecordsetPtr(Comunicador&)> leer;
        // When true, conectar() runs before the nested read, checking that connecting again does
        // not clear the busy state.
        bool configurarAntes;
    };
    const Anidada anidadas[] = {
        {"historicos", [](Comunicador& c) { return c.CargarDatosHistoricos(0, kId); }, false},
        {"historicosTrasConfigurar", [](Comunicador& c) { return c.CargarDatosHistoricos(0, kId); }, true},
        {"alarmas", [](Comunicador& c) { return c.CargarAlarmas(kId); }, false},
        {"general", [](Comunicador& c) { return c.CargarConfiguracionGeneral(kId); }, true},
        {"instantaneos", [](Comunicador& c) { return c.CargarDatosIns(kId); }, false},
        {"entradas", [](Comunicador& c) { return c.CargarConfiguracionEAnalogicas(kId, 4); }, false},
    };
    for (const Anidada& a : anidadas) {
        SCOPED_TRACE(a.nombre);
        rtu_->clearRequestLog();
        bool llamada = false;
        // It starts non-null, so EXPECT_FALSE below shows the nested read returned null rather
        // than never running.
        RecordsetPtr anidado = Recordset::create();
        QTimer::singleShot(20, [&] {
            if (a.configurarAntes)
                conectar();
            anidado = a.leer(*com_);
            llamada = true;
        });
        // The outer read reads two digital outputs, one page each.
        RecordsetPtr externo = com_->CargarConfiguracionSDigitales(kId, 2);
        // Shows the timer ran during the synchronous outer call, while it was still in progress.
        ASSERT_TRUE(llamada);
        EXPECT_FALSE(anidado);
        ASSERT_TRUE(externo);
        EXPECT_EQ(externo->recordCount(), 2);
        // Only the outer read's two pages reached the RTU.
        EXPECT_EQ(rtu_->requestLog().size(), 2);
        // Both logged requests share the outer read's prefix, so none came from the nested reader.
        for (const QString& r : rtu_->requestLog())
            EXPECT_TRUE(r.startsWith(QStringLiteral(":010304")));
    }
    // The flag was cleared by the outer read: the next read goes through.
    rtu_->setReplyDelayMs(0);
    EXPECT_TRUE(com_->CargarDatosIns(kId));
}

// Every test above runs over TCP and over a pseudo-terminal serial line. nombreMedio names each
// instance.
INSTANTIATE_TEST_SUITE_P(Medios, ReadersBlocks, ::testing::Values(Medio::Tcp, Medio::Pty),
                         nombreMedio);
