// The display record sets of the data window: values signed and scaled, channel names and
// units from the configuration, dates and times, which records are shown.
#include "MonitorPruebas.h"
#include "Dates.h"
#include "Presentacion.h"
#include "RuntimeError.h"

#include <QLocale>

using namespace pruebas;

namespace {

struct CasoValor {
    double registro;
    int decimales;
    const char* texto;
};

class ValorEscalado : public ::testing::TestWithParam<CasoValor> {};

TEST_P(ValorEscalado, RegistroConSignoYDecimales)
{
    QLocale::setDefault(QLocale::c());
    const CasoValor& c = GetParam();
    // The register is read as signed 16-bit and divided by 10^decimales. For example, 65521 −
    // 65536 = −15, and −15 / 10 gives "-1.5". Trailing zeros are dropped, so 100 with 2 decimals
    // gives "1".
    EXPECT_EQ(modRTU::TextoValorEscalado(c.registro, c.decimales), QString::fromLatin1(c.texto));
}

// Further traces: 64302 − 65536 = −1234, which with 2 decimals gives "-12.34". 40000 − 65536 gives
// "-25536". 32768 is the first register that turns negative.
INSTANTIATE_TEST_SUITE_P(Tabla, ValorEscalado, ::testing::Values(
    CasoValor{32767, 0, "32767"},
    CasoValor{32768, 0, "-32768"},
    CasoValor{65535, 0, "-1"},
    CasoValor{65521, 1, "-1.5"},
    CasoValor{1, 3, "0.001"},
    CasoValor{64302, 2, "-12.34"},
    CasoValor{1234, 2, "12.34"},
    CasoValor{100, 2, "1"},
    CasoValor{0, 3, "0"},
    CasoValor{40000, 0, "-25536"},
    CasoValor{12345, 3, "12.345"}));

TEST(TextoNumero, SeparadorDecimalRegionalSinSeparadorDeMiles)
{
    // A Spanish locale gives a comma as the decimal separator, and TextoNumero adds no grouping,
    // so 1234567.5 becomes "1234567,5".
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    EXPECT_EQ(modRTU::TextoValorEscalado(65521, 1), QStringLiteral("-1,5"));
    EXPECT_EQ(modRTU::TextoNumero(40000), QStringLiteral("40000"));
    EXPECT_EQ(modRTU::TextoNumero(1234567.5), QStringLiteral("1234567,5"));
    QLocale::setDefault(QLocale::c());
}

TEST(NombreTipoCanal, NombresDeLosTipos)
{
    // Type 6, and 9 beyond the last named type, both give an empty name.
    const std::pair<int, const char*> casos[] = {
        {0, "Limnimetro"}, {1, "Meteorologico"}, {2, "VelocidadViento"}, {3, "DireccionViento"},
        {4, "SupervisionAnalogica"}, {5, "Pluviometro"}, {6, ""}, {7, "SupervisionDigital"}, {9, ""}};
    for (const auto& [tipo, nombre] : casos)
        EXPECT_EQ(modRTU::NombreTipoCanal(tipo), QString::fromLatin1(nombre)) << tipo;
}

struct Presentacion : ::testing::Test {
    CarpetaPrograma carpeta;
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        // Fixes the clock so that the date and time columns of instantaneous rows have known
        // values.
        rt::setNowOverride(QDateTime(QDate(2026, 12, 14), QTime(14, 7, 33)));
    }
    // An invalid QDateTime clears the override.
    void TearDown() override { rt::setNowOverride(QDateTime()); }
};

TEST_F(Presentacion, InstantaneosEscaladosUnaFilaPorEntrada)
{
    // When scaled, only the E registers are shown. 64302 with 2 decimals gives -12.34, 65521 with
    // 1 gives -1.5, 1 with 3 gives 0.001, and 32768 with 0 gives -32768. The first four values do
    // not appear.
    RecordsetPtr datos = DatosIns({100, 40000, 3600, 0, 64302, 65521, 1, 32768});
    RecordsetPtr cfg = ConfiguracionCuatro();
    RecordsetPtr rs = modRTU::PresentacionDatosInstantaneos(datos, cfg, true);
    ASSERT_TRUE(rs);
    const std::vector<QStringList> esperado = {
        {"14/12/2026", "14:07:33", "EA 1", "m", "Dato instantaneo", "-12.34", "Nivel"},
        {"14/12/2026", "14:07:33", "EA 2", "m3/h", "Dato instantaneo", "-1.5", "Caudal"},
        {"14/12/2026", "14:07:33", "EA 3", "bar", "Dato instantaneo", "0.001", "Presión"},
        {"14/12/2026", "14:07:33", "EA 4", "°C", "Dato instantaneo", "-32768", "Temperat."},
    };
    EXPECT_EQ(Filas(rs), esperado);
    // The configuration is back on its first row; the data row did not move.
    EXPECT_EQ(cfg->absolutePosition(), 1);
    EXPECT_EQ(datos->absolutePosition(), 1);
    // The display set's Valor field is declared 50 wide, and Fecha is text.
    EXPECT_EQ(rs->field(QStringLiteral("Valor")).definedSize, 50);
    EXPECT_EQ(rs->field(QStringLiteral("Fecha")).type, FieldType::VarChar);
}

TEST_F(Presentacion, InstantaneosEnCuentasSinSignoNiEscala)
{
    // Unscaled, the first four registers are shown as raw counts, so 65535 stays 65535 with no
    // sign.
    RecordsetPtr rs = modRTU::PresentacionDatosInstantaneos(
        DatosIns({100, 40000, 3600, 65535, 1, 2, 3, 4}), ConfiguracionCuatro(), false);
    QStringList valores;
    for (const QStringList& f : Filas(rs))
        valores << f[5];
    EXPECT_EQ(valores, QStringList({"100", "40000", "3600", "65535"}));
}

TEST_F(Presentacion, SinDatosNoHayResultadoNiRegistroDeError)
{
    EXPECT_EQ(modRTU::PresentacionDatosInstantaneos(nullptr, ConfiguracionCuatro(), true), nullptr);
    EXPECT_EQ(modRTU::PresentacionDatosHistoricos(nullptr, ConfiguracionCuatro(), 1, 0), nullptr);
    EXPECT_EQ(modRTU::PresentacionTodosDatosHistoricos(nullptr, ConfiguracionCuatro(), 4, 0), nullptr);
    // Null data returns null before anything is written to the error log.
    EXPECT_TRUE(carpeta.log().isEmpty());
}

TEST_F(Presentacion, HistoricoDeUnCanalTomaSuFilaDeConfiguracion)
{
    // Channel 3 takes the third configuration row (bar, 3 decimals): 65535 becomes −1 / 1000 =
    // "-0.001", and 12345 becomes "12.345". The year 26 is shown as 2026. Historical channels read
    // "EA3", while instantaneous ones read "EA 3".
    RecordsetPtr datos = DatosHisto({{0, 2, {1, 2, 65535, 4}, 26, 3, 5, 7, 5},
                                     {1, 2, {1, 2, 12345, 4}, 26, 12, 31, 23, 59}});
    RecordsetPtr cfg = ConfiguracionCuatro();
    RecordsetPtr rs = modRTU::PresentacionDatosHistoricos(datos, cfg, 3, 0);
    const std::vector<QStringList> esperado = {
        {"5/3/2026", "07:05", "EA3", "bar", "Dato Histórico", "-0.001", "Presión"},
        {"31/12/2026", "23:59", "EA3", "bar", "Dato Histórico", "12.345", "Presión"},
    };
    EXPECT_EQ(Filas(rs), esperado);
    // The data set is left at eof after every record is read, while the configuration returns to
    // its first row.
    EXPECT_TRUE(datos->eof());
    EXPECT_EQ(cfg->absolutePosition(), 1);
}

// The date and time texts of a record, from its day, month, year, hour and minute as the
// record set holds them: whole numbers from the RTU, anything from elsewhere.
TEST_F(Presentacion, FechaYHoraDelRegistroComoTexto)
{
    struct Caso {
        double dia, mes, anio, hora, minutos;
        const char* fecha;
        const char* hora_;
    };
    // As these cases trace, the year is added to 2000 (255 gives 2255, −2026 gives −26). Day and
    // month are printed unrounded and unchecked. Hour and minute are rounded and padded to two
    // digits, with halves going to the even neighbour: 7.5 gives 08 and 6.5 gives 06.
    const Caso casos[] = {
        {5, 3, 26, 7, 5, "5/3/2026", "07:05"},
        {31, 12, 25, 23, 59, "31/12/2025", "23:59"},
        {1, 1, 0, 0, 0, "1/1/2000", "00:00"},
        {0, 13, 255, 99, 99, "0/13/2255", "99:99"},
        {10, 10, 26, 100, 255, "10/10/2026", "100:255"},
        {5, 3, 26, 7.5, 6.5, "5/3/2026", "08:06"},
        {5.5, 3, 26, -1, -0.2, "5.5/3/2026", "-01:00"},
        {-3, 3, -2026, 7, 5, "-3/3/-26", "07:05"},
    };
    RecordsetPtr datos = DatosHisto({});
    // Rows are added to the empty set directly. Each has zero readings, nroReg equal to its index
    // and TotalReg 100, so all eight rows are shown when starting from 0.
    for (int i = 0; i < int(std::size(casos)); ++i) {
        datos->addNew();
        const Caso& c = casos[i];
        for (int k = 0; k < 4; ++k)
            datos->setValue(k, 0.0);
        datos->setValue(QStringLiteral("dia"), c.dia);
        datos->setValue(QStringLiteral("mes"), c.mes);
        datos->setValue(QStringLiteral("anio"), c.anio);
        datos->setValue(QStringLiteral("hora"), c.hora);
        datos->setValue(QStringLiteral("minutos"), c.minutos);
        datos->setValue(QStringLiteral("nroReg"), i);
        datos->setValue(QStringLiteral("TotalReg"), 100);
    }
    const std::vector<QStringList> filas = Filas(modRTU::PresentacionDatosHistoricos(datos, ConfiguracionCuatro(), 1, 0));
    ASSERT_EQ(filas.size(), std::size(casos));
    for (size_t i = 0; i < filas.size(); ++i) {
        EXPECT_EQ(filas[i][0], QString::fromLatin1(casos[i].fecha)) << i;
        EXPECT_EQ(filas[i][1], QString::fromLatin1(casos[i].hora_)) << i;
    }
}

struct CasoCorte {
    const char* nombre;
    std::vector<int> numeros;  // nroReg of the records, in memory order
    int total;
    int desde;
    std::vector<int> mostrados;
};

class CorteHistorico : public Presentacion, public ::testing::WithParamInterface<CasoCorte> {};

TEST_P(CorteHistorico, RegistrosMostrados)
{
    const CasoCorte& c = GetParam();
    std::vector<Registro> registros;
    for (int n : c.numeros)
        registros.push_back({n, c.total, {double(n), 0, 0, 0}});
    // The single-channel and all-channel functions must apply the same cut to the same records.
    for (bool todos : {false, true}) {
        RecordsetPtr rs = todos
            ? modRTU::PresentacionTodosDatosHistoricos(DatosHisto(registros), ConfiguracionCuatro(), 4, c.desde)
            : modRTU::PresentacionDatosHistoricos(DatosHisto(registros), ConfiguracionCuatro(), 1, c.desde);
        std::vector<int> mostrados;
        for (const QStringList& f : Filas(rs))
            if (f[2] == QStringLiteral("EA1"))
                mostrados.push_back(int(f[5].toDouble() * 100));
        EXPECT_EQ(mostrados, c.mostrados) << (todos ? "todos los canales" : "un canal");
    }
}

// In these cases a record is shown when its nroReg is at least desde and below total. With total
// 12 and desde 10, only 10 and 11 appear. With total 0, nothing appears even though records exist.
INSTANTIATE_TEST_SUITE_P(Tabla, CorteHistorico, ::testing::Values(
    CasoCorte{"PaginaEntera", {8, 9, 10, 11, 12, 13, 14, 15}, 16, 8, {8, 9, 10, 11, 12, 13, 14, 15}},
    CasoCorte{"DesdeDentroDeLaPagina", {8, 9, 10, 11, 12, 13, 14, 15}, 16, 10, {10, 11, 12, 13, 14, 15}},
    CasoCorte{"CortePorTotal", {8, 9, 10, 11, 12, 13, 14, 15}, 12, 10, {10, 11}},
    CasoCorte{"TodosBajoElInicio", {0, 1, 2, 3}, 4, 10, {}},
    CasoCorte{"PrimeroYaFueraDeLaMemoria", {0, 1, 2}, 0, 0, {}},
    CasoCorte{"SinRegistros", {}, 0, 0, {}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Presentacion, TodosLosCanalesEnOrdenDeRegistroYCanal)
{
    RecordsetPtr datos = DatosHisto({{10, 12, {1, 2, 3, 4}}, {11, 12, {5, 6, 7, 8}}});
    RecordsetPtr rs = modRTU::PresentacionTodosDatosHistoricos(datos, ConfiguracionCuatro(), 4, 0);
    QStringList orden;
    for (const QStringList& f : Filas(rs))
        orden << f[2] + QLatin1Char('=') + f[5] + QLatin1Char(' ') + f[6];
    // Rows go record by record, then channel by channel, each scaled by its own row's decimals:
    // 1/100 = 0.01, 2/10 = 0.2, 3/1000 = 0.003, and 4 stays 4.
    EXPECT_EQ(orden, QStringList({"EA1=0.01 Nivel", "EA2=0.2 Caudal", "EA3=0.003 Presión", "EA4=4 Temperat.",
                                  "EA1=0.05 Nivel", "EA2=0.6 Caudal", "EA3=0.007 Presión", "EA4=8 Temperat."}));
}

TEST_F(Presentacion, CanalFueraDeLaConfiguracionSeRegistraYSeRelanza)
{
    struct Caso {
        const char* procedimiento;
        std::function<RecordsetPtr()> llamar;
    };
    // Channel 5 exceeds the four configuration rows, and the instantaneous case gets no
    // configuration at all. Each call must throw RuntimeError and also write the error to the log.
    const Caso casos[] = {
        {"PresentacionDatosHistoricos",
         [] { return modRTU::PresentacionDatosHistoricos(DatosHisto({{0, 1, {1, 2, 3, 4}}}), ConfiguracionCuatro(), 5, 0); }},
        {"PresentacionTodosDatosHistoricos",
         [] { return modRTU::PresentacionTodosDatosHistoricos(DatosHisto({{0, 1, {1, 2, 3, 4}}}), ConfiguracionCuatro(), 5, 0); }},
        {"PresentacionDatosInstantaneos",
         [] { return modRTU::PresentacionDatosInstantaneos(DatosIns({1, 2, 3, 4, 5, 6, 7, 8}), nullptr, true); }},
    };
    for (const Caso& c : casos) {
        EXPECT_THROW(c.llamar(), RuntimeError) << c.procedimiento;
        // The log grows across the cases in the same folder. Each check looks for the quoted
        // "modRTU" and procedure fields of its own entry.
        EXPECT_TRUE(carpeta.log().contains(QByteArray("\"modRTU\",\"") + c.procedimiento + "\""))
            << c.procedimiento << "\n" << carpeta.log().toStdString();
    }
}

TEST_F(Presentacion, CanalFueraDeLaConfiguracionSinRegistrosQueMostrarNoFalla)
{
    // The configuration is only read when a record is shown.
    RecordsetPtr rs = modRTU::PresentacionDatosHistoricos(DatosHisto({{0, 1, {1, 2, 3, 4}}}),
                                                          ConfiguracionCuatro(), 5, 10);
    // Since desde 10 excludes record 0, the result is an empty set rather than null or an error.
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->recordCount(), 0);
}

} // namespace
