// One rule for the numbers typed in the monitoring windows: a text that is no number, or a
// number out of range, is refused with a message that names the field, and the simulated RTU
// receives nothing.
#include "MonitorPruebas.h"
#include "frmEstados.h"
#include "frmLecturaFlash.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

using namespace pruebas;

namespace {

// A one-field set with logInt 0 in each of its rows. Values are set by field index 0, and the set
// is not moved back to its first row.
RecordsetPtr SinLogicaInterna(int filas)
{
    RecordsetPtr rs = Recordset::create();
    rs->appendField(QStringLiteral("logInt"), FieldType::Integer);
    rs->open();
    for (int i = 0; i < filas; ++i) {
        rs->addNew();
        rs->setValue(0, 0);
    }
    rs->updateBatch();
    return rs;
}

// Derives from ContraRtu so that the simulated RTU's request log can show nothing was sent.
struct NumerosTecleados : ContraRtu {
    // Types the text into the box of the window and presses its OK.
    template <class Ventana>
    void probar(Ventana& ventana, const char* caja, const char* boton, const char* texto)
    {
        // The template keyword is needed because Ventana is a dependent type. Both widgets are
        // found by object name, so renaming either one in the window breaks this helper.
        ventana.template findChild<QLineEdit*>(QString::fromLatin1(caja))->setText(QString::fromUtf8(texto));
        ventana.template findChild<QPushButton*>(QString::fromLatin1(boton))->click();
    }
};

} // namespace

TEST_F(NumerosTecleados, UnTextoQueNoEsNumeroSeRechazaNombrandoSuCampoYNadaSeEnvia)
{
    frmEstados estados;
    estados.setWindowTitle(QStringLiteral("Forzar salidas del equipo"));
    // The forcing window gets two digital-output rows and one 4-20 mA row, all with logInt 0,
    // before Mostrar is called.
    estados.RecordSD = SinLogicaInterna(2);
    estados.Record420 = SinLogicaInterna(1);
    estados.Mostrar();
    frmLecturaFlash lectura;

    const QString corriente = QStringLiteral("Salida 4 a 20 ma");
    const QString cantidad = QStringLiteral("la cantidad de registros");
    const QString noEsNumero = QStringLiteral("El valor de %1 no es un número válido");
    const struct {
        const char* locale;
        bool forzado;          // the forcing window, else the record search
        const char* texto;
        QString mensaje;
    } casos[] = {
        {"C", true, "4..5", noEsNumero.arg(corriente)},
        {"C", true, "12.5.", noEsNumero.arg(corriente)},
        {"C", true, "12abc", noEsNumero.arg(corriente)},
        {"C", true, "1e1", noEsNumero.arg(corriente)},
        {"C", true, "12,5", noEsNumero.arg(corriente)},
        {"es_AR", true, "4,,5", noEsNumero.arg(corriente)},
        {"es_AR", true, "1.2,5", noEsNumero.arg(corriente)},
        {"C", false, "12abc", noEsNumero.arg(cantidad)},
        {"C", false, "3 00", noEsNumero.arg(cantidad)},
        {"C", false, "99999999999999999999",
         QStringLiteral("El valor de %1 está fuera del rango que admite la UTR").arg(cantidad)},
    };
    for (const auto& c : casos) {
        // The default locale changes per case. Under C, "12,5" is refused because the comma is not
        // the decimal separator. Under es_AR, "4,,5" and "1.2,5" are refused even though the comma
        // is the decimal separator there.
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        // Cleared so that each case counts only its own message.
        mensajes.clear();
        if (c.forzado)
            probar(estados, "SalidaMA", "cmdOK420", c.texto);
        else
            probar(lectura, "Registros", "cmdForzar", c.texto);
        ASSERT_EQ(mensajes.shown().size(), 1u) << c.texto;
        EXPECT_EQ(mensajes.shown()[0].text, c.mensaje) << c.texto;
        // Refusals use OkCancel and the window's title. The record-search window's title is
        // "Recuperar Datos", not a title set by this test.
        EXPECT_EQ(mensajes.shown()[0].buttons, MessageButtons::OkCancel) << c.texto;
        EXPECT_EQ(mensajes.shown()[0].title,
                  c.forzado ? QStringLiteral("Forzar salidas del equipo") : QStringLiteral("Recuperar Datos"))
            << c.texto;
        // Checked after every case, so no case, not even a partly parsed number, reaches the RTU.
        EXPECT_TRUE(rtu.requestLog().isEmpty()) << c.texto;
    }
    // Restores the C locale so later tests do not inherit es_AR.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(rtu.eraseCount(), 0);
}
