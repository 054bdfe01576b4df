// What the data window shows, exports and prints for a fixed set of records: records that
// cross midnight, the end of a month and the end of a year, two records of the same minute
// (the clock set back) and one whose date is no date, read from the simulated RTU for every
// channel alone and for all channels. The lines, their order after each sort button, the
// saved text and the printed text are pinned to the letter.
#include "MonitorPruebas.h"
#include "CommonDialog.h"
#include "Dates.h"
#include "SalidaImpresion.h"
#include "frmDatos.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <ctime>

using namespace pruebas;

namespace {

// Keeps the print jobs instead of printing.
class TrabajosDeImpresion : public SalidaImpresion {
public:
    TrabajosDeImpresion() { install(this); }
    ~TrabajosDeImpresion() override { install(nullptr); }
    void imprimir(const QString&, const QString& texto) override { textos << texto; }
    QStringList textos;
};

// Memory order of the records: the year's end, the month's end, the minute of the first
// record again, and a record dated 31 February.
// A record of the RTU's memory: year minus 2000, month, day, hour, minute and the four inputs.
struct Reg {
    int anio, mes, dia, hora, minutos;
    std::array<qint16, 4> ea;
};
QList<rtusim::RtuRecord> Memoria(const std::vector<Reg>& registros)
{
    QList<rtusim::RtuRecord> lista;
    for (const Reg& r : registros) {
        rtusim::RtuRecord x;
        x.anio = quint8(r.anio);
        x.mes = quint8(r.mes);
        x.dia = quint8(r.dia);
        x.hora = quint8(r.hora);
        x.minutos = quint8(r.minutos);
        x.ea = r.ea;
        lista.append(x);
    }
    return lista;
}

QList<rtusim::RtuRecord> RegistrosDelCambioDeAnio()
{
    return Memoria({
        {25, 12, 31, 23, 45, {1234, -5, 7, 100}},
        {26, 1, 1, 0, 0, {-1, 32767, -32768, 0}},
        {26, 2, 28, 23, 59, {10, 20, 30, 40}},
        {26, 3, 1, 0, 0, {-10, -20, -30, -40}},
        {25, 12, 31, 23, 45, {5, 6, 7, 8}},
        {26, 2, 31, 12, 0, {1, 1, 1, 1}},
    });
}

// The PC's time zone for the life of the object.
class ZonaHoraria {
public:
    explicit ZonaHoraria(const char* zona) : antes_(qgetenv("TZ"))
    {
        qputenv("TZ", zona);
        tzset();
    }
    ~ZonaHoraria()
    {
        if (antes_.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", antes_);
        tzset();
    }

private:
    QByteArray antes_;
};

// Where the lines read go when sorted ascending on a column: their places in the list read.
struct CasoColumna {
    int columna;
    std::vector<int> ascendente;
};

struct SalidaDeDatos : ContraRtu {
    std::unique_ptr<frmDatos> ventana = std::make_unique<frmDatos>();
    CommonDialog dialogo;
    TrabajosDeImpresion impresora;

    void SetUp() override
    {
        ContraRtu::SetUp();
        QLocale::setDefault(QLocale::c());
        modRTU::Estado().DialogoComun = &dialogo;
        modRTU::Estado().NombreImpresora = QStringLiteral("Oficina");
        rt::setNowOverride(QDateTime(QDate(2026, 12, 14), QTime(14, 7, 33)));
        rtu.setRecords(RegistrosDelCambioDeAnio());
        ventana->CdatosATraer = 6;
        ventana->findChild<QLineEdit*>(QStringLiteral("DatosALeer"))->setText(QStringLiteral("0"));
        ventana->findChild<QPushButton*>(QStringLiteral("cmd_0"))->setEnabled(true);
        ventana->setRecordEAs(ConfiguracionCuatro());
    }
    void TearDown() override
    {
        ventana.reset();
        rt::setNowOverride(QDateTime());
        ContraRtu::TearDown();
    }
    QTreeView* lista() { return ventana->findChild<QTreeView*>(QStringLiteral("Lista")); }
    QAction* accion(const char* nombre) { return ventana->findChild<QAction*>(QString::fromLatin1(nombre)); }
    // The list's lines as shown, fields joined by "|".
    QStringList lineas()
    {
        const QAbstractItemModel* m = lista()->model();
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList campos;
            for (int c = 0; c < m->columnCount(); ++c)
                campos << m->data(m->index(r, c)).toString();
            out << campos.join(QLatin1Char('|'));
        }
        return out;
    }
    // The lines in the order given by their places in `base`.
    static QStringList EnOrden(const QStringList& base, const std::vector<int>& orden)
    {
        QStringList out;
        for (int i : orden)
            out << base.at(i);
        return out;
    }
    void leerHistorico(int canal)
    {
        ventana->findChild<QCheckBox*>(QStringLiteral("CTodos"))->setChecked(canal == 0);
        if (canal > 0) {
            QComboBox* canales = ventana->findChild<QComboBox*>(QStringLiteral("Canales"));
            canales->setCurrentIndex(canales->findData(canal));
        }
        ventana->findChild<QPushButton*>(QStringLiteral("cmd_0"))->click();
    }
    // Reads all channels again for each case and sorts ascending on the case's column.
    void OrdenarPorColumnas(const QStringList& leidas, const std::vector<CasoColumna>& casos)
    {
        for (const CasoColumna& c : casos) {
            SCOPED_TRACE(c.columna);
            leerHistorico(0);
            lista()->header()->setSortIndicator(c.columna, Qt::AscendingOrder);
            accion("Sort Ascending")->trigger();
            EXPECT_EQ(lineas(), EnOrden(leidas, c.ascendente));
        }
    }
    QString textoGuardado()
    {
        const QString ruta = carpeta.dir.filePath(QStringLiteral("datos.txt"));
        QFile::remove(ruta);
        EXPECT_TRUE(ventana->ExportarLista(ruta));
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QString textoImpreso()
    {
        impresora.textos.clear();
        accion("Print")->trigger();
        return impresora.textos.size() == 1 ? impresora.textos.front() : QString();
    }
};

const QString kCabecera = QStringLiteral("Fecha\tHora\tCanal\tDescripción\tValor\tUnidad\tTipo de Dato");

// One channel's lines in memory order: the records' dates and times, then the channel, its
// name, the value, its unit. Sorted descending, then ascending, every channel goes the same
// way: the record of 31 February last (its date sorts as text), the two records of the same
// minute in memory order.
struct CasoCanal {
    int canal;
    QString nombre;  // "EA1|Nivel"
    QString unidad;
    QStringList valores;
    QStringList lineas() const
    {
        const QStringList momentos = {"31/12/2025|23:45", "01/01/2026|00:00", "28/02/2026|23:59",
                                      "01/03/2026|00:00", "31/12/2025|23:45", "31/2/2026|12:00"};
        QStringList out;
        for (int i = 0; i < momentos.size(); ++i)
            out << momentos[i] + u'|' + nombre + u'|' + valores[i] + u'|' + unidad + QStringLiteral("|Dato Histórico");
        return out;
    }
};

TEST_F(SalidaDeDatos, HistoricoDeCadaCanalSeMuestraOrdenaGuardaEImprimeIgual)
{
    const std::vector<int> descendente = {5, 3, 2, 1, 0, 4};
    const std::vector<int> ascendente = {0, 4, 1, 2, 3, 5};
    const CasoCanal casos[] = {
        {1, "EA1|Nivel", "m", {"12.34", "-0.01", "0.1", "-0.1", "0.05", "0.01"}},
        {2, "EA2|Caudal", "m3/h", {"-0.5", "3276.7", "2", "-2", "0.6", "0.1"}},
        {3, "EA3|Presión", "bar", {"0.007", "-32.768", "0.03", "-0.03", "0.007", "0.001"}},
        {4, "EA4|Temperat.", "°C", {"100", "0", "40", "-40", "8", "1"}},
    };
    for (const CasoCanal& c : casos) {
        SCOPED_TRACE(c.canal);
        leerHistorico(c.canal);
        const QStringList leidas = c.lineas();
        EXPECT_EQ(lineas(), leidas);
        accion("Sort Descending")->trigger();
        const QStringList enDescenso = EnOrden(leidas, descendente);
        EXPECT_EQ(lineas(), enDescenso);
        QString esperado = QStringLiteral("Datos históricos \r\n") + kCabecera;
        for (const QString& l : enDescenso)
            esperado += QStringLiteral("\r\n") + QString(l).replace(QLatin1Char('|'), QLatin1Char('\t'));
        EXPECT_EQ(textoGuardado(), esperado);
        EXPECT_EQ(textoImpreso(), QString(esperado).replace(QStringLiteral("Datos históricos \r\n"),
                                                             QStringLiteral("Datos históricos de la UTR\r\n")));
        accion("Sort Ascending")->trigger();
        EXPECT_EQ(lineas(), EnOrden(leidas, ascendente));
    }
}

TEST_F(SalidaDeDatos, HistoricoDeTodosLosCanalesSeMuestraOrdenaGuardaEImprimeIgual)
{
    leerHistorico(0);
    const QStringList leidas = {
        "31/12/2025|23:45|EA1|Nivel|12.34|m|Dato Histórico",
        "31/12/2025|23:45|EA2|Caudal|-0.5|m3/h|Dato Histórico",
        "31/12/2025|23:45|EA3|Presión|0.007|bar|Dato Histórico",
        "31/12/2025|23:45|EA4|Temperat.|100|°C|Dato Histórico",
        "01/01/2026|00:00|EA1|Nivel|-0.01|m|Dato Histórico",
        "01/01/2026|00:00|EA2|Caudal|3276.7|m3/h|Dato Histórico",
        "01/01/2026|00:00|EA3|Presión|-32.768|bar|Dato Histórico",
        "01/01/2026|00:00|EA4|Temperat.|0|°C|Dato Histórico",
        "28/02/2026|23:59|EA1|Nivel|0.1|m|Dato Histórico",
        "28/02/2026|23:59|EA2|Caudal|2|m3/h|Dato Histórico",
        "28/02/2026|23:59|EA3|Presión|0.03|bar|Dato Histórico",
        "28/02/2026|23:59|EA4|Temperat.|40|°C|Dato Histórico",
        "01/03/2026|00:00|EA1|Nivel|-0.1|m|Dato Histórico",
        "01/03/2026|00:00|EA2|Caudal|-2|m3/h|Dato Histórico",
        "01/03/2026|00:00|EA3|Presión|-0.03|bar|Dato Histórico",
        "01/03/2026|00:00|EA4|Temperat.|-40|°C|Dato Histórico",
        "31/12/2025|23:45|EA1|Nivel|0.05|m|Dato Histórico",
        "31/12/2025|23:45|EA2|Caudal|0.6|m3/h|Dato Histórico",
        "31/12/2025|23:45|EA3|Presión|0.007|bar|Dato Histórico",
        "31/12/2025|23:45|EA4|Temperat.|8|°C|Dato Histórico",
        "31/2/2026|12:00|EA1|Nivel|0.01|m|Dato Histórico",
        "31/2/2026|12:00|EA2|Caudal|0.1|m3/h|Dato Histórico",
        "31/2/2026|12:00|EA3|Presión|0.001|bar|Dato Histórico",
        "31/2/2026|12:00|EA4|Temperat.|1|°C|Dato Histórico",
    };
    EXPECT_EQ(lineas(), leidas);

    const std::vector<int> descendente = {20, 21, 22, 23, 15, 14, 13, 12, 11, 10, 9, 8,
                                          7,  6,  5,  4,  3,  19, 2,  18, 1,  17, 0, 16};
    accion("Sort Descending")->trigger();
    EXPECT_EQ(lineas(), EnOrden(leidas, descendente));
    const QString guardado = textoGuardado();
    EXPECT_EQ(guardado,
              "Datos históricos \r\n" + kCabecera + "\r\n"
              "31/2/2026\t12:00\tEA1\tNivel\t0.01\tm\tDato Histórico\r\n"
              "31/2/2026\t12:00\tEA2\tCaudal\t0.1\tm3/h\tDato Histórico\r\n"
              "31/2/2026\t12:00\tEA3\tPresión\t0.001\tbar\tDato Histórico\r\n"
              "31/2/2026\t12:00\tEA4\tTemperat.\t1\t°C\tDato Histórico\r\n"
              "01/03/2026\t00:00\tEA4\tTemperat.\t-40\t°C\tDato Histórico\r\n"
              "01/03/2026\t00:00\tEA3\tPresión\t-0.03\tbar\tDato Histórico\r\n"
              "01/03/2026\t00:00\tEA2\tCaudal\t-2\tm3/h\tDato Histórico\r\n"
              "01/03/2026\t00:00\tEA1\tNivel\t-0.1\tm\tDato Histórico\r\n"
              "28/02/2026\t23:59\tEA4\tTemperat.\t40\t°C\tDato Histórico\r\n"
              "28/02/2026\t23:59\tEA3\tPresión\t0.03\tbar\tDato Histórico\r\n"
              "28/02/2026\t23:59\tEA2\tCaudal\t2\tm3/h\tDato Histórico\r\n"
              "28/02/2026\t23:59\tEA1\tNivel\t0.1\tm\tDato Histórico\r\n"
              "01/01/2026\t00:00\tEA4\tTemperat.\t0\t°C\tDato Histórico\r\n"
              "01/01/2026\t00:00\tEA3\tPresión\t-32.768\tbar\tDato Histórico\r\n"
              "01/01/2026\t00:00\tEA2\tCaudal\t3276.7\tm3/h\tDato Histórico\r\n"
              "01/01/2026\t00:00\tEA1\tNivel\t-0.01\tm\tDato Histórico\r\n"
              "31/12/2025\t23:45\tEA4\tTemperat.\t100\t°C\tDato Histórico\r\n"
              "31/12/2025\t23:45\tEA4\tTemperat.\t8\t°C\tDato Histórico\r\n"
              "31/12/2025\t23:45\tEA3\tPresión\t0.007\tbar\tDato Histórico\r\n"
              "31/12/2025\t23:45\tEA3\tPresión\t0.007\tbar\tDato Histórico\r\n"
              "31/12/2025\t23:45\tEA2\tCaudal\t-0.5\tm3/h\tDato Histórico\r\n"
              "31/12/2025\t23:45\tEA2\tCaudal\t0.6\tm3/h\tDato Histórico\r\n"
              "31/12/2025\t23:45\tEA1\tNivel\t12.34\tm\tDato Histórico\r\n"
              "31/12/2025\t23:45\tEA1\tNivel\t0.05\tm\tDato Histórico");
    EXPECT_EQ(textoImpreso(), QString(guardado).replace(QStringLiteral("Datos históricos \r\n"),
                                                         QStringLiteral("Datos históricos de la UTR\r\n")));

    // Ascending after descending: lines of the same moment and channel keep the order the
    // descending sort gave them.
    const std::vector<int> ascendente = {0, 16, 1, 17, 2, 18, 3, 19, 4, 5, 6, 7,
                                         8, 9,  10, 11, 12, 13, 14, 15, 20, 21, 22, 23};
    accion("Sort Ascending")->trigger();
    EXPECT_EQ(lineas(), EnOrden(leidas, ascendente));
}

TEST_F(SalidaDeDatos, HistoricoDesdeUnRegistroYOrdenRepetido)
{
    ventana->findChild<QLineEdit*>(QStringLiteral("DatosALeer"))->setText(QStringLiteral("3"));
    leerHistorico(1);
    const QStringList leidas = {"01/03/2026|00:00|EA1|Nivel|-0.1|m|Dato Histórico",
                                "31/12/2025|23:45|EA1|Nivel|0.05|m|Dato Histórico",
                                "31/2/2026|12:00|EA1|Nivel|0.01|m|Dato Histórico"};
    EXPECT_EQ(lineas(), leidas);
    for (int vez = 0; vez < 2; ++vez) {
        accion("Sort Ascending")->trigger();
        EXPECT_EQ(lineas(), EnOrden(leidas, {1, 0, 2}));
        accion("Sort Descending")->trigger();
        EXPECT_EQ(lineas(), EnOrden(leidas, {2, 0, 1}));
    }
    // A new read lists the records in memory order again.
    leerHistorico(1);
    EXPECT_EQ(lineas(), leidas);
}

TEST_F(SalidaDeDatos, InstantaneosSeMuestranGuardanEImprimenIgual)
{
    const quint16 registros[8] = {1000, 2000, 3000, 4000, 1234, 65521, 7, 65535};
    for (int i = 0; i < 8; ++i)
        rtu.setInputRegister(i, registros[i]);
    ventana->findChild<QRadioButton*>(QStringLiteral("OpEscalados"))->setChecked(true);
    ventana->findChild<QPushButton*>(QStringLiteral("DatosInst"))->click();
    const QStringList leidas = {"14/12/2026|14:07|EA 1|Nivel|12.34|m|Dato instantaneo",
                                "14/12/2026|14:07|EA 2|Caudal|-1.5|m3/h|Dato instantaneo",
                                "14/12/2026|14:07|EA 3|Presión|0.007|bar|Dato instantaneo",
                                "14/12/2026|14:07|EA 4|Temperat.|-1|°C|Dato instantaneo"};
    EXPECT_EQ(lineas(), leidas);
    accion("Sort Descending")->trigger();
    EXPECT_EQ(lineas(), EnOrden(leidas, {3, 2, 1, 0}));
    const QString esperado = "Datos instantáneos de la UTR\r\nFecha: 14/12/2026 14:07:33\r\n" + kCabecera + "\r\n"
                             "14/12/2026\t14:07\tEA 4\tTemperat.\t-1\t°C\tDato instantaneo\r\n"
                             "14/12/2026\t14:07\tEA 3\tPresión\t0.007\tbar\tDato instantaneo\r\n"
                             "14/12/2026\t14:07\tEA 2\tCaudal\t-1.5\tm3/h\tDato instantaneo\r\n"
                             "14/12/2026\t14:07\tEA 1\tNivel\t12.34\tm\tDato instantaneo";
    EXPECT_EQ(textoGuardado(), esperado);
    EXPECT_EQ(textoImpreso(), esperado);
    accion("Sort Ascending")->trigger();
    EXPECT_EQ(lineas(), leidas);
}

// Sorted on any column (the sort buttons sort on the list's sort column): the date and time
// columns go by the moment of the value, then by channel; the other columns by their text,
// lines of equal text keeping their order.
TEST_F(SalidaDeDatos, OrdenPorCadaColumna)
{
    // Every record dated: the record of 31 February is left out.
    rtu.setRecords(RegistrosDelCambioDeAnio().mid(0, 5));
    ventana->CdatosATraer = 5;
    leerHistorico(0);
    const QStringList leidas = lineas();
    ASSERT_EQ(leidas.size(), 20);
    const std::vector<CasoColumna> casos = {
        {0, {0, 16, 1, 17, 2, 18, 3, 19, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {1, {0, 16, 1, 17, 2, 18, 3, 19, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {2, {0, 4, 8, 12, 16, 1, 5, 9, 13, 17, 2, 6, 10, 14, 18, 3, 7, 11, 15, 19}},
        {3, {1, 5, 9, 13, 17, 0, 4, 8, 12, 16, 2, 6, 10, 14, 18, 3, 7, 11, 15, 19}},
        {4, {4, 14, 12, 1, 13, 6, 15, 7, 2, 18, 10, 16, 8, 17, 3, 0, 9, 5, 11, 19}},
        {5, {2, 6, 10, 14, 18, 0, 4, 8, 12, 16, 1, 5, 9, 13, 17, 3, 7, 11, 15, 19}},
        {6, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
    };
    OrdenarPorColumnas(leidas, casos);
}

// The text columns sort as the user's language orders words (accents and case as that
// language has them), not by character codes.
TEST_F(SalidaDeDatos, OrdenDeLosTextosSegunElIdioma)
{
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    rtu.setRecords(RegistrosDelCambioDeAnio().mid(0, 3));
    ventana->CdatosATraer = 3;
    ventana->setRecordEAs(Configuracion({{QStringLiteral("nivel"), QStringLiteral("m"), 2},
                                         {QStringLiteral("Caudal"), QStringLiteral("°C"), 1},
                                         {QStringLiteral("Ébano"), QStringLiteral("M3"), 3},
                                         {QStringLiteral("agua"), QStringLiteral("bar"), 0}}));
    leerHistorico(0);
    const QStringList leidas = lineas();
    ASSERT_EQ(leidas.size(), 12);
    const std::vector<CasoColumna> casos = {
        {3, {3, 7, 11, 1, 5, 9, 2, 6, 10, 0, 4, 8}},
        {4, {4, 1, 6, 7, 2, 10, 8, 3, 0, 9, 5, 11}},
        {5, {1, 5, 9, 3, 7, 11, 0, 4, 8, 2, 6, 10}},
    };
    OrdenarPorColumnas(leidas, casos);
    QLocale::setDefault(QLocale::c());
}

// The PC's time zone has no say in what the list shows: on a day whose first hour the
// clocks skip (summer time starting at midnight), the records keep their date as
// "dd/mm/yyyy" and their place in time order.
TEST_F(SalidaDeDatos, FechasIgualesEnCualquierZonaHoraria)
{
    const ZonaHoraria zona("America/Sao_Paulo");  // summer time from 4 November 2018 at 00:00
    rtu.setRecords(Memoria({{18, 11, 4, 1, 30, {401, 0, 0, 0}},
                            {18, 11, 3, 23, 30, {323, 0, 0, 0}},
                            {18, 11, 4, 0, 30, {400, 0, 0, 0}},
                            {18, 11, 5, 0, 0, {500, 0, 0, 0}}}));
    ventana->CdatosATraer = 4;
    leerHistorico(1);
    const QStringList leidas = {"04/11/2018|01:30|EA1|Nivel|4.01|m|Dato Histórico",
                                "03/11/2018|23:30|EA1|Nivel|3.23|m|Dato Histórico",
                                "04/11/2018|00:30|EA1|Nivel|4|m|Dato Histórico",
                                "05/11/2018|00:00|EA1|Nivel|5|m|Dato Histórico"};
    EXPECT_EQ(lineas(), leidas);
    accion("Sort Ascending")->trigger();
    EXPECT_EQ(lineas(), EnOrden(leidas, {1, 2, 0, 3}));
    accion("Sort Descending")->trigger();
    EXPECT_EQ(lineas(), EnOrden(leidas, {3, 0, 2, 1}));
}

// On that day the instantaneous values are listed too.
TEST_F(SalidaDeDatos, InstantaneosElDiaQueEmpiezaElHorarioDeVerano)
{
    const ZonaHoraria zona("America/Sao_Paulo");
    rt::setNowOverride(QDateTime(QDate(2018, 11, 4), QTime(10, 15, 2)));
    for (int i = 0; i < 8; ++i)
        rtu.setInputRegister(i, quint16(10 * i));
    ventana->findChild<QPushButton*>(QStringLiteral("DatosInst"))->click();
    EXPECT_TRUE(mensajes.shown().empty()) << mensajes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lineas(), QStringList({"04/11/2018|10:15|EA 1|Nivel|0|m|Dato instantaneo",
                                     "04/11/2018|10:15|EA 2|Caudal|10|m3/h|Dato instantaneo",
                                     "04/11/2018|10:15|EA 3|Presión|20|bar|Dato instantaneo",
                                     "04/11/2018|10:15|EA 4|Temperat.|30|°C|Dato instantaneo"}));
}

// The line the user picked stays picked, wherever sorting takes it.
TEST_F(SalidaDeDatos, LaLineaElegidaSigueElegidaAlOrdenar)
{
    leerHistorico(0);
    const QAbstractItemModel* m = lista()->model();
    lista()->setCurrentIndex(m->index(21, 3));
    const QString elegida = lineas().at(21);
    for (const char* boton : {"Sort Descending", "Sort Ascending"}) {
        accion(boton)->trigger();
        const QModelIndex actual = lista()->currentIndex();
        ASSERT_TRUE(actual.isValid()) << boton;
        EXPECT_EQ(lineas().at(actual.row()), elegida) << boton;
        EXPECT_EQ(actual.column(), 3) << boton;
        EXPECT_EQ(lista()->selectionModel()->selectedRows().size(), 1) << boton;
    }
}

// Records whose bytes are no date or no time (a memory written wrongly) are listed with the
// numbers as they are; a time that is no time sorts as the start of its day.
TEST_F(SalidaDeDatos, RegistrosConFechaUHoraImposibles)
{
    const QList<rtusim::RtuRecord> lista = Memoria({{26, 10, 10, 25, 0, {0, 0, 0, 25}},
                                                    {26, 10, 10, 1, 0, {0, 0, 0, 1}},
                                                    {26, 10, 10, 0, 30, {0, 0, 0, 0}},
                                                    {26, 10, 10, 23, 99, {0, 0, 0, 23}},
                                                    {26, 10, 0, 8, 0, {0, 0, 0, 8}},
                                                    {26, 13, 10, 8, 0, {0, 0, 0, 8}},
                                                    {255, 2, 29, 8, 0, {0, 0, 0, 8}},
                                                    {255, 12, 31, 255, 255, {0, 0, 0, 255}}});
    rtu.setRecords(lista);
    ventana->CdatosATraer = 8;
    leerHistorico(4);
    EXPECT_EQ(lineas(), QStringList({"10/10/2026|25:00|EA4|Temperat.|25|°C|Dato Histórico",
                                     "10/10/2026|01:00|EA4|Temperat.|1|°C|Dato Histórico",
                                     "10/10/2026|00:30|EA4|Temperat.|0|°C|Dato Histórico",
                                     "10/10/2026|23:99|EA4|Temperat.|23|°C|Dato Histórico",
                                     "0/10/2026|08:00|EA4|Temperat.|8|°C|Dato Histórico",
                                     "10/13/2026|08:00|EA4|Temperat.|8|°C|Dato Histórico",
                                     "29/2/2255|08:00|EA4|Temperat.|8|°C|Dato Histórico",
                                     "31/12/2255|255:255|EA4|Temperat.|255|°C|Dato Histórico"}));

    // The first four alone: one day, two of them at a time that is no time.
    rtu.setRecords(lista.mid(0, 4));
    ventana->CdatosATraer = 4;
    leerHistorico(4);
    const QStringList leidas = lineas();
    accion("Sort Ascending")->trigger();
    EXPECT_EQ(lineas(), EnOrden(leidas, {0, 3, 2, 1}));
    accion("Sort Descending")->trigger();
    EXPECT_EQ(lineas(), EnOrden(leidas, {1, 2, 0, 3}));
}

TEST_F(SalidaDeDatos, ColumnasAnchosYAlineacion)
{
    leerHistorico(1);
    const QAbstractItemModel* m = lista()->model();
    ASSERT_EQ(m->columnCount(), 7);
    const char* titulos[] = {"Fecha", "Hora", "Canal", "Descripción", "Valor", "Unidad", "Tipo de Dato"};
    const int anchos[] = {100, 100, 100, 100, 96, 100, 96};
    for (int c = 0; c < 7; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(m->headerData(c, Qt::Horizontal).toString(), QString::fromUtf8(titulos[c]));
        EXPECT_EQ(lista()->columnWidth(c), anchos[c]);
        const int derecha = c == 4 ? int(Qt::AlignRight | Qt::AlignVCenter) : 0;
        EXPECT_EQ(m->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), derecha);
        for (int r = 0; r < m->rowCount(); ++r)
            EXPECT_EQ(m->data(m->index(r, c), Qt::TextAlignmentRole).toInt(), derecha) << r;
    }
    EXPECT_EQ(m->rowCount(), 6);
}

} // namespace
