// Alarm view: frames named after the inputs, one box per alarm state, boxes that only show,
// the alarm states read from the RTU.
#include "MonitorPruebas.h"
#include "frmAlarmas.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

using namespace pruebas;

namespace {

// A RecAlarmas row with the named states true.
RecordsetPtr RecAlarmas(const QStringList& activas)
{
    // Declares one Boolean field per name in Alarmas::nombres(), then opens the recordset and adds
    // a single row.
    RecordsetPtr rs = Recordset::create();
    for (const char* n : Alarmas::nombres())
        rs->appendField(QString::fromLatin1(n), FieldType::Boolean, 15, 68);
    rs->open();
    rs->addNew();
    // Every field is written, so the row has exactly the listed states true and all others false.
    // A name in activas that is not in nombres() has no effect.
    for (const char* n : Alarmas::nombres())
        rs->setValue(QString::fromLatin1(n), activas.contains(QString::fromLatin1(n)));
    rs->updateBatch();
    // Leaves the cursor on the only row, so a reader that does not rewind still sees it.
    rs->moveFirst();
    return rs;
}

// The boxes of each state, in device order.
const char* const kCajas[14] = {"CheckAB1_0", "CheckAAlta_0", "CheckFSensor_0", "CheckAB1_1", "CheckAAlta_1",
                                "CheckFSensor_1", "CheckAB1_2", "CheckAAlta_2", "CheckFSensor_2", "CheckAB1_3",
                                "CheckAAlta_3", "CheckFSensor_3", "CheckRele1", "CheckRele2"};

// Returns the checked boxes in kCajas order, so expected lists must follow that order. A box that
// is not found is skipped, not reported. The test at 108 pairs kCajas[i] with
// Alarmas::nombres()[i], so the two orders must match.
QStringList Marcadas(const QDialog& d)
{
    QStringList m;
    for (const char* n : kCajas) {
        auto* c = d.findChild<QCheckBox*>(QString::fromLatin1(n));
        if (c && c->isChecked())
            m << QString::fromLatin1(n);
    }
    return m;
}

// Titles of Frame1_0 to Frame1_4: four input frames followed by the relay frame.
QStringList TitulosMarcos(const QDialog& d)
{
    QStringList t;
    for (int i = 0; i < 5; ++i)
        t << d.findChild<QGroupBox*>(QStringLiteral("Frame1_%1").arg(i))->title();
    return t;
}

// Members are built in declaration order, so the help recorder and dialog runner exist before
// ventana. The tests read the help calls through ayuda and script the dialog through runner.
struct VistaAlarmas : ::testing::Test {
    CarpetaPrograma carpeta;
    RecordingHelpService ayuda;
    ScriptedDialogRunner runner;
    frmAlarmas ventana;
    // Rewinds first, so a recordset already at eof still loads fully. Each row is added under key
    // count+1 (1, 2, ...) before the list is loaded from cParam.
    void cargar(const RecordsetPtr& rec)
    {
        rec->moveFirst();
        while (!rec->eof()) {
            ventana.ColeccionCFG().Add(int16_t(ventana.ColeccionCFG().counT() + 1), rec);
            rec->moveNext();
        }
        ventana.CargarListaParamGral(ventana.cParam);
    }
};

TEST_F(VistaAlarmas, ControlesYTextos)
{
    const std::pair<const char*, const char*> textos[] = {
        {"CheckAB1_2", "Alarma Baja"}, {"CheckAAlta_0", "Alarma Alta"}, {"CheckFSensor_3", "Falla Sensor"},
        {"CheckRele1", "Rele1"}, {"CheckRele2", "Rele2"}, {"cmdAyuda", "A&yuda"}, {"cmdOK", "&Cerrar"}};
    for (const auto& [nombre, texto] : textos) {
        QObject* o = ventana.findChild<QObject*>(QString::fromLatin1(nombre));
        ASSERT_TRUE(o) << nombre;
        EXPECT_EQ(o->property("text").toString(), QString::fromUtf8(texto)) << nombre;
    }
    EXPECT_EQ(TitulosMarcos(ventana), QStringList({"Entrada 1", "Entrada 2", "Entrada 3", "Entrada 4", "Reles"}));
    // Frame2 is disabled.
    EXPECT_FALSE(ventana.findChild<QGroupBox*>(QStringLiteral("Frame2"))->isEnabled());
    // cmdOK is the default button, which is why Return closes the window in
    // IntroCierraYMarcaGrabar.
    EXPECT_TRUE(ventana.findChild<QPushButton*>(QStringLiteral("cmdOK"))->isDefault());
}

TEST_F(VistaAlarmas, MarcosConLosNombresDeLasEntradas)
{
    struct Caso {
        RecordsetPtr cfg;
        QStringList titulos;
    };
    // A configuration with fewer than four inputs names only those frames; the rest, and all of
    // them for an empty or null configuration, keep "Entrada n". The fifth frame is always
    // "Reles".
    const Caso casos[] = {
        {ConfiguracionCuatro(), {"Nivel", "Caudal", "Presión", "Temperat.", "Reles"}},
        {Configuracion({{"Uno", "m", 0}, {"Dos", "m", 0}}), {"Uno", "Dos", "Entrada 3", "Entrada 4", "Reles"}},
        {Configuracion({}), {"Entrada 1", "Entrada 2", "Entrada 3", "Entrada 4", "Reles"}},
        {nullptr, {"Entrada 1", "Entrada 2", "Entrada 3", "Entrada 4", "Reles"}},
    };
    for (const Caso& c : casos) {
        frmAlarmas v;
        v.setRecordEA(c.cfg);
        EXPECT_EQ(TitulosMarcos(v), c.titulos);
        if (c.cfg && c.cfg->recordCount() > 0) {
            // After reading names, the configuration recordset is left on its first row.
            EXPECT_EQ(c.cfg->absolutePosition(), 1);
        }
    }
}

TEST_F(VistaAlarmas, CadaEstadoMarcaSuCaja)
{
    for (int i = 0; i < 14; ++i) {
        frmAlarmas v;
        const QString campo = QString::fromLatin1(Alarmas::nombres()[size_t(i)]);
        RecordsetPtr rec = RecAlarmas({campo});
        v.ColeccionCFG().Add(1, rec);
        // Uses the overload with no argument, unlike cargar, which passes cParam.
        v.CargarListaParamGral();
        EXPECT_EQ(Marcadas(v), QStringList({QString::fromLatin1(kCajas[i])})) << campo.toStdString();
    }
}

TEST_F(VistaAlarmas, AlarmaAltaDeLaSegundaEntradaYRele1)
{
    cargar(RecAlarmas({"AAltaEA2", "Rele1"}));
    EXPECT_EQ(Marcadas(ventana), QStringList({"CheckAAlta_1", "CheckRele1"}));
}

TEST_F(VistaAlarmas, LasCajasNoRespondenAlUsuario)
{
    cargar(RecAlarmas({}));
    ventana.show();
    auto* caja = ventana.findChild<QCheckBox*>(QStringLiteral("CheckAB1_0"));
    // Both a mouse click and the Space key are tried, and the box must stay unchecked after both.
    QTest::mouseClick(caja, Qt::LeftButton);
    QTest::keyClick(caja, Qt::Key_Space);
    EXPECT_FALSE(caja->isChecked());
}

TEST_F(VistaAlarmas, IntroCierraYMarcaGrabar)
{
    cargar(RecAlarmas({"FallaEA4"}));
    // The script clicks Help, then presses Return, which triggers the default cmdOK. That sets
    // Grabar and hides the window.
    runner.then([](QDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("cmdAyuda"))->click();
        QTest::keyClick(&d, Qt::Key_Return);
    });
    DialogRunner::current().run(ventana);
    EXPECT_TRUE(ventana.Grabar);
    EXPECT_FALSE(ventana.isVisible());
    ASSERT_EQ(ayuda.calls().size(), 1u);
    EXPECT_EQ(ayuda.calls()[0].context, 2);
}

TEST_F(VistaAlarmas, SinColeccionElErrorVaAlLlamador)
{
    // With nothing in ColeccionCFG, the RuntimeError reaches the caller instead of being caught
    // inside the form.
    EXPECT_THROW(ventana.CargarListaParamGral(), RuntimeError);
}

struct AlarmasDelEquipo : ContraRtu {};

TEST_F(AlarmasDelEquipo, LosBitsDelEquipoSeMuestran)
{
    // Low alarm of EA1, sensor failure of EA2, high alarm of EA4; relay 2 on.
    rtu.setDiscreteInputWord(quint16((1 << 0) | (1 << 5) | (1 << 10)));
    rtu.setCoil(0, false);
    rtu.setCoil(1, true);
    RecordsetPtr rec = oComunicador().CargarAlarmas(1);
    ASSERT_TRUE(rec);
    frmAlarmas v;
    v.setRecordEA(ConfiguracionCuatro());
    rec->moveFirst();
    // The alarm row is added under the next free key, as in cargar.
    v.ColeccionCFG().Add(int16_t(v.ColeccionCFG().counT() + 1), rec);
    v.CargarListaParamGral(v.cParam);
    EXPECT_EQ(Marcadas(v), QStringList({"CheckAB1_0", "CheckFSensor_1", "CheckAAlta_3", "CheckRele2"}));
}

} // namespace
