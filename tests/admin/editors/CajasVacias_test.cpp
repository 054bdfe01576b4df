// An emptied number box is no value: every editor whose boxes go to the RTU refuses it on
// "Aceptar", naming the field in the words of the general editor, before anything is asked
// of the RTU. A block accepted as shown still goes back as it was read.
#include "ConRtu.h"

#include "frmParamCfg.h"
#include "frmParametrizacion.h"
#include "frmSalida4a20.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <vector>

using namespace prueba;

namespace {

QString Falta(const char* campo)
{
    return QStringLiteral("Debe indicar el valor de %1").arg(QString::fromUtf8(campo));
}

// The boxes emptied in one case (by their object names), what is left in them and the
// message the user reads.
struct Caso {
    std::vector<const char*> cajas;
    const char* queda;
    QString mensaje;
};

class CajasVacias : public ConRtu {
protected:
    // The 4-20 mA output editor as the main window prepares it, over an RTU that holds the
    // same block.
    std::unique_ptr<frmSalida4a20> Salida()
    {
        rtu.setOutput4a20(kSalidaLeida);
        auto f = std::make_unique<frmSalida4a20>();
        f->Configurar = false;
        f->ColeccionCFG()->Add(1, RecCFGS4a20(kSalidaLeida.logInt, kSalidaLeida.aiSetup,
                                              kSalidaLeida.cta4mA, kSalidaLeida.cta20mA));
        f->CargarDatos(f->ColeccionCFG());
        f->show();
        return f;
    }
    // The analog-input list as the main window prepares it, with two inputs.
    std::unique_ptr<frmParametrizacion> Lista()
    {
        auto f = std::make_unique<frmParametrizacion>();
        f->Configurar = false;
        f->setWindowTitle(QStringLiteral("Canales Analogicos"));
        RecordsetPtr rs = RecCFGEAnalogicas(std::vector<Entrada>(2));
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            f->ColeccionCFG()->Add(int16_t(f->ColeccionCFG()->counT() + 1), rs);
        f->RecargarListaParam(f->ColeccionCFG());
        f->show();
        return f;
    }
    static void Vaciar(QWidget& ventana, const Caso& c)
    {
        for (const char* nombre : c.cajas) {
            auto* caja = ventana.findChild<QLineEdit*>(QString::fromLatin1(nombre));
            ASSERT_TRUE(caja) << nombre;
            caja->setText(QString::fromUtf8(c.queda));
        }
    }

    static constexpr rtusim::RtuOutput4a20 kSalidaLeida{1, 2, 10, 200};
};

} // namespace

TEST_F(CajasVacias, AnEmptied4To20BoxIsRefusedNamingItsFieldAndNothingIsSent)
{
    const Caso casos[] = {
        {{"Entrada"}, "", Falta("Conectada a entrada")},
        {{"Cuenta4"}, "", Falta("Cuenta a 4 mA")},
        {{"Cuenta20"}, "", Falta("Cuenta a 20 mA")},
        {{"Cuenta4"}, "   ", Falta("Cuenta a 4 mA")},
        // Only the direction mark left of a minus the user deleted (U+061C, U+200E).
        {{"Cuenta20"}, "\xD8\x9C", Falta("Cuenta a 20 mA")},
        {{"Entrada"}, "\xE2\x80\x8E", Falta("Conectada a entrada")},
        {{"Entrada", "Cuenta4", "Cuenta20"},
         "",
         Falta("Conectada a entrada") + "\r\n" + Falta("Cuenta a 4 mA") + "\r\n" + Falta("Cuenta a 20 mA")},
    };
    for (const Caso& c : casos) {
        const std::string nombre = std::string(c.cajas.front()) + " \"" + c.queda + "\"";
        mensajes.clear();
        rtu.clearRequestLog();
        auto f = Salida();
        Vaciar(*f, c);
        mensajes.answer(MessageAnswer::Yes);
        f->findChild<QPushButton*>("cmd_0")->click();
        // The refusal is all the user reads: no question, no request.
        EXPECT_EQ(mensajes.texts(), QStringList{c.mensaje}) << nombre;
        EXPECT_TRUE(Peticiones().isEmpty()) << nombre;
        EXPECT_EQ(rtu.output4a20(), kSalidaLeida) << nombre;
        EXPECT_FALSE(f->Grabar) << nombre;
        EXPECT_TRUE(f->isVisible()) << nombre;
        EXPECT_TRUE(f->isEnabled()) << nombre;
        auto item = f->ColeccionCFG()->Item(1);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->aiSetup, kSalidaLeida.aiSetup) << nombre;
        EXPECT_EQ(item->cta4mA, kSalidaLeida.cta4mA) << nombre;
        EXPECT_EQ(item->cta20mA, kSalidaLeida.cta20mA) << nombre;
    }
}

TEST_F(CajasVacias, AnEmptiedAnalogInputBoxIsRefusedByTheEditorNamingItsField)
{
    const Caso casos[] = {
        {{"Alarmas_0"}, "", Falta("la activación de la alarma máxima")},
        {{"Alarmas_2"}, "", Falta("la desactivación de la alarma máxima")},
        {{"Alarmas_1"}, "", Falta("la activación de la alarma mínima")},
        {{"Alarmas_3"}, "", Falta("la desactivación de la alarma mínima")},
        {{"Alarmas_1"}, "  ", Falta("la activación de la alarma mínima")},
        // Only direction marks (U+200E, U+061C, U+200F), as a deleted minus leaves them.
        {{"Alarmas_1"}, "\xE2\x80\x8E", Falta("la activación de la alarma mínima")},
        {{"Alarmas_3"}, "\xD8\x9C", Falta("la desactivación de la alarma mínima")},
        {{"Unidad1"}, "\xE2\x80\x8F \xE2\x80\x8E", Falta("Unidad 1")},
        {{"Cuenta1"}, "", Falta("Cuenta 1")},
        {{"Unidad1"}, "", Falta("Unidad 1")},
        {{"Cuenta9"}, "", Falta("Cuenta 9")},
        {{"Unidad5"}, "", Falta("Unidad 5")},
        {{"Alarmas_0", "Cuenta3"}, "", Falta("la activación de la alarma máxima") + "\r\n" + Falta("Cuenta 3")},
    };
    for (const Caso& c : casos) {
        const std::string nombre = std::string(c.cajas.front()) + " \"" + c.queda + "\"";
        mensajes.clear();
        rtu.clearRequestLog();
        auto f = Lista();
        auto canal = f->ColeccionCFG()->Item(1);
        ASSERT_TRUE(canal);
        const double nivelAlto = canal->AlarmaAlta, nivelBajo = canal->AlarmaBaja;
        const double histerAlta = canal->HisterAlta, histerBaja = canal->HisterBaja;
        const int16_t cuenta1 = canal->cta(1), cuenta3 = canal->cta(3), cuenta9 = canal->cta(9);
        const int16_t unidad1 = canal->ui(1), unidad5 = canal->ui(5);
        bool aceptado = true, abierto = false;
        dialogos.then([&](QDialog& d) {
            Vaciar(d, c);
            d.findChild<QPushButton*>("cmd_0")->click();
            aceptado = static_cast<frmParamCfg&>(d).Acepto();
            abierto = d.isVisible();
            d.findChild<QPushButton*>("cmd_1")->click();
        });
        f->Lista->topLevelItem(0)->setSelected(true);
        f->Lista_DblClick();
        ASSERT_EQ(dialogos.pending(), 0u) << nombre;
        EXPECT_EQ(mensajes.texts(), QStringList{c.mensaje}) << nombre;
        EXPECT_FALSE(aceptado) << nombre;
        EXPECT_TRUE(abierto) << nombre;
        // The channel keeps what it held, so nothing emptied can reach the RTU as 0.
        EXPECT_EQ(canal->AlarmaAlta, nivelAlto) << nombre;
        EXPECT_EQ(canal->AlarmaBaja, nivelBajo) << nombre;
        EXPECT_EQ(canal->HisterAlta, histerAlta) << nombre;
        EXPECT_EQ(canal->HisterBaja, histerBaja) << nombre;
        EXPECT_EQ(canal->cta(1), cuenta1) << nombre;
        EXPECT_EQ(canal->cta(3), cuenta3) << nombre;
        EXPECT_EQ(canal->cta(9), cuenta9) << nombre;
        EXPECT_EQ(canal->ui(1), unidad1) << nombre;
        EXPECT_EQ(canal->ui(5), unidad5) << nombre;
        EXPECT_FALSE(canal->Modificado) << nombre;
        EXPECT_TRUE(f->CanalesCambiados.isEmpty()) << nombre;
        EXPECT_TRUE(Peticiones().isEmpty()) << nombre;
    }
}

TEST_F(CajasVacias, BlocksAcceptedAsShownGoBackAsRead)
{
    // The 4-20 mA output.
    auto salida = Salida();
    mensajes.answer(MessageAnswer::Yes);
    salida->findChild<QPushButton*>("cmd_0")->click();
    EXPECT_TRUE(salida->Grabar);
    EXPECT_EQ(Peticiones(), QStringList{QStringLiteral(":0110049000020401020AC880")});
    EXPECT_EQ(rtu.output4a20(), kSalidaLeida);

    // An analog input whose editor is accepted as shown, then written by the list.
    rtu.clearRequestLog();
    mensajes.clear();
    auto lista = Lista();
    dialogos.then([](QDialog& d) { d.findChild<QPushButton*>("cmd_0")->click(); });
    lista->Lista->topLevelItem(0)->setSelected(true);
    lista->Lista_DblClick();
    EXPECT_EQ(lista->CanalesCambiados, QStringLiteral(" 1#"));
    mensajes.answer(MessageAnswer::Yes);
    lista->cmd[0]->click();
    EXPECT_EQ(mensajes.texts().size(), 1);   // the question only
    ASSERT_TRUE(lista->Grabar);
    ASSERT_EQ(Peticiones().size(), 2);
    const Entrada leida;
    const rtusim::RtuAnalogInput a = rtu.analogInput(1);
    EXPECT_EQ(rtusim::unicodeText(a.ident), leida.ident);
    EXPECT_EQ(rtusim::unicodeText(a.units), leida.units);
    EXPECT_EQ(a.hab, leida.hab);
    EXPECT_EQ(a.prom, leida.prom);
    EXPECT_EQ(a.temp, leida.temp);
    EXPECT_EQ(a.decimales, leida.decimales);
    EXPECT_EQ(a.low, leida.low);
    EXPECT_EQ(a.high, leida.high);
    EXPECT_EQ(a.histLow, leida.histLow);
    EXPECT_EQ(a.histHigh, leida.histHigh);
    for (size_t k = 0; k < 9; ++k) {
        EXPECT_EQ(a.cta[k], leida.cta[k]) << k;
        EXPECT_EQ(a.ui[k], leida.ui[k]) << k;
    }
}
