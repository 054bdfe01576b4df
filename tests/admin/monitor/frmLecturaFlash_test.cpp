// Record search: the search request with its quantity, the refused quantities, the record
// count, the messages when the RTU does not answer.
#include "MonitorPruebas.h"
#include "UiUtil.h"
#include "frmLecturaFlash.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace pruebas;

namespace {

// The window is a plain member, so each test starts with a freshly built one whose Registros box
// holds 1.
struct LecturaFlash : ContraRtu {
    frmLecturaFlash ventana;
    template <class T>
    T* control(const char* nombre) { return ventana.findChild<T*>(QString::fromLatin1(nombre)); }
    void pulsar(const char* nombre) { control<QPushButton>(nombre)->click(); }
};

TEST_F(LecturaFlash, ControlesYTextos)
{
    EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Recuperar Datos"));
    const std::pair<const char*, const char*> textos[] = {
        {"Label1", "Buscar hacia atras la cantidad de:"}, {"Registros", "1"}, {"Label2", "registros"},
        {"cmdForzar", "OK"}, {"cmdActuales", "Datos Actuales"}, {"DatosActuales", "...."},
        {"cmdAyuda", "A&yuda"}, {"cmdCancel", "&Cerrar"}};
    for (const auto& [nombre, texto] : textos) {
        QObject* o = ventana.findChild<QObject*>(QString::fromLatin1(nombre));
        ASSERT_TRUE(o) << nombre;
        EXPECT_EQ(o->property("text").toString(), QString::fromUtf8(texto)) << nombre;
    }
    EXPECT_TRUE(ventana.findChild<QObject*>(QStringLiteral("Frame1")));
}

TEST_F(LecturaFlash, BuscarHaciaAtrasEnviaLaCantidad)
{
    struct Caso {
        const char* texto;
        const char* peticion;
        int cantidad;
    };
    // Each quantity from 1 to 65535 travels in a single request, compared to its exact frame, and
    // the simulator reports the same quantity back.
    const Caso casos[] = {{"1", ":018400017A", 1}, {"300", ":0184012C4E", 300}, {"65535", ":0184FFFF7D", 65535}};
    for (const Caso& c : casos) {
        rtu.clearRequestLog();
        mensajes.clear();
        control<QLineEdit>("Registros")->setText(QString::fromLatin1(c.texto));
        pulsar("cmdForzar");
        EXPECT_EQ(rtu.requestLog(), QStringList({QString::fromLatin1(c.peticion)})) << c.texto;
        EXPECT_EQ(rtu.lastSearchQuantity(), c.cantidad);
        ASSERT_EQ(mensajes.shown().size(), 1u);
        EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("La operación solicitada se realizo correctamente"));
        // Even on success, the message uses OK/Cancel buttons and no icon, under the window's
        // title.
        EXPECT_EQ(mensajes.shown()[0].buttons, MessageButtons::OkCancel);
        EXPECT_EQ(mensajes.shown()[0].icon, MessageIcon::None);
        EXPECT_EQ(mensajes.shown()[0].title, QStringLiteral("Recuperar Datos"));
    }
    // A search never causes an erase in the simulator.
    EXPECT_EQ(rtu.eraseCount(), 0);
}

TEST_F(LecturaFlash, CantidadesQueNoSeEnvian)
{
    // 0 would erase the memory; above 65535 the quantity does not fit.
    const std::pair<const char*, const char*> casos[] = {
        {"0", "La cantidad de registros debe ser mayor que 0"},
        {"", "La cantidad de registros debe ser mayor que 0"},
        {"65536", "La cantidad de registros no puede superar 65535"},
        {"99999999", "La cantidad de registros no puede superar 65535"}};
    // Each refused value gives exactly one message, and no request or erase happens for any of
    // them.
    for (const auto& [texto, mensaje] : casos) {
        mensajes.clear();
        control<QLineEdit>("Registros")->setText(QString::fromLatin1(texto));
        pulsar("cmdForzar");
        EXPECT_EQ(mensajes.texts(), QStringList({QString::fromUtf8(mensaje)})) << texto;
    }
    EXPECT_TRUE(rtu.requestLog().isEmpty());
    EXPECT_EQ(rtu.eraseCount(), 0);
}

TEST_F(LecturaFlash, SinRespuestaSeInformaElError)
{
    rtu.setSwitchedOff(true);
    pulsar("cmdForzar");
    // Registros keeps its default of 1, so the same search frame is sent four times before the
    // error message.
    EXPECT_EQ(rtu.requestLog(), QStringList(4, QStringLiteral(":018400017A")));
    EXPECT_EQ(mensajes.texts(), QStringList({"Error realizando la opración solicitada"}));
}

TEST_F(LecturaFlash, LaCajaSoloAdmiteCifras)
{
    int pitidos = 0;
    ui::setBeepHandler([&] { ++pitidos; });
    QLineEdit* caja = control<QLineEdit>("Registros");
    caja->clear();
    // The x and the minus sign are dropped with one beep each, leaving 300.
    QTest::keyClicks(caja, QStringLiteral("3x0-0"));
    EXPECT_EQ(caja->text(), QStringLiteral("300"));
    EXPECT_EQ(pitidos, 2);
    // The handler refers to a local counter, so it is removed before the test ends.
    ui::setBeepHandler({});
}

TEST_F(LecturaFlash, DatosActualesMuestraLaCuenta)
{
    QList<rtusim::RtuRecord> registros;
    // The records are default-built, because only their number matters to the label.
    for (int i = 0; i < 125; ++i)
        registros.append(rtusim::RtuRecord{});
    rtu.setRecords(registros);
    pulsar("cmdActuales");
    // The label is rebuilt with a leading space followed by the count.
    EXPECT_EQ(control<QLabel>("DatosActuales")->text(), QStringLiteral(" Datos disponibles: 125"));
    EXPECT_TRUE(mensajes.shown().empty());
}

TEST_F(LecturaFlash, DatosActualesSinRespuestaDejaLaEtiqueta)
{
    rtu.setSwitchedOff(true);
    pulsar("cmdActuales");
    // With no answer, the label keeps its initial dots, no message appears, and the window is
    // enabled again after the attempt.
    EXPECT_EQ(control<QLabel>("DatosActuales")->text(), QStringLiteral("...."));
    EXPECT_TRUE(mensajes.shown().empty());
    EXPECT_TRUE(ventana.isEnabled());
}

TEST_F(LecturaFlash, CerrarYAyudaEnElDialogoModal)
{
    runner.then([&](QDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("cmdAyuda"))->click();
        // Escape ends the modal dialog; after run returns, the window is hidden and help was asked
        // once with context 8.
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    DialogRunner::current().run(ventana);
    EXPECT_FALSE(ventana.isVisible());
    ASSERT_EQ(ayuda.calls().size(), 1u);
    EXPECT_EQ(ayuda.calls()[0].context, 8);
}

} // namespace
