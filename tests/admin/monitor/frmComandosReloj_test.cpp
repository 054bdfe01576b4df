// A clock read that gets no answer says so and leaves the pickers as they were: they never
// jump to a made-up date that a technician could take for the RTU's clock.
#include "MonitorPruebas.h"
#include "frmComandos.h"

#include <QDateTimeEdit>
#include <QPushButton>

#include <functional>

using namespace pruebas;

namespace {

struct Reloj : ContraRtu {
    frmComandos ventana;
    QDateTime picker(const char* nombre) const
    {
        return ventana.findChild<QDateTimeEdit*>(QString::fromLatin1(nombre))->dateTime();
    }
    void leer() { ventana.findChild<QPushButton*>(QStringLiteral("ActualizarHora"))->click(); }
};

TEST_F(Reloj, UnansweredReadKeepsWhatThePickersShowed)
{
    struct Caso {
        const char* que;
        std::function<void(RtuSimulator&)> fallar;
    };
    const Caso casos[] = {
        {"the RTU is silent", [](RtuSimulator& r) { r.setSwitchedOff(true); }},
        {"the RTU went away", [](RtuSimulator& r) { r.closeTcp(); }},
    };
    const quint16 puerto = rtu.tcpPort();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        ASSERT_TRUE(rtu.listenTcp(puerto));
        rtu.setSwitchedOff(false);
        rtu.setClock(QDateTime(QDate(2026, 12, 13), QTime(10, 5)));
        leer();
        ASSERT_EQ(picker("FechaRemota").date(), QDate(2026, 12, 13));
        const QDateTime fecha = picker("FechaRemota");
        const QDateTime hora = picker("HoraRemota");
        mensajes.clear();

        c.fallar(rtu);
        leer();
        ASSERT_EQ(mensajes.shown().size(), 1u);
        EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("No pudo leer la fecha y hora\nVerifique el conexionado"));
        EXPECT_EQ(picker("FechaRemota"), fecha);
        EXPECT_EQ(picker("HoraRemota"), hora);
        EXPECT_TRUE(ventana.isEnabled());
    }
}

} // namespace
