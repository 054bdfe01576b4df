// Output forcing: which outputs may be forced, the requests that reach the RTU, the messages,
// the refused currents, the key filter and the window during a wait.
#include "MonitorPruebas.h"
#include "UiUtil.h"
#include "frmEstados.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <utility>

using namespace pruebas;

namespace {

// Builds an open recordset with one integer field, logInt, and one row per value in the given
// order. The window reads RecordSD row 0 for relay 1, row 1 for relay 2 and Record420 row 0 for
// the current output, as the enabled-state cases below show.
RecordsetPtr ConLogica(const std::vector<int>& valores)
{
    RecordsetPtr rs = Recordset::create();
    rs->appendField(QStringLiteral("logInt"), FieldType::Integer);
    rs->open();
    for (int v : valores) {
        rs->addNew();
        rs->setValue(0, v);
    }
    rs->updateBatch();
    return rs;
}

struct Estados : ContraRtu {
    std::unique_ptr<frmEstados> ventana;
    // Each call builds a fresh window, and assigning to the unique_ptr destroys the previous one,
    // so a test can call it several times. The title is set here because the messages reuse it,
    // and the recordsets are assigned before Mostrar; the enabled states checked below follow
    // their values.
    void abrir(int sd1, int sd2, int s420)
    {
        ventana = std::make_unique<frmEstados>();
        ventana->setWindowTitle(QStringLiteral("Forzar salidas del equipo"));
        ventana->RecordSD = ConLogica({sd1, sd2});
        ventana->Record420 = ConLogica({s420});
        ventana->Mostrar();
    }
    template <class T>
    T* control(const char* nombre) { return ventana->findChild<T*>(QString::fromLatin1(nombre)); }
    void pulsar(const char* nombre) { control<QPushButton>(nombre)->click(); }
};

TEST(frmEstadosCuenta, CorrienteACuenta)
{
    // The expected counts fit (mA − 4) × 255 / 16 rounded to the nearest whole number. For
    // example, 13 mA gives 143.44, so 143, and 12 mA gives 127.5, which rounds up to 128.
    const std::pair<double, int> casos[] = {{4, 0}, {5, 16}, {8, 64}, {12, 128}, {13, 143}, {16, 191}, {20, 255}};
    for (const auto& [ma, cuenta] : casos)
        EXPECT_EQ(frmEstados::CuentaDeCorriente(ma), cuenta) << ma;
}

TEST_F(Estados, ControlesYTextos)
{
    abrir(1, 1, 1);
    const std::pair<const char*, const char*> textos[] = {
        {"Frame1", "Salidas Digitales"}, {"HabilitarSD1", "Habilitar Salida digital 1"},
        {"HabilitarSD2", "Habilitar Salida digital 2"}, {"cmdOKSD1", "OK"}, {"Frame2", "Salida 4 a 20 ma"},
        {"Label1", "Salida 4 a 20 ma:"}, {"cmdOK420", "OK"}, {"cmdAyuda", "A&yuda"}, {"cmdOK", "&Cerrar"}};
    for (const auto& [nombre, texto] : textos) {
        QObject* o = ventana->findChild<QObject*>(QString::fromLatin1(nombre));
        ASSERT_TRUE(o) << nombre;
        // Group boxes carry their caption in the title property, while buttons and labels use
        // text, so title is tried first.
        const QString t = o->property("title").isValid() ? o->property("title").toString() : o->property("text").toString();
        EXPECT_EQ(t, QString::fromUtf8(texto)) << nombre;
    }
    // The current box starts at 0, below the accepted range, so pressing cmdOK420 without typing
    // is refused.
    EXPECT_EQ(control<QLineEdit>("SalidaMA")->text(), QStringLiteral("0"));
    // Room for a current with decimals, "12.75".
    EXPECT_EQ(control<QLineEdit>("SalidaMA")->maxLength(), 6);
    EXPECT_TRUE(control<QPushButton>("cmdOK")->isDefault());
}

TEST_F(Estados, SoloLasSalidasSinLogicaInternaSeHabilitan)
{
    struct Caso {
        int sd1, sd2, s420;
        bool h1, h2, hma;
    };
    // A logInt of 0 leaves that output editable, and any non-zero value, 1 or 2 here, disables it.
    // The two relays and the current box are each decided on their own row.
    const Caso casos[] = {{0, 2, 1, true, false, false}, {1, 0, 0, false, true, true},
                          {0, 0, 0, true, true, true}, {2, 1, 2, false, false, false}};
    for (const Caso& c : casos) {
        abrir(c.sd1, c.sd2, c.s420);
        EXPECT_EQ(control<QCheckBox>("HabilitarSD1")->isEnabled(), c.h1);
        EXPECT_EQ(control<QCheckBox>("HabilitarSD2")->isEnabled(), c.h2);
        EXPECT_EQ(control<QLineEdit>("SalidaMA")->isEnabled(), c.hma);
    }
}

TEST_F(Estados, LosRelesLleganAlEquipo)
{
    // The coils start opposite to the boxes, so the test proves both relays are written: one set
    // and one cleared.
    rtu.setCoil(0, false);
    rtu.setCoil(1, true);
    abrir(0, 0, 0);
    control<QCheckBox>("HabilitarSD1")->setChecked(true);
    control<QCheckBox>("HabilitarSD2")->setChecked(false);
    pulsar("cmdOKSD1");
    // One request goes out per relay, relay 1 first, and each is compared to its exact frame. The
    // box state decides whether the relay is switched on or off.
    EXPECT_EQ(rtu.requestLog(), QStringList({":01050000FF00FB", ":010500010000F9"}));
    EXPECT_TRUE(rtu.coil(0));
    EXPECT_FALSE(rtu.coil(1));
    // Both results arrive in one message, one line per relay joined by a newline, under the
    // window's title.
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text,
              QStringLiteral("La operación solicitada para el rele 1 fue realizada satisfactoriamente\n"
                             "La operación solicitada para el rele 2 fue realizada satisfactoriamente"));
    EXPECT_EQ(mensajes.shown()[0].icon, MessageIcon::Information);
    EXPECT_EQ(mensajes.shown()[0].title, QStringLiteral("Forzar salidas del equipo"));
}

TEST_F(Estados, UnReleSinRespuestaDaSuLineaDeFallo)
{
    abrir(0, 0, 0);
    control<QCheckBox>("HabilitarSD1")->setChecked(true);
    // Faults are queued one per request. The first exchange is answered, and the next four get no
    // reply, which uses up every attempt for relay 2.
    rtu.queueFault(RtuSimulator::Fault::None);
    rtu.queueFault(RtuSimulator::Fault::Silence, 4);
    pulsar("cmdOKSD1");
    EXPECT_EQ(rtu.requestLog().size(), 5);  // one for relay 1, four attempts for relay 2
    EXPECT_TRUE(rtu.coil(0));
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text,
              QStringLiteral("La operación solicitada para el rele 1 fue realizada satisfactoriamente\n"
                             "La operación solicitada no puede completarse para el rele 2"));
}

TEST_F(Estados, SoloElReleHabilitadoSeEnvia)
{
    // Relay 2 has internal logic, so only relay 1 is sent, as off because its box is unchecked.
    // The message holds only that relay's line.
    abrir(0, 2, 1);
    pulsar("cmdOKSD1");
    EXPECT_EQ(rtu.requestLog(), QStringList({":010500000000FA"}));
    ASSERT_EQ(mensajes.texts().size(), 1);
    EXPECT_EQ(mensajes.texts()[0], QStringLiteral("La operación solicitada para el rele 1 fue realizada satisfactoriamente"));

    // With every output under internal logic, nothing is sent and no message is shown at all.
    abrir(1, 1, 1);
    rtu.clearRequestLog();
    mensajes.clear();
    pulsar("cmdOKSD1");
    EXPECT_TRUE(rtu.requestLog().isEmpty());
    EXPECT_TRUE(mensajes.shown().empty());
}

TEST_F(Estados, Corriente420)
{
    struct Caso {
        const char* texto;
        int cuenta;           // -1: refused
        const char* mensaje;
    };
    // Values from 4 to 20 inclusive each send one request carrying the count from
    // CuentaDeCorriente and show the information icon. Refused values send nothing and show an
    // OK/Cancel box with no icon. Empty text is reported like a value below 4.
    const Caso casos[] = {
        {"20", 255, "La operación solicitada fue realizada en forma satisfactoria"},
        {"12", 128, "La operación solicitada fue realizada en forma satisfactoria"},
        {"4", 0, "La operación solicitada fue realizada en forma satisfactoria"},
        {"13", 143, "La operación solicitada fue realizada en forma satisfactoria"},
        {"21", -1, "El valor no puede superar 20"},
        {"3", -1, "El valor no puede ser menor a 4"},
        {"", -1, "El valor no puede ser menor a 4"},
    };
    // One window serves every case, so the log and the messages are cleared at the start of each
    // pass.
    abrir(0, 0, 0);
    for (const Caso& c : casos) {
        rtu.clearRequestLog();
        mensajes.clear();
        control<QLineEdit>("SalidaMA")->setText(QString::fromLatin1(c.texto));
        pulsar("cmdOK420");
        ASSERT_EQ(mensajes.shown().size(), 1u) << c.texto;
        EXPECT_EQ(mensajes.shown()[0].text, QString::fromUtf8(c.mensaje)) << c.texto;
        if (c.cuenta < 0) {
            EXPECT_TRUE(rtu.requestLog().isEmpty()) << c.texto;
            EXPECT_EQ(mensajes.shown()[0].buttons, MessageButtons::OkCancel);
            EXPECT_EQ(mensajes.shown()[0].icon, MessageIcon::None);
        } else {
            EXPECT_EQ(rtu.requestLog().size(), 1) << c.texto;
            EXPECT_EQ(rtu.forced4a20Count(), c.cuenta) << c.texto;
            EXPECT_EQ(mensajes.shown()[0].icon, MessageIcon::Information);
        }
    }
}

TEST_F(Estados, Corriente420ConLogicaInternaSeRechaza)
{
    // Internal logic disables the box, which keeps its initial 0, so the press is refused with the
    // below-4 message and nothing reaches the RTU.
    abrir(0, 0, 1);
    pulsar("cmdOK420");
    EXPECT_EQ(mensajes.texts(), QStringList({"El valor no puede ser menor a 4"}));
    EXPECT_TRUE(rtu.requestLog().isEmpty());
}

TEST_F(Estados, Corriente420SinRespuesta)
{
    abrir(0, 0, 0);
    // A switched-off RTU never answers, so the same frame is sent four times before the critical
    // message.
    rtu.setSwitchedOff(true);
    control<QLineEdit>("SalidaMA")->setText(QStringLiteral("12"));
    pulsar("cmdOK420");
    EXPECT_EQ(rtu.requestLog(), QStringList(4, QStringLiteral(":01060000008079")));
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("La operación solicitada no puede completarse"));
    EXPECT_EQ(mensajes.shown()[0].icon, MessageIcon::Critical);
}

TEST_F(Estados, LaCajaAdmiteCifrasYElSeparadorDecimal)
{
    abrir(0, 0, 0);
    int pitidos = 0;
    ui::setBeepHandler([&] { ++pitidos; });
    QLineEdit* caja = control<QLineEdit>("SalidaMA");
    caja->clear();
    // The letter and the minus sign are each dropped with one beep, while digits and the dot are
    // kept.
    QTest::keyClicks(caja, QStringLiteral("1a.2-"));
    EXPECT_EQ(caja->text(), QStringLiteral("1.2"));
    EXPECT_EQ(pitidos, 2);
    // Deleting a character does not beep; only refused characters do.
    QTest::keyClick(caja, Qt::Key_Backspace);
    EXPECT_EQ(caja->text(), QStringLiteral("1."));
    EXPECT_EQ(pitidos, 2);
    // The handler captures the local counter by reference, so it is removed before the test
    // returns.
    ui::setBeepHandler({});
}

TEST_F(Estados, CorrienteConDecimalesSeControlaAntesDeRedondear)
{
    struct Caso {
        const char* locale;
        const char* texto;
        bool tecleado;        // typed key by key (else pasted)
        int cuenta;           // -1: refused
        const char* mensaje;
    };
    const char* const bien = "La operación solicitada fue realizada en forma satisfactoria";
    const char* const menor = "El valor no puede ser menor a 4";
    const char* const mayor = "El valor no puede superar 20";
    // Limits are checked on the typed value before rounding: 3.99 is refused although it rounds to
    // 4, and 20.4 is refused although it rounds to 20. Accepted values are then rounded, so 12.5
    // mA gives 8.5 × 15.9375 = 135.47 and is sent as 135. In both locales, a comma and a dot are
    // each read as the decimal separator, whether typed or pasted.
    const Caso casos[] = {
        {"C", "3.5", false, -1, menor},       {"C", "3.99", false, -1, menor},
        {"C", "4.5", false, 8, bien},         {"C", "12.5", true, 135, bien},
        {"C", "12,5", true, 135, bien},       {"C", "19.99", false, 255, bien},
        {"C", "20.4", false, -1, mayor},      {"C", "20", true, 255, bien},
        {"es_AR", "12,5", true, 135, bien},   {"es_AR", "12.5", true, 135, bien},
        {"es_AR", "4.5", false, 8, bien},     {"es_AR", "3,5", false, -1, menor},
    };
    abrir(0, 0, 0);
    QLineEdit* caja = control<QLineEdit>("SalidaMA");
    for (const Caso& c : casos) {
        // The default locale changes per case and is set back to C after the loop, so later tests
        // parse with it.
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        rtu.clearRequestLog();
        mensajes.clear();
        caja->clear();
        if (c.tecleado)
            QTest::keyClicks(caja, QString::fromLatin1(c.texto));
        else
            caja->setText(QString::fromLatin1(c.texto));
        pulsar("cmdOK420");
        ASSERT_EQ(mensajes.shown().size(), 1u) << c.locale << " " << c.texto;
        EXPECT_EQ(mensajes.shown()[0].text, QString::fromUtf8(c.mensaje)) << c.locale << " " << c.texto;
        if (c.cuenta < 0) {
            EXPECT_TRUE(rtu.requestLog().isEmpty()) << c.locale << " " << c.texto;
        } else {
            EXPECT_EQ(rtu.requestLog().size(), 1) << c.locale << " " << c.texto;
            EXPECT_EQ(rtu.forced4a20Count(), c.cuenta) << c.locale << " " << c.texto;
        }
    }
    QLocale::setDefault(QLocale::c());
}

TEST_F(Estados, MientrasEsperaLaVentanaNoAceptaOrdenesNiSeCierra)
{
    abrir(0, 0, 0);
    ventana->show();
    // A 40 ms reply delay keeps the exchange pending long enough for the handler below to act
    // while the window waits.
    rtu.setReplyDelayMs(40);
    bool deshabilitada = false, visibleTrasCerrar = false;
    bool hecho = false;
    // The handler runs when the simulator receives a request, which is while the window waits.
    // std::exchange lets only the first request act. During the wait, the window must be disabled
    // and must ignore close, reject and a second OK.
    QObject::connect(&rtu, &RtuSimulator::requestReceived, ventana.get(), [&] {
        if (std::exchange(hecho, true))
            return;
        deshabilitada = !ventana->isEnabled();
        ventana->close();
        ventana->reject();
        control<QPushButton>("cmdOK420")->click();  // a second exchange is refused
        visibleTrasCerrar = ventana->isVisible();
    });
    control<QCheckBox>("HabilitarSD1")->setChecked(true);
    control<QLineEdit>("SalidaMA")->setText(QStringLiteral("8"));
    pulsar("cmdOK420");
    EXPECT_TRUE(deshabilitada);
    EXPECT_TRUE(visibleTrasCerrar);
    // One logged request shows that the extra click sent nothing. The checked relay box adds
    // nothing either, since only cmdOK420 was pressed.
    EXPECT_EQ(rtu.requestLog().size(), 1);
    // After the reply the window is enabled again, and 8 mA arrived as count 64.
    EXPECT_TRUE(ventana->isEnabled());
    EXPECT_EQ(rtu.forced4a20Count(), 64);
    // Once the window is idle, cmdOK does close it.
    pulsar("cmdOK");
    EXPECT_FALSE(ventana->isVisible());
}

TEST_F(Estados, AyudaYCierreEnElDialogoModal)
{
    abrir(0, 0, 0);
    // runner.then queues what to do with the next dialog shown modally: press Help, then Close.
    runner.then([&](QDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("cmdAyuda"))->click();
        d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    DialogRunner::current().run(*ventana);
    EXPECT_EQ(runner.shown(), QStringList({"frmEstados"}));
    ASSERT_EQ(ayuda.calls().size(), 1u);
    // Help for this window opens with context 7.
    EXPECT_EQ(ayuda.calls()[0].context, 7);
    EXPECT_FALSE(ventana->isVisible());
}

} // namespace
