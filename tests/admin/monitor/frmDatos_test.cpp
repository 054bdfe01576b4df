// Data window: its controls, the channel list, the start record, the list fillers, saving,
// printing, and the historical and instantaneous reads against the simulated RTU.
#include "MonitorPruebas.h"
#include "../common/MensajesSobreVentana.h"
#include "CommonDialog.h"
#include "Dates.h"
#include "ListaExportada.h"
#include "SalidaImpresion.h"
#include "UtilObjetos.h"
#include "TestPaths.h"
#include "Presentacion.h"
#include "PrinterService.h"
#include "UiUtil.h"
#include "frmDatos.h"

#include <algorithm>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <utility>
#include <QTreeView>

using namespace pruebas;

namespace {

// Records the print jobs instead of printing.
class ImpresorasDePrueba : public SalidaImpresion {
public:
    // Installs this object as the print output for as long as it lives; the destructor puts
    // nullptr back so no later test reaches a destroyed recorder.
    ImpresorasDePrueba() { install(this); }
    ~ImpresorasDePrueba() override { install(nullptr); }
    void imprimir(const QString& impresora, const QString& texto) override
    {
        // Only a name in instaladas records a job, and any other name is dropped without a
        // message, which is how a removed printer such as "Retirada" is simulated.
        if (instaladas.contains(impresora))
            trabajos.push_back({impresora, texto});
    }
    // The two printer names the scripted printer dialog may choose: "Oficina" for printing copies,
    // "Taller" for the printer setup.
    QStringList instaladas{QStringLiteral("Oficina"), QStringLiteral("Taller")};
    std::vector<std::pair<QString, QString>> trabajos;
};

// Each test gets a fresh data window and a CommonDialog that the window reaches through
// modRTU::Estado(), so a test can read the title and filter the window set and preset the number
// of copies.
struct Datos : ContraRtu {
    std::unique_ptr<frmDatos> ventana = std::make_unique<frmDatos>();
    CommonDialog dialogo;

    void SetUp() override
    {
        ContraRtu::SetUp();
        // The C locale makes decimal values show with a period ("0.01", "12.34"); tests that need
        // a regional format override it with LocaleDeLaPrueba.
        QLocale::setDefault(QLocale::c());
        modRTU::Estado().DialogoComun = &dialogo;
    }
    void TearDown() override
    {
        // The window is destroyed before the base teardown runs, so it is gone before the base
        // fixture's state is torn down.
        ventana.reset();
        ContraRtu::TearDown();
    }
    template <class T>
    T* control(const char* nombre) { return ventana->findChild<T*>(QString::fromLatin1(nombre)); }
    QAction* accion(const char* nombre) { return control<QAction>(nombre); }
    QTreeView* lista() { return control<QTreeView>("Lista"); }
    int lineas() { return lista()->model()->rowCount(); }
    QString texto(int fila, int columna)
    {
        const QAbstractItemModel* m = lista()->model();
        return m->data(m->index(fila, columna)).toString();
    }
    // What the opener does before showing the window.
    void abrir(int registros, const RecordsetPtr& cfg = ConfiguracionCuatro())
    {
        // The record count in RTU memory bounds the start record: with 120 records, a start of 500
        // or 120 is brought back to 119.
        ventana->CdatosATraer = registros;
        control<QLabel>("DatosATraer")->setText(QStringLiteral("Traer desde registro: "));
        control<QLabel>("lblInfo")->setText(QStringLiteral("Registros: ") + QString::number(registros));
        control<QLineEdit>("DatosALeer")->setText(QStringLiteral("0"));
        // With an empty memory the read button starts disabled, and MemoriaVaciaNoPideNadaAlEquipo
        // checks that the menu entry follows it.
        control<QPushButton>("cmd_0")->setEnabled(registros != 0);
        ventana->setRecordEAs(cfg);
    }
    QStringList linea(int i)
    {
        QStringList l;
        // Seven columns, matching the seven headers checked in ControlesYTextos.
        for (int c = 0; c < 7; ++c)
            l << texto(i, c);
        return l;
    }
    // Fills the list with historical lines as a read would.
    void listaHistorica(const std::vector<Registro>& registros)
    {
        // Builds the record set a historical read would produce from these records with the
        // four-channel configuration, then hands it to the window's filler without touching the
        // RTU.
        RecordsetPtr rs = modRTU::PresentacionDatosHistoricos(DatosHisto(registros), ConfiguracionCuatro(), 1, 0);
        ventana->CargarListaHistorico(rs);
    }
};

TEST_F(Datos, ControlesYTextos)
{
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Datos de la UTR"));
    const std::pair<const char*, const char*> textos[] = {
        {"Frame1", "Datos Históricos"}, {"DatosATraer", "Traer desde registro:"}, {"Label1", "Canales:"},
        {"CTodos", "Traer todos los canales"}, {"BorrarCartucho", "Borrar Datos al Terminar"},
        {"cmd_0", "&Traer Datos "}, {"fraDatosInst", "Datos instantáneos"}, {"OpEscalados", "Escalados"},
        {"OpSinEscalar", "Cuentas"}, {"DatosInst", "&Mostrar..."}, {"cmdAyuda", "A&yuda"}, {"cmd_1", "&Cerrar"},
        {"mnuDatHistoricos", "Datos &Históricos"}, {"mnuDatosInst", "Datos &Instantáneos"},
        {"mnuDatosTraer", "&Traer..."}, {"mnuDatosAbrir", "&Abrir"}, {"mnuDatosGuardarComo", "&Guardar como..."},
        {"mnuExportData", "&Exportar..."}, {"mnuPrintConfig", "&Configurar Impresora..."},
        {"mnudatosPrint", "&Imprimir"}, {"mnuSalir", "&Salir"}, {"mnuHelpContents", "&Contenido"},
        {"mnuHelpSearch", "&Buscar Ayuda Acerca de ..."}, {"mnuHelpQue", "¿Qué es &Esto?"},
        {"picInfo_texto", "Esta operación demorará unos instantes. Por favor espere..."},
        {"PicSinDatosInst_texto", "Sin datos en la lectura. Por favor intente de nuevo..."}};
    for (const auto& [nombre, texto] : textos) {
        QObject* o = ventana->findChild<QObject*>(QString::fromLatin1(nombre));
        ASSERT_TRUE(o) << nombre;
        // Group boxes expose a "title" property and the other controls and actions expose "text",
        // so the caption is taken from whichever one exists.
        const QString t = o->property("title").isValid() ? o->property("title").toString() : o->property("text").toString();
        EXPECT_EQ(t, QString::fromUtf8(texto)) << nombre;
    }
    // Raw counts, not scaled values, are the default for instantaneous reads.
    EXPECT_TRUE(control<QRadioButton>("OpSinEscalar")->isChecked());
    EXPECT_FALSE(control<QWidget>("picInfo")->isVisible());
    EXPECT_FALSE(control<QWidget>("PicSinDatosInst")->isVisible());
    QStringList columnas;
    for (int c = 0; c < lista()->model()->columnCount(); ++c)
        columnas << lista()->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(columnas, QStringList({"Fecha", "Hora", "Canal", "Descripción", "Valor", "Unidad", "Tipo de Dato"}));
    EXPECT_EQ(accion("mnuDatosGuardarComo")->shortcut(), QKeySequence(QStringLiteral("Ctrl+G")));
    EXPECT_EQ(accion("mnudatosPrint")->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    EXPECT_FALSE(accion("mnuDatosAbrir")->isVisible());
    EXPECT_FALSE(accion("mnuExportData")->isVisible());
    const std::pair<const char*, const char*> botones[] = {
        {"Open", "Abrir"}, {"Save", "Guardar"}, {"Export", "Exportar datos"}, {"Print", "Imprimir"},
        {"Sort Ascending", "Orden Ascendente"}, {"Sort Descending", "Orden Descendente"}, {"Help", "Ayuda"},
        {"Help What's This", "¿Qué es Esto?"}};
    for (const auto& [clave, consejo] : botones) {
        QAction* a = accion(clave);
        ASSERT_TRUE(a) << clave;
        EXPECT_EQ(a->toolTip(), QString::fromUtf8(consejo));
    }
    // Save and print wait for a read; open and export are never offered.
    for (const char* n : {"Save", "Print", "Open", "Export", "mnuDatosGuardarComo", "mnudatosPrint"})
        EXPECT_FALSE(accion(n)->isEnabled()) << n;
}

TEST_F(Datos, CanalesDeLaConfiguracion)
{
    struct Caso {
        RecordsetPtr cfg;
        QStringList textos;
    };
    // A null configuration and an empty one both fall back to the generic names EA1 to EA4; only
    // the four-channel configuration supplies descriptions.
    const Caso casos[] = {{nullptr, {"EA1", "EA2", "EA3", "EA4"}},
                          {Configuracion({}), {"EA1", "EA2", "EA3", "EA4"}},
                          {ConfiguracionCuatro(), {"Nivel", "Caudal", "Presión", "Temperat."}}};
    for (const Caso& c : casos) {
        ventana->setRecordEAs(c.cfg);
        QComboBox* canales = control<QComboBox>("Canales");
        QStringList textos;
        for (int i = 0; i < canales->count(); ++i) {
            textos << canales->itemText(i);
            // The item data is the 1-based channel number, whatever text the item shows.
            EXPECT_EQ(canales->itemData(i).toInt(), i + 1);
        }
        EXPECT_EQ(textos, c.textos);
        EXPECT_EQ(canales->currentData().toInt(), 1);
        // The getter hands back the very pointer given to the setter, nullptr included.
        EXPECT_EQ(ventana->RecordEAs(), c.cfg);
    }
}

TEST_F(Datos, CanalesDeUnaListaDeTipos)
{
    RecordsetPtr dat = Recordset::create();
    dat->appendField(QStringLiteral("Tipo"), FieldType::Integer);
    dat->appendField(QStringLiteral("Canal"), FieldType::Integer);
    dat->open();
    // Pairs of (Tipo, Canal); of these eight rows only four produce items, labelled by channel
    // number, an underscore and a type name, in the order of the rows.
    const std::pair<int, int> filas[] = {{4, 1}, {0, 2}, {5, 3}, {7, 4}, {2, 0}, {3, 6}, {6, 7}, {1, 8}};
    for (const auto& [tipo, canal] : filas) {
        dat->addNew();
        dat->setValue(0, tipo);
        dat->setValue(1, canal);
    }
    dat->updateBatch();
    ventana->CargarCanales(dat);
    QComboBox* canales = control<QComboBox>("Canales");
    QStringList textos;
    for (int i = 0; i < canales->count(); ++i)
        textos << canales->itemText(i);
    EXPECT_EQ(textos, QStringList({"2_Limnimetro", "3_Pluviometro", "6_DireccionViento", "8_Meteorologico"}));
    EXPECT_EQ(canales->currentText(), QStringLiteral("2_Limnimetro"));
}

TEST_F(Datos, OrdenAscendenteYDescendente)
{
    // The trailing 26, 3, 5 show as 05/03/2026; the lines stay in insertion order (5th, 7th, 6th)
    // until a sort button is pressed.
    listaHistorica({{0, 3, {1, 0, 0, 0}, 26, 3, 5}, {1, 3, {2, 0, 0, 0}, 26, 3, 7}, {2, 3, {3, 0, 0, 0}, 26, 3, 6}});
    auto primeras = [&] {
        QStringList f;
        for (int i = 0; i < lineas(); ++i)
            f << texto(i, 0);
        return f;
    };
    EXPECT_EQ(primeras(), QStringList({"05/03/2026", "07/03/2026", "06/03/2026"}));
    accion("Sort Descending")->trigger();
    EXPECT_EQ(primeras(), QStringList({"07/03/2026", "06/03/2026", "05/03/2026"}));
    accion("Sort Ascending")->trigger();
    EXPECT_EQ(primeras(), QStringList({"05/03/2026", "06/03/2026", "07/03/2026"}));
}

// The sort buttons order the lines by date and time: records of one day differ only in
// their time, and a date shown as dd/mm/yyyy does not sort as text across a month or year.
TEST_F(Datos, OrdenPorFechaYHora)
{
    // The records are inserted in chronological order and cross a year and a month: compared as
    // text, "31/12/2025" would come after "01/01/2026", and the two records of 01/01 differ only
    // in their time.
    listaHistorica({{0, 4, {1, 0, 0, 0}, 25, 12, 31, 23, 45},
                    {1, 4, {2, 0, 0, 0}, 26, 1, 1, 0, 0},
                    {2, 4, {3, 0, 0, 0}, 26, 1, 1, 0, 15},
                    {3, 4, {4, 0, 0, 0}, 26, 2, 1, 9, 30}});
    auto momentos = [&] {
        QStringList f;
        for (int i = 0; i < lineas(); ++i)
            f << texto(i, 0) + QLatin1Char(' ') + texto(i, 1);
        return f;
    };
    const QStringList cronologico = {"31/12/2025 23:45", "01/01/2026 00:00", "01/01/2026 00:15",
                                     "01/02/2026 09:30"};
    // Descending runs first because the insertion order is already chronological, so a passing
    // ascending check alone would prove nothing.
    accion("Sort Descending")->trigger();
    QStringList inverso = cronologico;
    std::reverse(inverso.begin(), inverso.end());
    EXPECT_EQ(momentos(), inverso);
    accion("Sort Ascending")->trigger();
    EXPECT_EQ(momentos(), cronologico);
}

TEST_F(Datos, TodosLosCanalesDeshabilitaLaListaDeCanales)
{
    // Each click toggles the box; while all channels are chosen the channel list is disabled.
    control<QCheckBox>("CTodos")->click();
    EXPECT_FALSE(control<QComboBox>("Canales")->isEnabled());
    control<QCheckBox>("CTodos")->click();
    EXPECT_TRUE(control<QComboBox>("Canales")->isEnabled());
}

TEST_F(Datos, RegistroInicialSoloCifras)
{
    int pitidos = 0;
    // Each refused keystroke calls the beep handler, so the counter tells how many keys were
    // refused.
    ui::setBeepHandler([&] { ++pitidos; });
    QLineEdit* caja = control<QLineEdit>("DatosALeer");
    caja->clear();
    // 'b' and the space are refused, leaving "123" and two beeps; the handler is reset at the end
    // so later tests are not affected.
    QTest::keyClicks(caja, QStringLiteral("1b2 3"));
    EXPECT_EQ(caja->text(), QStringLiteral("123"));
    EXPECT_EQ(pitidos, 2);
    ui::setBeepHandler({});
}

TEST_F(Datos, ListaDeInstantaneos)
{
    // A fixed clock makes the date and time columns predictable; only hours and minutes are shown
    // (14:07), and the override is cleared right after the record set is built.
    rt::setNowOverride(QDateTime(QDate(2026, 12, 14), QTime(14, 7, 33)));
    // Of the eight words, the last four are the scaled values: 100 with Nivel's two decimals shows
    // as "1", and 65535, read as signed 16-bit, shows as "-1" for Temperat.
    RecordsetPtr rs = modRTU::PresentacionDatosInstantaneos(DatosIns({1, 2, 3, 4, 100, 200, 300, 65535}),
                                                            ConfiguracionCuatro(), true);
    rt::setNowOverride(QDateTime());
    ventana->CargarListaInstantaneos(rs);
    ASSERT_EQ(lineas(), 4);
    // Instantaneous lines name the channel "EA 1" with a space, while historical lines use "EA1".
    EXPECT_EQ(linea(0), QStringList({"14/12/2026", "14:07", "EA 1", "Nivel", "1", "m", "Dato instantaneo"}));
    EXPECT_EQ(linea(3), QStringList({"14/12/2026", "14:07", "EA 4", "Temperat.", "-1", "°C", "Dato instantaneo"}));
    // Only column 4, the value, is right-aligned.
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(bool(lista()->model()->index(0, c).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight), c == 4)
            << c;
    // The filler closes the record set.
    EXPECT_THROW(rs->moveFirst(), RuntimeError);
}

TEST_F(Datos, ListaDeHistoricosConFechaIlegible)
{
    // The second record is dated 31 February, which is no real date: it is shown unpadded as
    // "31/2/2026", while real dates show as dd/mm/yyyy.
    RecordsetPtr rs = modRTU::PresentacionDatosHistoricos(
        DatosHisto({{0, 3, {1, 0, 0, 0}, 26, 3, 5, 7, 5}, {1, 3, {2, 0, 0, 0}, 26, 2, 31, 0, 0},
                    {2, 3, {3, 0, 0, 0}, 26, 12, 1, 23, 59}}),
        ConfiguracionCuatro(), 1, 0);
    ventana->CargarListaHistorico(rs);
    ASSERT_EQ(lineas(), 3);
    // A raw 1 with Nivel's two decimals shows as "0.01".
    EXPECT_EQ(linea(0), QStringList({"05/03/2026", "07:05", "EA1", "Nivel", "0.01", "m", "Dato Histórico"}));
    EXPECT_EQ(linea(1)[0], QStringLiteral("31/2/2026"));
    EXPECT_EQ(linea(2)[0], QStringLiteral("01/12/2026"));
    EXPECT_THROW(rs->moveFirst(), RuntimeError);

    // An empty read gives an empty list rather than an error.
    ventana->CargarListaHistorico(modRTU::PresentacionDatosHistoricos(DatosHisto({}), ConfiguracionCuatro(), 1, 0));
    EXPECT_EQ(lineas(), 0);
}

TEST_F(Datos, ListaDeHistoricosConCampoQueFaltaSeRegistraYSeRelanza)
{
    RecordsetPtr rs = Recordset::create();
    // None of the six fields holds the value, so the filler fails on its first row.
    for (const char* n : {"Fecha", "Hora", "Canal", "Unidad", "TipoDato", "Descripcion"})
        rs->appendField(QString::fromLatin1(n), FieldType::VarChar, 50);
    rs->open();
    rs->addNew();
    rs->setValue(QStringLiteral("Fecha"), QStringLiteral("1/1/2026"));
    rs->updateBatch();
    // The error is rethrown after it is logged under the form and procedure names; the list stays
    // empty and the record set is still closed.
    EXPECT_THROW(ventana->CargarListaHistorico(rs), RuntimeError);
    EXPECT_EQ(lineas(), 0);
    EXPECT_FALSE(rs->isOpen());
    EXPECT_TRUE(carpeta.log().contains("\"frmDatos\",\"CargarListaHistorico\""));
}

TEST_F(Datos, RegistroInicialAcotadoPorLaMemoria)
{
    // With the RTU switched off the read itself fails, but the start record is bounded by the
    // memory before that, which is all this test looks at.
    rtu.setSwitchedOff(true);
    abrir(120);
    // The last record is number count minus one, so with 120 records both 500 and 120 become 119,
    // while 119 and 0 stay as written.
    const std::pair<const char*, const char*> casos[] = {{"500", "119"}, {"120", "119"}, {"119", "119"}, {"0", "0"}};
    for (const auto& [escrito, leido] : casos) {
        control<QLineEdit>("DatosALeer")->setText(QString::fromLatin1(escrito));
        control<QPushButton>("cmd_0")->click();
        EXPECT_EQ(control<QLineEdit>("DatosALeer")->text(), QString::fromLatin1(leido)) << escrito;
    }
}

TEST_F(Datos, RegistroInicialVacioTerminaConElMensajeGeneral)
{
    abrir(40000);
    control<QCheckBox>("BorrarCartucho")->setChecked(true);
    // An empty start record ends with the general Critical message before any request or erase, is
    // logged under "cmd_Click( 0 )", and leaves the wait panel hidden.
    control<QLineEdit>("DatosALeer")->setText(QString());
    control<QPushButton>("cmd_0")->click();
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_TRUE(mensajes.shown()[0].text.startsWith(QStringLiteral("La operación solicitada no puede completarse\n[ ")))
        << mensajes.shown()[0].text.toStdString();
    EXPECT_EQ(mensajes.shown()[0].icon, MessageIcon::Critical);
    EXPECT_EQ(mensajes.shown()[0].title, QStringLiteral("Datos de la UTR"));
    EXPECT_TRUE(rtu.requestLog().isEmpty());
    EXPECT_EQ(rtu.eraseCount(), 0);
    EXPECT_TRUE(carpeta.log().contains("\"frmDatos\",\"cmd_Click( 0 )\""));
    EXPECT_FALSE(control<QWidget>("picInfo")->isVisible());
}

// A start record that is no number, or that no 16-bit record number can hold, is refused by
// the box's name before anything is asked of the RTU.
TEST_F(Datos, RegistroInicialQueNoEsNumeroOEsDemasiadoGrandeSeRechazaNombrandoLaCaja)
{
    abrir(40000);
    control<QCheckBox>("BorrarCartucho")->setChecked(true);
    const QString noEsNumero = QStringLiteral("El valor de Traer desde registro no es un número válido");
    const QString fueraDeRango =
        QStringLiteral("El valor de Traer desde registro está fuera del rango que admite la UTR");
    // 32768 is one past the largest signed 16-bit number; 39999 fits in the 40000-record memory
    // yet is still refused, so the 16-bit check is separate from the memory bound.
    const std::pair<const char*, QString> casos[] = {
        {"12abc", noEsNumero}, {"1..2", noEsNumero}, {"3 00", noEsNumero},
        {"32768", fueraDeRango}, {"39999", fueraDeRango}, {"99999999999999999999", fueraDeRango},
    };
    for (const auto& [texto, mensaje] : casos) {
        mensajes.clear();
        control<QLineEdit>("DatosALeer")->setText(QString::fromLatin1(texto));
        control<QPushButton>("cmd_0")->click();
        ASSERT_EQ(mensajes.shown().size(), 1u) << texto;
        EXPECT_EQ(mensajes.shown()[0].text, mensaje) << texto;
        EXPECT_EQ(mensajes.shown()[0].title, QStringLiteral("Datos de la UTR")) << texto;
    }
    EXPECT_TRUE(rtu.requestLog().isEmpty());
    EXPECT_EQ(rtu.eraseCount(), 0);
    EXPECT_FALSE(control<QWidget>("picInfo")->isVisible());
}

TEST_F(Datos, MemoriaVaciaNoPideNadaAlEquipo)
{
    abrir(0);
    ventana->show();
    control<QCheckBox>("BorrarCartucho")->setChecked(true);
    // The menu entry follows the disabled button; the read itself asks for nothing either.
    EXPECT_FALSE(accion("mnuDatHistoricos")->isEnabled());
    // cmd_Click is called directly because the button is disabled; with no records nothing is
    // requested, no message is shown, and only the no-data panel appears.
    ventana->cmd_Click(0);
    EXPECT_TRUE(rtu.requestLog().isEmpty());
    EXPECT_TRUE(mensajes.shown().empty());
    EXPECT_TRUE(control<QWidget>("PicSinDatosInst")->isVisible());
    EXPECT_FALSE(control<QWidget>("picInfo")->isVisible());
}

TEST_F(Datos, LecturaSinRespuestaMuestraElAvisoSinDatos)
{
    // A switched-off RTU gives the "no puede ser completada" wording, which differs from the
    // general "no puede completarse" message used for input and save errors.
    rtu.setSwitchedOff(true);
    abrir(20);
    ventana->show();
    EXPECT_TRUE(accion("mnuDatHistoricos")->isEnabled());
    control<QCheckBox>("BorrarCartucho")->setChecked(true);
    control<QPushButton>("cmd_0")->click();
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_TRUE(mensajes.shown()[0].text.startsWith(QStringLiteral("La operación solicitada no puede ser completada\n[")));
    EXPECT_TRUE(control<QWidget>("PicSinDatosInst")->isVisible());
    // Nothing read, nothing erased: the erase question is not asked.
    EXPECT_EQ(rtu.eraseCount(), 0);
    // A failed historical read still leaves the window in historical mode with Save enabled, and
    // both the preparation and the read are logged.
    EXPECT_TRUE(ventana->MostrandoHistoricos());
    EXPECT_TRUE(accion("Save")->isEnabled());
    EXPECT_TRUE(carpeta.log().contains("\"frmDatos\",\"PrepararDatosHistoricos\""));
    EXPECT_TRUE(carpeta.log().contains("\"frmDatos\",\"LeerDatosHistoricos\""));

    mensajes.clear();
    // The instantaneous read fails in the same way and switches the mode away from historical.
    control<QPushButton>("DatosInst")->click();
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_TRUE(mensajes.shown()[0].text.startsWith(QStringLiteral("La operación solicitada no puede ser completada\n[")));
    EXPECT_TRUE(control<QWidget>("PicSinDatosInst")->isVisible());
    EXPECT_TRUE(ventana->MostrandoInstantaneos());
    EXPECT_FALSE(ventana->MostrandoHistoricos());
}

TEST(ListaTexto, LineasYCamposSeparados)
{
    struct Caso {
        QStringList titulos;
        std::vector<QStringList> filas;
        QString texto;
    };
    const QStringList cab = {"A", "B"};
    // With no rows, only the titles and the header are written; a tab inside a field becomes one
    // space, and each of CR and LF becomes one space, so "c\r\nd" turns into "c  d"; lines are
    // joined with CRLF and no trailing CRLF is added.
    const Caso casos[] = {
        {{"T"}, {}, "T\r\nA\tB"},
        {{"T", "Fecha: x"}, {{"1", "2"}, {"3", "4"}}, "T\r\nFecha: x\r\nA\tB\r\n1\t2\r\n3\t4"},
        {{"T"}, {{"a\tb", "c\r\nd"}}, "T\r\nA\tB\r\na b\tc  d"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(listas::ArmarListaExportada(c.titulos, cab, c.filas), c.texto);
}

TEST(ListaTexto, GuardarTextoEnUtf8YSinArchivoAMedias)
{
    auto dir = testsupport::makeTempDir();
    const QString ruta = dir->filePath(QStringLiteral("datos.txt"));
    ASSERT_TRUE(UtilArchivos::GuardarTexto(QStringLiteral("Descripción\t°C"), ruta));
    // The expected bytes are the UTF-8 form of the text, with no byte-order mark.
    EXPECT_EQ(testsupport::readFile(ruta), QByteArray("Descripci\xc3\xb3n\t\xc2\xb0" "C"));
    // A path in a folder that does not exist makes the save return false rather than leave a
    // partial file.
    EXPECT_FALSE(UtilArchivos::GuardarTexto(QStringLiteral("x"), dir->filePath(QStringLiteral("no/existe.txt"))));
}

TEST(ListaTexto, ImpresionEnPdfSoloEnLaImpresoraInstalada)
{
    auto dir = testsupport::makeTempDir();
    const QString pdf = dir->filePath(QStringLiteral("lista.pdf"));
    int buscadas = 0;
    // The lookup hook is asked for each print; only "PDF" yields a printer, and that printer
    // writes a PDF file into the temporary folder.
    listas::InstalarBuscadorImpresora([&](const QString& nombre) -> std::unique_ptr<QPrinter> {
        ++buscadas;
        if (nombre != QStringLiteral("PDF"))
            return nullptr;
        auto printer = std::make_unique<QPrinter>();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return printer;
    });
    QString texto = QStringLiteral("Datos históricos de la UTR\r\nFecha\tHora");
    for (int i = 0; i < 200; ++i)
        texto += QStringLiteral("\r\n05/03/2026\t07:05\tEA1\tNivel\t%1\tm\tDato Histórico").arg(i);
    QtSalidaImpresion salida;
    // An unknown printer name yields nullptr from the hook, so nothing is written.
    salida.imprimir(QStringLiteral("Retirada"), texto);
    EXPECT_FALSE(QFile::exists(pdf));
    salida.imprimir(QStringLiteral("PDF"), texto);
    // The hook is cleared before the checks so no later test uses it.
    listas::InstalarBuscadorImpresora({});
    EXPECT_EQ(buscadas, 2);
    const QByteArray bytes = testsupport::readFile(pdf);
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // Two hundred lines need more than one page.
    EXPECT_GE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 2);
}

TEST_F(Datos, CamposConTabuladorNoRompenLasColumnas)
{
    rtu.setSwitchedOff(true);
    abrir(3);
    // The failed read marks the list as historical, so the filler and the export that follow use
    // the historical title.
    control<QPushButton>("cmd_0")->click();
    ventana->CargarListaHistorico(modRTU::PresentacionDatosHistoricos(
        DatosHisto({{0, 1, {1, 0, 0, 0}}}), Configuracion({{"Pozo\t2", "m\r\n", 0}}), 1, 0));
    const QString ruta = carpeta.dir.filePath(QStringLiteral("t.txt"));
    ASSERT_TRUE(ventana->ExportarLista(ruta));
    const QList<QByteArray> lineas = testsupport::readFile(ruta).split('\n');
    // Title, header and one row; splitting on '\n' gives three pieces because there is no trailing
    // newline.
    ASSERT_EQ(lineas.size(), 3);
    EXPECT_EQ(lineas[2], QByteArray("05/03/2026\t07:05\tEA1\tPozo 2\t1\tm  \tDato Hist\xc3\xb3rico"));
}

TEST_F(Datos, GuardarListaVaciaNoEscribeNada)
{
    const QString ruta = carpeta.dir.filePath(QStringLiteral("vacia.txt"));
    // An empty list returns false without creating the file or showing a message.
    EXPECT_FALSE(ventana->ExportarLista(ruta));
    EXPECT_FALSE(QFile::exists(ruta));
    EXPECT_TRUE(mensajes.shown().empty());
}

TEST_F(Datos, GuardarComoEscribeLaListaYCancelarNoTocaNada)
{
    rtu.setSwitchedOff(true);
    abrir(3);
    control<QPushButton>("cmd_0")->click();  // marks the list as historical; the read fails
    mensajes.clear();
    // 1234 with two decimals shows as 12.34, and 65535, read as signed, shows as -0.01; the first
    // record leaves its date and time to Registro's defaults, which show as 05/03/2026 07:05.
    listaHistorica({{0, 3, {1234, 0, 0, 0}}, {1, 3, {65535, 0, 0, 0}, 26, 3, 6, 0, 15}});
    const QString ruta = carpeta.dir.filePath(QStringLiteral("datos.txt"));
    // The runner handles the next modal dialog: it points the file dialog at the test folder,
    // types the name and accepts.
    runner.then([&](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("dlgGuardar"));
        auto& fd = static_cast<QFileDialog&>(d);
        fd.setDirectory(carpeta.dir.path());
        fd.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("datos.txt"));
        QMetaObject::invokeMethod(&fd, "accept");
    });
    accion("Save")->trigger();
    EXPECT_EQ(mensajes.texts(), QStringList({"La lista ha sido exportada con éxito"}));
    EXPECT_EQ(dialogo.dialogTitle, QStringLiteral("Guardar como ..."));
    // The filter is passed in description|pattern form.
    EXPECT_EQ(dialogo.filter, QStringLiteral("Texto (delimitado por tabuladores)(*.txt)|*.txt"));
    // The historical title carries a trailing space and no date line, unlike the instantaneous
    // one; the last row has no CRLF after it.
    const QByteArray esperado =
        "Datos hist\xc3\xb3ricos \r\n"
        "Fecha\tHora\tCanal\tDescripci\xc3\xb3n\tValor\tUnidad\tTipo de Dato\r\n"
        "05/03/2026\t07:05\tEA1\tNivel\t12.34\tm\tDato Hist\xc3\xb3rico\r\n"
        "06/03/2026\t00:15\tEA1\tNivel\t-0.01\tm\tDato Hist\xc3\xb3rico";
    EXPECT_EQ(testsupport::readFile(ruta), esperado);

    // A cancel leaves the file and shows nothing.
    listaHistorica({{0, 3, {1, 0, 0, 0}}});
    mensajes.clear();
    // Rejecting the dialog writes nothing and shows nothing, so the file keeps its earlier
    // contents.
    runner.then([](QDialog& d) { d.reject(); });
    accion("mnuDatosGuardarComo")->trigger();
    EXPECT_TRUE(mensajes.shown().empty());
    EXPECT_EQ(testsupport::readFile(ruta), esperado);
}

TEST_F(Datos, GuardarEnUnaCarpetaQueNoExisteLoInforma)
{
    listaHistorica({{0, 1, {1, 0, 0, 0}}});
    EXPECT_FALSE(ventana->ExportarLista(carpeta.dir.filePath(QStringLiteral("no/existe.txt"))));
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_TRUE(mensajes.shown()[0].text.startsWith(QStringLiteral("La operación solicitada no puede completarse\n[ ")));
    // A failed save is reported with the Information icon, whereas an empty start record uses
    // Critical.
    EXPECT_EQ(mensajes.shown()[0].icon, MessageIcon::Information);
    EXPECT_TRUE(carpeta.log().contains("\"frmDatos\",\"ExportarLista\""));
}

TEST_F(Datos, ImprimirPideImpresoraYHaceUnTrabajoPorCopia)
{
    ImpresorasDePrueba impresoras;
    ScriptedPrinterService dialogoImpresora;
    rtu.setSwitchedOff(true);
    abrir(3);
    control<QPushButton>("cmd_0")->click();
    listaHistorica({{0, 1, {1, 0, 0, 0}}});
    mensajes.clear();

    // A cancelled printer dialog prints nothing and stores no printer name.
    dialogoImpresora.cancel();
    accion("Print")->trigger();
    EXPECT_TRUE(impresoras.trabajos.empty());
    EXPECT_TRUE(modRTU::Estado().NombreImpresora.isEmpty());

    dialogoImpresora.choose(QStringLiteral("Oficina"));
    // The copies set in the shared dialog become separate print jobs, each with the full text.
    dialogo.copies = 3;
    accion("mnudatosPrint")->trigger();
    ASSERT_EQ(impresoras.trabajos.size(), 3u);
    for (const auto& [impresora, texto] : impresoras.trabajos) {
        EXPECT_EQ(impresora, QStringLiteral("Oficina"));
        EXPECT_TRUE(texto.startsWith(QStringLiteral("Datos históricos de la UTR\r\nFecha\tHora\t")));
        EXPECT_TRUE(texto.endsWith(QStringLiteral("\tNivel\t0.01\tm\tDato Histórico")));
    }
    // The printer stays chosen: no second dialog.
    EXPECT_EQ(dialogoImpresora.dialogFlags().size(), 2u);

    // A printer that is no longer installed prints nothing.
    impresoras.trabajos.clear();
    // A stored name that is no longer installed is printed to without a dialog, and the recorder
    // drops the job silently.
    modRTU::Estado().NombreImpresora = QStringLiteral("Retirada");
    accion("Print")->trigger();
    EXPECT_TRUE(impresoras.trabajos.empty());
    EXPECT_TRUE(mensajes.shown().empty());
}

TEST_F(Datos, SinImpresoraLosDosComandosAvisanSobreLaVentanaConSuTitulo)
{
    ScriptedPrinterService dialogoImpresora;
    // With no printers installed, both the print entry and the setup entry only warn.
    dialogoImpresora.setInstalled({});
    rtu.setSwitchedOff(true);
    abrir(3);
    // A read enables the printing; its list then holds one line.
    control<QPushButton>("cmd_0")->click();
    listaHistorica({{0, 1, {1, 0, 0, 0}}});
    ventana->show();
    // Whichever window the system holds as active, the message belongs to the data window.
    QApplication::setActiveWindow(nullptr);
    pruebas_comunes::MensajesSobreVentana sobreVentana;
    for (const char* entrada : {"mnudatosPrint", "mnuPrintConfig"}) {
        sobreVentana.clear();
        accion(entrada)->trigger();
        ASSERT_EQ(sobreVentana.shown().size(), 1u) << entrada;
        EXPECT_EQ(sobreVentana.shown()[0].text, QStringLiteral("No hay ninguna impresora instalada.")) << entrada;
        EXPECT_EQ(sobreVentana.shown()[0].title, QStringLiteral("Datos de la UTR")) << entrada;
        EXPECT_EQ(sobreVentana.ventanas[0], ventana.get()) << entrada;
    }
    EXPECT_TRUE(modRTU::Estado().NombreImpresora.isEmpty());
}

TEST_F(Datos, ConfigurarImpresoraGuardaLaElegida)
{
    ImpresorasDePrueba impresoras;
    ScriptedPrinterService dialogoImpresora;
    dialogoImpresora.choose(QStringLiteral("Taller"));
    accion("mnuPrintConfig")->trigger();
    EXPECT_EQ(modRTU::Estado().NombreImpresora, QStringLiteral("Taller"));
    EXPECT_EQ(dialogo.dialogTitle, QStringLiteral("Configurar Impresora"));
    // The printer dialog is opened once, with the flag value the setup entry passes.
    EXPECT_EQ(dialogoImpresora.dialogFlags(), std::vector<int>({64}));
    // Cancelling the setup keeps the printer chosen before.
    dialogoImpresora.cancel();
    accion("mnuPrintConfig")->trigger();
    EXPECT_EQ(modRTU::Estado().NombreImpresora, QStringLiteral("Taller"));
}

TEST_F(Datos, AyudaYCerrar)
{
    // The runner acts while the window runs modally; the close button ends the run, so the four
    // help requests come first.
    runner.then([](QDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("cmdAyuda"))->click();
        d.findChild<QAction*>(QStringLiteral("mnuHelpContents"))->trigger();
        d.findChild<QAction*>(QStringLiteral("mnuHelpSearch"))->trigger();
        d.findChild<QAction*>(QStringLiteral("mnuHelpQue"))->trigger();
        d.findChild<QPushButton*>(QStringLiteral("cmd_1"))->click();
    });
    DialogRunner::current().run(*ventana);
    EXPECT_FALSE(ventana->isVisible());
    ASSERT_EQ(ayuda.calls().size(), 4u);
    // The help button passes a numeric context, while the three menu entries pass names.
    EXPECT_EQ(ayuda.calls()[0].context, 6);
    EXPECT_EQ(ayuda.calls()[1].what, QStringLiteral("contenido"));
    EXPECT_EQ(ayuda.calls()[2].what, QStringLiteral("buscar"));
    EXPECT_EQ(ayuda.calls()[3].what, QStringLiteral("queEsEsto"));
}


// Four records per hour on 05/03/2026: record i is at hour i/4 and minute (i%4)*15, so record 19
// is at 04:45, and its four inputs are 100+i, -5-i, i and 1000*i.
QList<rtusim::RtuRecord> RegistrosDePrueba(int cantidad)
{
    QList<rtusim::RtuRecord> lista;
    for (int i = 0; i < cantidad; ++i) {
        rtusim::RtuRecord r;
        r.anio = 26;
        r.mes = 3;
        r.dia = 5;
        r.hora = quint8(i / 4);
        r.minutos = quint8((i % 4) * 15);
        r.ea = {qint16(100 + i), qint16(-5 - i), qint16(i), qint16(1000 * i)};
        lista.append(r);
    }
    return lista;
}

TEST_F(Datos, HistoricoDeUnCanalEnVariasPaginas)
{
    rtu.setRecords(RegistrosDePrueba(20));
    abrir(20);
    ventana->show();
    // Caudal has one decimal: record 0's second input, -5, shows as -0.5, and record 19's, -24,
    // shows as -2.4.
    control<QComboBox>("Canales")->setCurrentIndex(1);  // Caudal, 1 decimal
    bool esperaVisible = false;
    // Remembers whether the wait panel was visible while any request was served; it must be hidden
    // again once the read ends.
    QObject::connect(&rtu, &RtuSimulator::requestReceived, ventana.get(), [&] {
        esperaVisible = esperaVisible || control<QWidget>("picInfo")->isVisible();
    });
    control<QPushButton>("cmd_0")->click();
    EXPECT_TRUE(esperaVisible);
    EXPECT_FALSE(control<QWidget>("picInfo")->isVisible());
    EXPECT_FALSE(control<QWidget>("PicSinDatosInst")->isVisible());
    EXPECT_TRUE(mensajes.shown().empty()) << mensajes.texts().join(QStringLiteral("|")).toStdString();
    ASSERT_EQ(lineas(), 20);
    EXPECT_EQ(linea(0), QStringList({"05/03/2026", "00:00", "EA2", "Caudal", "-0.5", "m3/h", "Dato Histórico"}));
    EXPECT_EQ(linea(19), QStringList({"05/03/2026", "04:45", "EA2", "Caudal", "-2.4", "m3/h", "Dato Histórico"}));
    int paginas = 0;
    for (const QString& p : rtu.requestLog())
        paginas += p.mid(3, 2) == QStringLiteral("85");
    EXPECT_GE(paginas, 3);
    EXPECT_TRUE(accion("Save")->isEnabled());
    EXPECT_TRUE(accion("mnudatosPrint")->isEnabled());
}

TEST_F(Datos, HistoricoDeTodosLosCanalesDesdeUnRegistroYBorrado)
{
    rtu.setRecords(RegistrosDePrueba(20));
    abrir(20);
    control<QCheckBox>("CTodos")->click();
    control<QCheckBox>("BorrarCartucho")->setChecked(true);
    // From record 18 with all channels, records 18 and 19 give 2 × 4 = 8 lines; for example EA1
    // 118 shows as 1.18, EA2 -23 as -2.3, EA3 18 as 0.018 and EA4 18000 as 18000.
    control<QLineEdit>("DatosALeer")->setText(QStringLiteral("18"));
    mensajes.answer(MessageAnswer::Yes);
    control<QPushButton>("cmd_0")->click();
    ASSERT_EQ(lineas(), 8);
    QStringList canales;
    for (int i = 0; i < 8; ++i)
        canales << linea(i)[2] + QLatin1Char('=') + linea(i)[4];
    EXPECT_EQ(canales, QStringList({"EA1=1.18", "EA2=-2.3", "EA3=0.018", "EA4=18000",
                                    "EA1=1.19", "EA2=-2.4", "EA3=0.019", "EA4=19000"}));
    // Erasing asks for confirmation after the read and reports "Memoria borrada" once the RTU has
    // erased.
    EXPECT_EQ(mensajes.texts(), QStringList({"Confirma borrar los datos\n¿Desea continuar?", "Memoria borrada"}));
    EXPECT_EQ(rtu.eraseCount(), 1);
}

TEST_F(Datos, BorradoTrasLaLecturaSegunLaRespuesta)
{
    rtu.setRecords(RegistrosDePrueba(3));
    abrir(3);
    control<QCheckBox>("BorrarCartucho")->setChecked(true);
    // No: nothing is erased.
    mensajes.answer(MessageAnswer::No);
    control<QPushButton>("cmd_0")->click();
    EXPECT_EQ(mensajes.texts(), QStringList({"Confirma borrar los datos\n¿Desea continuar?"}));
    EXPECT_EQ(rtu.eraseCount(), 0);
    EXPECT_EQ(lineas(), 3);

    // Yes, and the RTU does not answer the erase: the requests of the read (as many as the
    // first read made) are answered, the erase is not.
    const int peticionesLectura = rtu.requestLog().size();
    mensajes.clear();
    rtu.queueFault(RtuSimulator::Fault::None, peticionesLectura);
    rtu.queueFault(RtuSimulator::Fault::Silence, 4);
    mensajes.answer(MessageAnswer::Yes);
    control<QPushButton>("cmd_0")->click();
    EXPECT_EQ(lineas(), 3);
    ASSERT_EQ(mensajes.shown().size(), 2u);
    EXPECT_EQ(mensajes.shown()[1].text, QStringLiteral("Error borrando memoria\nVerifique el conexionado"));
    EXPECT_EQ(mensajes.shown()[1].icon, MessageIcon::Critical);
    EXPECT_EQ(rtu.eraseCount(), 0);
    // No queued fault is left over: every normal reply and every silence was used up.
    EXPECT_EQ(rtu.pendingFaults(), 0);
}

TEST_F(Datos, HistoricoGuardadoEnArchivo)
{
    rtu.setRecords(RegistrosDePrueba(3));
    abrir(3);
    control<QPushButton>("cmd_0")->click();
    const QString ruta = carpeta.dir.filePath(QStringLiteral("h.txt"));
    ASSERT_TRUE(ventana->ExportarLista(ruta));
    const QList<QByteArray> lineas = testsupport::readFile(ruta).split('\n');
    // Title, header and three rows; each piece before the last keeps the '\r' of its CRLF.
    ASSERT_EQ(lineas.size(), 5);
    EXPECT_EQ(lineas[0], QByteArray("Datos hist\xc3\xb3ricos \r"));
    // Record 2 is at 00:30, and its first input, 102, shows as 1.02 with Nivel's two decimals.
    EXPECT_EQ(lineas[4], QByteArray("05/03/2026\t00:30\tEA1\tNivel\t1.02\tm\tDato Hist\xc3\xb3rico"));
}

TEST_F(Datos, InstantaneosEscaladosYEnCuentas)
{
    // The first four words are the raw counts and the last four the scaled values: 1234 → 12.34
    // (two decimals), 65521 → -15 → -1.5 (one), 7 → 0.007 (three), 65535 → -1 (none).
    const quint16 registros[8] = {1000, 2000, 3000, 4000, 1234, 65521, 7, 65535};
    for (int i = 0; i < 8; ++i)
        rtu.setInputRegister(i, registros[i]);
    abrir(0);
    control<QPushButton>("DatosInst")->click();
    ASSERT_EQ(lineas(), 4);
    QStringList valores;
    for (int i = 0; i < 4; ++i)
        valores << linea(i)[4];
    EXPECT_EQ(valores, QStringList({"1000", "2000", "3000", "4000"}));
    EXPECT_TRUE(ventana->MostrandoInstantaneos());

    control<QRadioButton>("OpEscalados")->setChecked(true);
    // The menu entry repeats the instantaneous read, this time with the scaled option chosen.
    accion("mnuDatosInst")->trigger();
    valores.clear();
    for (int i = 0; i < 4; ++i)
        valores << linea(i)[4];
    EXPECT_EQ(valores, QStringList({"12.34", "-1.5", "0.007", "-1"}));
    EXPECT_EQ(linea(0)[2], QStringLiteral("EA 1"));
    EXPECT_TRUE(accion("Save")->isEnabled());

    const QString ruta = carpeta.dir.filePath(QStringLiteral("i.txt"));
    ASSERT_TRUE(ventana->ExportarLista(ruta));
    const QList<QByteArray> lineas = testsupport::readFile(ruta).split('\n');
    // Title, a "Fecha: " line, the header and four rows; only instantaneous exports carry the date
    // line.
    ASSERT_EQ(lineas.size(), 7);
    EXPECT_EQ(lineas[0], QByteArray("Datos instant\xc3\xa1neos de la UTR\r"));
    EXPECT_TRUE(lineas[1].startsWith("Fecha: "));
}

TEST_F(Datos, MientrasLeeNoSeCierraNiSeEmpiezaOtraLectura)
{
    rtu.setRecords(RegistrosDePrueba(20));
    abrir(20);
    ventana->show();
    // Delayed replies let the handler act while the read is still in progress.
    rtu.setReplyDelayMs(30);
    bool deshabilitada = false, visible = false;
    bool hecho = false;
    QObject::connect(&rtu, &RtuSimulator::requestReceived, ventana.get(), [&] {
        // Only the first request acts, so the close and the second read are each attempted exactly
        // once, in the middle of the read.
        if (std::exchange(hecho, true))
            return;
        // While it reads, the window is disabled, ignores close and reject, and the instantaneous
        // button starts nothing: no later request has code "04", and all 20 lines still arrive.
        deshabilitada = !ventana->isEnabled();
        ventana->close();
        ventana->reject();
        control<QPushButton>("DatosInst")->click();
        visible = ventana->isVisible();
    });
    const int antes = rtu.requestLog().size();
    control<QPushButton>("cmd_0")->click();
    EXPECT_TRUE(deshabilitada);
    EXPECT_TRUE(visible);
    for (const QString& p : rtu.requestLog().mid(antes))
        EXPECT_NE(p.mid(3, 2), QStringLiteral("04")) << p.toStdString();
    EXPECT_EQ(lineas(), 20);
}


} // namespace

namespace {

// A regional format for one test; the one it found is restored however the test ends.
struct LocaleDeLaPrueba {
    // The member is initialized before the constructor body runs, so it holds the format that was
    // in force before this one was set.
    const QLocale anterior;
    explicit LocaleDeLaPrueba(const char* nombre) { QLocale::setDefault(QLocale(QString::fromLatin1(nombre))); }
    ~LocaleDeLaPrueba() { QLocale::setDefault(anterior); }
};

// Records whose first input holds the record's own number, so that a line of the list tells
// which record it shows.
QList<rtusim::RtuRecord> RegistrosNumerados(int cantidad)
{
    QList<rtusim::RtuRecord> lista;
    for (int i = 0; i < cantidad; ++i) {
        rtusim::RtuRecord r;
        r.anio = 26;
        r.mes = 3;
        // Each day holds 96 records (24 hours × 4), so the day moves on every 96 records; the
        // first input equals i, so with no decimals the value column shows the record number.
        r.dia = 5 + i / 96;
        r.hora = quint8(i % 96 / 4);
        r.minutos = quint8((i % 4) * 15);
        r.ea = {qint16(i), 0, 0, 0};
        lista.append(r);
    }
    return lista;
}

// The record of the first page the RTU was asked for, from the address of its first request
// for records.
int PrimerRegistroPedido(const QStringList& peticiones)
{
    // Characters 5 to 8 of the first page request, read as hexadecimal, give its start address; -1
    // means no page was asked for, as when the input was refused.
    for (const QString& p : peticiones)
        if (p.mid(3, 2) == QStringLiteral("85"))
            return p.mid(5, 4).toInt(nullptr, 16);
    return -1;
}

} // namespace

// The start record is read once, by the rule of every number box, in the user's regional
// format: the RTU is asked from that record's page and the list starts at that record.
TEST_F(Datos, ElRegistroPedidoEsElQueEmpiezaLaLista)
{
    // In es_AR the comma is the decimal separator; the cases also show halves rounding to even:
    // 2,5 → 2, 3,5 → 4, 15,5 → 16.
    const LocaleDeLaPrueba espanol("es_AR");
    rtu.setRecords(RegistrosNumerados(120));
    abrir(120, Configuracion({{QStringLiteral("Nivel"), QStringLiteral("m"), 0}}));
    const struct {
        const char* escrito;
        int inicio;             // the record read from the box
        const char* enLaCaja;   // the box afterwards: the record once bounded by the memory
    } casos[] = {
        {"1,6", 2, "1,6"},     {"1.6", 2, "1.6"},   {" 7 ", 7, " 7 "},     {"2,5", 2, "2,5"},
        {"3,5", 4, "3,5"},     {"7,6", 8, "7,6"},   {"15,5", 16, "15,5"},  {"119,6", 119, "119"},
        {"119,4", 119, "119,4"}, {"120", 119, "119"}, {"500", 119, "119"}, {"0", 0, "0"},
    };
    for (const auto& c : casos) {
        mensajes.clear();
        rtu.clearRequestLog();
        control<QLineEdit>("DatosALeer")->setText(QString::fromLatin1(c.escrito));
        control<QPushButton>("cmd_0")->click();
        EXPECT_TRUE(mensajes.shown().empty()) << c.escrito << ": " << mensajes.texts().join(u'|').toStdString();
        // The page asked for starts at the start record rounded down to a multiple of eight: 7 →
        // 0, 16 → 16, 119 → 112.
        EXPECT_EQ(PrimerRegistroPedido(rtu.requestLog()), c.inicio / 8 * 8) << c.escrito;
        // The list drops the records of that page before the start record, so it holds 120 -
        // inicio lines, from inicio up to 119.
        EXPECT_EQ(lineas(), 120 - c.inicio) << c.escrito;
        if (lineas() > 0) {
            EXPECT_EQ(texto(0, 4), QString::number(c.inicio)) << c.escrito;
            EXPECT_EQ(texto(lineas() - 1, 4), QStringLiteral("119")) << c.escrito;
        }
        EXPECT_EQ(control<QLineEdit>("DatosALeer")->text(), QString::fromLatin1(c.enLaCaja)) << c.escrito;
    }
}

// The bounds of the start record (the memory, the 16-bit record numbers) hold for the number
// read from the box: a text that reads beyond them is refused by the box's name and nothing is
// asked of the RTU.
TEST_F(Datos, LosLimitesDelRegistroInicialSeVenEnElNumeroLeido)
{
    const LocaleDeLaPrueba espanol("es_AR");
    abrir(40000);
    const QString fueraDeRango =
        QStringLiteral("El valor de Traer desde registro está fuera del rango que admite la UTR");
    const QString noEsNumero = QStringLiteral("El valor de Traer desde registro no es un número válido");
    // Each of these reads past the signed 16-bit range once rounded: 32767,6 and 32767.5 both
    // become 32768, and -32768,6 becomes -32769; "1,2,3" and "1.234,5" are refused as not being
    // numbers.
    const std::pair<const char*, QString> casos[] = {
        {"32767,6", fueraDeRango}, {"32767.5", fueraDeRango}, {"32768,4", fueraDeRango},
        {"-40000", fueraDeRango},  {"-32768,6", fueraDeRango}, {"99999999999999999999", fueraDeRango},
        {"1,2,3", noEsNumero},      {"1.234,5", noEsNumero},
    };
    for (const auto& [escrito, mensaje] : casos) {
        mensajes.clear();
        control<QLineEdit>("DatosALeer")->setText(QString::fromLatin1(escrito));
        control<QPushButton>("cmd_0")->click();
        ASSERT_EQ(mensajes.shown().size(), 1u) << escrito;
        EXPECT_EQ(mensajes.shown()[0].text.toStdString(), mensaje.toStdString()) << escrito;
        EXPECT_EQ(mensajes.shown()[0].title, QStringLiteral("Datos de la UTR")) << escrito;
    }
    EXPECT_TRUE(rtu.requestLog().isEmpty());
    // The refusal comes before the read routine, so nothing is logged under cmd_Click.
    EXPECT_FALSE(carpeta.log().contains("cmd_Click"));

    // The same box with a memory smaller than the number: the memory bounds it first.
    mensajes.clear();
    rtu.setRecords(RegistrosNumerados(20));
    abrir(20, Configuracion({{QStringLiteral("Nivel"), QStringLiteral("m"), 0}}));
    // With only 20 records, 32767,6 is first bounded by the memory to 19, so no range message
    // appears and the list holds record 19 alone.
    control<QLineEdit>("DatosALeer")->setText(QStringLiteral("32767,6"));
    control<QPushButton>("cmd_0")->click();
    EXPECT_TRUE(mensajes.shown().empty()) << mensajes.texts().join(u'|').toStdString();
    EXPECT_EQ(control<QLineEdit>("DatosALeer")->text(), QStringLiteral("19"));
    ASSERT_EQ(lineas(), 1);
    EXPECT_EQ(texto(0, 4), QStringLiteral("19"));
}
