// One rule for the numbers typed in the editors: a text that is no number, or a number too
// large for its field, is refused with a message that names the field (and the channel in
// the lists), before any request: the simulated RTU receives nothing.
#include "ConRtu.h"

#include "frmCfgGeneral.h"
#include "frmParamCfg.h"
#include "frmParametrizacion.h"
#include "frmSalida4a20.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>

using namespace prueba;

namespace {

class NumerosTecleados : public ConRtu {
public:
    // Each window as the main window prepares it, with a text typed (pasted) into one box;
    // then "Aceptar" and "Sí" to the question, if it comes.
    void General(const std::function<void(frmCfgGeneral&)>& teclear)
    {
        frmCfgGeneral f;
        f.ColeccionCFG()->Add(1, RecCFGGral(prueba::General{}));
        f.CargarListaParamGral(f.ColeccionCFG());
        f.show();
        teclear(f);
        mensajes.answer(MessageAnswer::Yes);
        f.cmdOK->click();
        EXPECT_FALSE(f.Acepto);
        EXPECT_TRUE(f.isVisible());
    }
    void Salida(const std::function<void(frmSalida4a20&)>& teclear)
    {
        frmSalida4a20 f;
        f.ColeccionCFG()->Add(1, RecCFGS4a20(0, 1, 4, 200));
        f.CargarDatos(f.ColeccionCFG());
        f.show();
        teclear(f);
        mensajes.answer(MessageAnswer::Yes);
        f.cmd[0]->click();
        EXPECT_FALSE(f.Grabar);
        EXPECT_TRUE(f.isVisible());
    }
    // The analog-input list: the editor of channel 1 takes the text and is accepted, then
    // the list's "Aceptar" writes (when the editor let the text through).
    void Canal(const std::function<void(frmParamCfg&)>& teclear)
    {
        frmParametrizacion f;
        f.setWindowTitle(QStringLiteral("Canales Analogicos"));
        RecordsetPtr rs = RecCFGEAnalogicas(std::vector<Entrada>(2));
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            f.ColeccionCFG()->Add(int16_t(f.ColeccionCFG()->counT() + 1), rs);
        f.RecargarListaParam(f.ColeccionCFG());
        f.show();
        const double nivelLeido = f.ColeccionCFG()->Item(1)->AlarmaAlta;
        bool aceptado = false;
        dialogos.then([&](QDialog& d) {
            auto& editor = static_cast<frmParamCfg&>(d);
            teclear(editor);
            editor.cmd[0]->click();
            aceptado = editor.Acepto();
            if (!aceptado)
                editor.cmd[1]->click();
        });
        f.Lista->topLevelItem(0)->setSelected(true);
        f.Lista_DblClick();
        if (!aceptado) {
            // Refused in the editor: the channel keeps what it held.
            EXPECT_EQ(f.ColeccionCFG()->Item(1)->AlarmaAlta, nivelLeido);
            return;
        }
        mensajes.answer(MessageAnswer::Yes);
        f.cmd[0]->click();
        EXPECT_FALSE(f.Grabar);
        EXPECT_TRUE(f.isEnabled());
    }
};

} // namespace

TEST_F(NumerosTecleados, ATextThatIsNoNumberOrTooLargeIsRefusedByItsFieldAndNothingIsSent)
{
    const QString noEsNumero = QStringLiteral("El valor de %1 no es un número válido");
    const QString fueraDeRango = QStringLiteral("El valor de %1 está fuera del rango que admite la UTR");
    const struct Caso {
        const char* nombre;
        std::function<void(NumerosTecleados&)> probar;
        QString mensaje;   // the message the user reads
    } casos[] = {
        {"baud rate 19200abc",
         [](NumerosTecleados& t) { t.General([](auto& f) { f.BaudRate->setEditText("19200abc"); }); },
         noEsNumero.arg("Baud Rate") + "\r\n"},
        {"serial number 12.3.4",
         [](NumerosTecleados& t) { t.General([](auto& f) { f.NSerie->setText("12.3.4"); }); },
         noEsNumero.arg("Número de Serie") + "\r\n"},
        {"recording period 1 5",
         [](NumerosTecleados& t) { t.General([](auto& f) { f.RAlarmas->setText("1 5"); }); },
         noEsNumero.arg("Periodo de registro(min)") + "\r\n"},
        {"identifier of 20 digits",
         [](NumerosTecleados& t) { t.General([](auto& f) { f.Identificacion->setText("99999999999999999999"); }); },
         fueraDeRango.arg("Identificación") + "\r\n"},
        {"count at 20 mA 2..5",
         [](NumerosTecleados& t) { t.Salida([](auto& f) { f.Cuenta20->setText("2..5"); }); },
         noEsNumero.arg("Cuenta a 20 mA")},
        {"input 1a",
         [](NumerosTecleados& t) { t.Salida([](auto& f) { f.Entrada->setText("1a"); }); },
         noEsNumero.arg("Conectada a entrada")},
        {"count at 4 mA of 20 digits",
         [](NumerosTecleados& t) { t.Salida([](auto& f) { f.Cuenta4->setText("99999999999999999999"); }); },
         fueraDeRango.arg("Cuenta a 4 mA")},
        {"level 1.2.3",
         [](NumerosTecleados& t) { t.Canal([](auto& f) { f.Alarmas[0]->setText("1.2.3"); }); },
         noEsNumero.arg("la activación de la alarma máxima")},
        {"level 4..5",
         [](NumerosTecleados& t) { t.Canal([](auto& f) { f.Alarmas[3]->setText("4..5"); }); },
         noEsNumero.arg("la desactivación de la alarma mínima")},
        {"curve count 12abc",
         [](NumerosTecleados& t) { t.Canal([](auto& f) { f.Cuenta[4]->setText("12abc"); }); },
         noEsNumero.arg("Cuenta 5")},
        {"level 99999999 in the list",
         [](NumerosTecleados& t) { t.Canal([](auto& f) { f.Alarmas[0]->setText("99999999"); }); },
         "La operación solicitada no puede completarse\n[ Canal 1: "
             + fueraDeRango.arg("la activación de la alarma máxima") + " ]"},
        {"level -99999999 in the list",
         [](NumerosTecleados& t) { t.Canal([](auto& f) { f.Alarmas[1]->setText("-99999999"); }); },
         "La operación solicitada no puede completarse\n[ Canal 1: "
             + fueraDeRango.arg("la activación de la alarma mínima") + " ]"},
    };
    for (const Caso& c : casos) {
        mensajes.clear();
        c.probar(*this);
        ASSERT_FALSE(mensajes.shown().empty()) << c.nombre;
        EXPECT_EQ(mensajes.shown().back().text, c.mensaje) << c.nombre;
        EXPECT_TRUE(Peticiones().isEmpty()) << c.nombre;
    }
}
