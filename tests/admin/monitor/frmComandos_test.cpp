// Device commands: the RTU's clock read and set, memory erase and restart, the
// confirmations and the messages when the RTU does not answer.
#include "MonitorPruebas.h"
#include "Dates.h"
#include "frmComandos.h"

#include <QDateTimeEdit>
#include <QPushButton>
#include <QTest>
#include <utility>

using namespace pruebas;

namespace {

// control<T> looks a widget up by object name; fecha and hora read the two pickers, which hold the
// date and the time separately.
struct Comandos : ContraRtu {
    frmComandos ventana;
    template <class T>
    T* control(const char* nombre) { return ventana.findChild<T*>(QString::fromLatin1(nombre)); }
    void pulsar(const char* nombre) { control<QPushButton>(nombre)->click(); }
    QDateTime fecha() const { return ventana.findChild<QDateTimeEdit*>(QStringLiteral("FechaRemota"))->dateTime(); }
    QDateTime hora() const { return ventana.findChild<QDateTimeEdit*>(QStringLiteral("HoraRemota"))->dateTime(); }
};

TEST_F(Comandos, ControlesYTextos)
{
    EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Comandos al HV7203"));
    const std::pair<const char*, const char*> textos[] = {
        {"Frame12", "Fecha y Hora del equipo"}, {"ActualizarHora", "Leer"}, {"GrabarHoraB", "Grabar"},
        {"Frame14", "Acciones sobre la Unidad"}, {"BorradoFlash", "Borrar Memoria"},
        {"RiniciarRTU", "Reiniciar Equipo"}, {"cmdCerrar", "&Cerrar"}, {"cmdAyuda", "A&yuda"}};
    for (const auto& [nombre, texto] : textos) {
        QObject* o = ventana.findChild<QObject*>(QString::fromLatin1(nombre));
        ASSERT_TRUE(o) << nombre;
        // Group frames expose a valid "title" property; buttons do not, so their "text" is
        // compared instead.
        const QString t = o->property("title").isValid() ? o->property("title").toString() : o->property("text").toString();
        EXPECT_EQ(t, QString::fromUtf8(texto)) << nombre;
    }
    EXPECT_TRUE(ventana.findChild<QWidget*>(QStringLiteral("picBotones")));
}

TEST_F(Comandos, ResponderNoNoEnviaNada)
{
    const std::pair<const char*, const char*> casos[] = {
        {"GrabarHoraB", "Esta acción va escribir la hora de la PC al equipo\n¿Desea continuar?"},
        {"BorradoFlash", "Esta acción borrará todos los datos del equipo\n¿Desea continuar?"},
        {"RiniciarRTU", "¿Desea verificar el reinicio del equipo?"}};
    // Answering No to each of the three questions shows exactly one message, a Yes/No question
    // titled like the window.
    for (const auto& [boton, pregunta] : casos) {
        mensajes.clear();
        mensajes.answer(MessageAnswer::No);
        pulsar(boton);
        ASSERT_EQ(mensajes.shown().size(), 1u) << boton;
        EXPECT_EQ(mensajes.shown()[0].text, QString::fromUtf8(pregunta));
        EXPECT_EQ(mensajes.shown()[0].buttons, MessageButtons::YesNo);
        EXPECT_EQ(mensajes.shown()[0].icon, MessageIcon::Question);
        EXPECT_EQ(mensajes.shown()[0].title, QStringLiteral("Comandos al HV7203"));
        // "Sí" writes the clock, erases or restarts: Enter answers "No".
        EXPECT_EQ(mensajes.shown()[0].defaultButton, MessageAnswer::No) << boton;
    }
    // No answer of No sends anything: the request log is empty and no erase or restart happened.
    EXPECT_TRUE(rtu.requestLog().isEmpty());
    EXPECT_EQ(rtu.eraseCount(), 0);
    EXPECT_EQ(rtu.restartCount(), 0);
}

TEST_F(Comandos, LeerSinRespuestaMuestraElFallo)
{
    rtu.setSwitchedOff(true);
    const QDateTime horaAntes = hora();
    const QDateTime fechaAntes = fecha();
    pulsar("ActualizarHora");
    // A failed read shows a single Information message and re-enables the window.
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("No pudo leer la fecha y hora\nVerifique el conexionado"));
    EXPECT_EQ(mensajes.shown()[0].icon, MessageIcon::Information);
    // The pickers keep what they showed: no made-up date.
    EXPECT_EQ(hora(), horaAntes);
    EXPECT_EQ(fecha(), fechaAntes);
    EXPECT_TRUE(ventana.isEnabled());
}

TEST_F(Comandos, SinRespuestaGrabarYBorrarInforman)
{
    rtu.setSwitchedOff(true);
    const std::pair<const char*, const char*> casos[] = {
        {"GrabarHoraB", "No se pudo grabar la hora de la PC a la UTR\nVerifique el conexionado"},
        {"BorradoFlash", "Error borrando memoria\nVerifique el conexionado"}};
    for (const auto& [boton, texto] : casos) {
        mensajes.clear();
        mensajes.answer(MessageAnswer::Yes);
        pulsar(boton);
        // Message 0 is the confirmation and message 1 is the Critical failure report.
        ASSERT_EQ(mensajes.shown().size(), 2u) << boton;
        EXPECT_EQ(mensajes.shown()[1].text, QString::fromUtf8(texto));
        EXPECT_EQ(mensajes.shown()[1].icon, MessageIcon::Critical);
    }
    // With the RTU off, the memory was never erased.
    EXPECT_EQ(rtu.eraseCount(), 0);
}

TEST_F(Comandos, LeerMuestraElRelojDelEquipo)
{
    rtu.setClock(QDateTime(QDate(2026, 12, 13), QTime(10, 5)));
    pulsar("ActualizarHora");
    EXPECT_TRUE(mensajes.shown().empty());
    EXPECT_EQ(hora().time(), QTime(10, 5));
    EXPECT_EQ(fecha().date(), QDate(2026, 12, 13));
    // A read sends exactly one request. The date is taken from FechaRemota and the time from
    // HoraRemota.
    EXPECT_EQ(rtu.requestLog(), QStringList({":01817E"}));
}

TEST_F(Comandos, GrabarEnviaLaHoraDeLaPcYLeeDeNuevo)
{
    rtu.setClock(QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    mensajes.answer(MessageAnswer::Yes);
    pulsar("GrabarHoraB");
    const QDateTime pc = QDateTime::currentDateTime();
    // The RTU clock must be within 120 seconds of the PC time taken just after the write.
    EXPECT_LE(std::abs(rtu.clock().secsTo(pc)), 120);
    // The write request (starting ":0182") is followed by the same read request used by the Leer
    // button.
    ASSERT_EQ(rtu.requestLog().size(), 2);
    EXPECT_TRUE(rtu.requestLog()[0].startsWith(QStringLiteral(":0182")));
    EXPECT_EQ(rtu.requestLog()[1], QStringLiteral(":01817E"));
    // The pickers show what the RTU reports afterwards.
    EXPECT_EQ(fecha().date(), rtu.clock().date());
    EXPECT_EQ(hora().time().hour(), rtu.clock().time().hour());
    // Only the confirmation is shown; a successful write adds no message.
    EXPECT_EQ(mensajes.shown().size(), 1u);
}

TEST_F(Comandos, BorrarMemoriaYReiniciar)
{
    mensajes.answer(MessageAnswer::Yes);
    pulsar("BorradoFlash");
    EXPECT_EQ(rtu.eraseCount(), 1);
    // Erasing also empties the RTU's stored records.
    EXPECT_EQ(rtu.recordCount(), 0);
    mensajes.answer(MessageAnswer::Yes);
    pulsar("RiniciarRTU");
    EXPECT_EQ(rtu.restartCount(), 1);
    // Questions and results alternate, so indexes 1 and 3 are the results of erase and restart.
    ASSERT_EQ(mensajes.shown().size(), 4u);
    EXPECT_EQ(mensajes.shown()[1].text, QStringLiteral("Memoria borrada"));
    EXPECT_EQ(mensajes.shown()[1].icon, MessageIcon::Exclamation);
    EXPECT_EQ(mensajes.shown()[3].text, QStringLiteral("Equipo iniciado"));
    EXPECT_EQ(mensajes.shown()[3].icon, MessageIcon::Exclamation);
}

TEST_F(Comandos, ReiniciarSinRespuestaSeDaPorEnviado)
{
    rtu.setSwitchedOff(true);
    mensajes.answer(MessageAnswer::Yes);
    pulsar("RiniciarRTU");
    // A restart with no answer is still reported as "Equipo iniciado". value(1) yields an empty
    // string if that message is missing, so the check fails instead of crashing.
    EXPECT_EQ(mensajes.texts().value(1), QStringLiteral("Equipo iniciado"));
}

TEST_F(Comandos, MientrasLeeLaVentanaNoSeCierra)
{
    ventana.show();
    // The 40 ms reply delay keeps the read in progress when requestReceived fires.
    rtu.setReplyDelayMs(40);
    bool deshabilitada = false, visible = false;
    bool hecho = false;
    QObject::connect(&rtu, &RtuSimulator::requestReceived, &ventana, [&] {
        // std::exchange returns the old flag, so only the first request runs the checks.
        if (std::exchange(hecho, true))
            return;
        deshabilitada = !ventana.isEnabled();
        // Neither close nor reject may hide the window while it is waiting for the RTU.
        ventana.close();
        ventana.reject();
        visible = ventana.isVisible();
    });
    pulsar("ActualizarHora");
    EXPECT_TRUE(deshabilitada);
    EXPECT_TRUE(visible);
    // Once the read ends, the window is enabled again.
    EXPECT_TRUE(ventana.isEnabled());
}

TEST_F(Comandos, AyudaYEscCierra)
{
    runner.then([](QDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("cmdAyuda"))->click();
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    DialogRunner::current().run(ventana);
    EXPECT_FALSE(ventana.isVisible());
    ASSERT_EQ(ayuda.calls().size(), 1u);
    // The Help button uses context 4, and Esc closes the window.
    EXPECT_EQ(ayuda.calls()[0].context, 4);
}

} // namespace
