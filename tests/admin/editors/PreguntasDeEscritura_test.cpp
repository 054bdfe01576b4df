// Every question whose "Sí" overwrites a block of the RTU has "No" as its default button,
// so that Enter pressed by habit writes nothing.
#include "ConRtu.h"

#include "CFGEAnalogicasColl.h"
#include "CFGSalidasDigColl.h"
#include "frmCfgGeneral.h"
#include "frmParamSDigitales.h"
#include "frmParametrizacion.h"
#include "frmSalida4a20.h"

#include <QPushButton>
#include <functional>

using namespace prueba;

namespace {

// The fixture is empty; it only gives the ConRtu set-up, so any write would show up in Peticiones.
class PreguntasDeEscritura : public ConRtu {};

// Each editor with its block, and its button that writes.
struct Editor {
    // This is the exact expected text of the question, compared character by character.
    const char* pregunta;
    std::function<std::unique_ptr<QDialog>()> abrir;
    // This is the object name of the button that writes, looked up with findChild.
    const char* boton;
};

// Each factory loads one record the way the main window does, but does not show the editor; the
// test loop does that.
std::unique_ptr<QDialog> general()
{
    auto f = std::make_unique<frmCfgGeneral>();
    f->ColeccionCFG()->Add(1, RecCFGGral(General{}));
    f->CargarListaParamGral(f->ColeccionCFG());
    return f;
}

std::unique_ptr<QDialog> salida4a20()
{
    auto f = std::make_unique<frmSalida4a20>();
    f->ColeccionCFG()->Add(1, RecCFGS4a20(0, 1, 4, 200));
    f->CargarDatos(f->ColeccionCFG());
    return f;
}

std::unique_ptr<QDialog> entradas()
{
    auto f = std::make_unique<frmParametrizacion>();
    f->ColeccionCFG()->Add(1, RecCFGEAnalogicas({Entrada{}}));
    f->RecargarListaParam(f->ColeccionCFG());
    return f;
}

std::unique_ptr<QDialog> salidas()
{
    auto f = std::make_unique<frmParamSDigitales>();
    f->ColeccionCFG()->Add(1, RecCFGSDigitales({Salida{}}));
    f->RecargarListaParam(f->ColeccionCFG());
    return f;
}

} // namespace

TEST_F(PreguntasDeEscritura, NoIsTheDefaultButtonOfEveryWriteQuestion)
{
    const Editor editores[] = {
        {"En esta acción se va a escribir la configuarción general\r\n¿Desea continuar?", general, "cmdOK"},
        {"En esta acción se va a escribir la configuarción de la salida 4 a 20 mA\r\n¿Desea continuar?",
         salida4a20, "cmd_0"},
        {"En esta acción se va a escribir la configuración de las entradas analógicas\r\n¿Desea continuar?",
         entradas, "cmd_0"},
        {"En esta acción se va a escribir la configuración de las salidas digitales\r\n¿Desea continuar?",
         salidas, "cmd_0"},
    };
    for (const Editor& e : editores) {
        mensajes.clear();
        auto f = e.abrir();
        f->show();
        // The answer No is queued before the click, so the question returns No and the editor must
        // stay open without writing.
        mensajes.answer(MessageAnswer::No);
        f->findChild<QPushButton*>(QString::fromLatin1(e.boton))->click();
        ASSERT_EQ(mensajes.shown().size(), 1u) << e.boton;
        EXPECT_EQ(mensajes.shown()[0].text, QString::fromUtf8(e.pregunta));
        EXPECT_EQ(mensajes.shown()[0].buttons, MessageButtons::YesNo);
        // The message text is printed on failure, to name which editor's question had the wrong
        // default button.
        EXPECT_EQ(mensajes.shown()[0].defaultButton, MessageAnswer::No) << qPrintable(mensajes.shown()[0].text);
        EXPECT_TRUE(f->isVisible());
    }
    // After all four refusals, no request has reached the simulated RTU.
    EXPECT_TRUE(Peticiones().isEmpty());
}
