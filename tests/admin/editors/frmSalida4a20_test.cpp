// The 4-20 mA output editor on the offscreen platform, writing to the simulated RTU.
#include "ConRtu.h"

#include "Comunicador.h"
#include "PortMap.h"
#include "frmSalida4a20.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace prueba;

namespace {

// Opens the 4-20 mA editor on one record held in the form's own collection. Writes go to the
// simulated RTU of the fixture.
class Salida4a20 : public ConRtu {
protected:
    std::unique_ptr<frmSalida4a20> Abrir(int logInt, int aiSetup, int cta4, int cta20)
    {
        auto f = std::make_unique<frmSalida4a20>();
        f->Configurar = false;
        auto coleccion = f->ColeccionCFG();
        // The record is added as the next index of the form's collection. CargarDatos then fills
        // the boxes from that collection, and the tests read it back as Item(1).
        coleccion->Add(int16_t(coleccion->counT() + 1), RecCFGS4a20(logInt, aiSetup, cta4, cta20));
        f->CargarDatos(f->ColeccionCFG());
        f->show();
        return f;
    }
    QLineEdit* caja(frmSalida4a20& f, const char* nombre)
    {
        return f.findChild<QLineEdit*>(QString::fromLatin1(nombre));
    }
};

} // namespace

// The boxes show the stored values, and only logInt 1 checks the internal-logic box.
TEST_F(Salida4a20, LoadingShowsTheValuesAndOnlyLogicOneChecksTheBox)
{
    const struct {
        int logInt;
        bool marcada;
    } casos[] = {{0, false}, {1, true}, {2, false}};
    for (const auto& c : casos) {
        auto f = Abrir(c.logInt, 3, 10, 250);
        EXPECT_EQ(caja(*f, "Entrada")->text(), "3");
        EXPECT_EQ(caja(*f, "Cuenta4")->text(), "10");
        EXPECT_EQ(caja(*f, "Cuenta20")->text(), "250");
        EXPECT_EQ(f->findChild<QCheckBox*>("LogicaInterna")->isChecked(), c.marcada) << c.logInt;
    }
}

TEST_F(Salida4a20, AcceptingWritesTheRecordAndUpdatesTheItem)
{
    auto f = Abrir(0, 1, 0, 0);
    f->LogicaInterna->setChecked(true);
    f->Entrada->setText("2");
    f->Cuenta4->setText("0");
    f->Cuenta20->setText("255");
    bool habilitada = true;
    // Records whether the form is enabled at the moment the simulator receives the request, to
    // show it is disabled during the write.
    QObject::connect(&rtu, &RtuSimulator::requestReceived, f.get(), [&] { habilitada = f->isEnabled(); });
    // Answers the confirmation question asked before writing.
    mensajes.answer(MessageAnswer::Yes);
    f->findChild<QPushButton*>("cmd_0")->click();
    EXPECT_EQ(mensajes.texts(),
              QStringList{QStringLiteral("En esta acción se va a escribir la configuarción de la salida 4 a 20 "
                                         "mA\r\n¿Desea continuar?")});
    EXPECT_EQ(Peticiones(), QStringList{QStringLiteral(":01100490000204010200FF53")});
    EXPECT_EQ(rtu.output4a20(), (rtusim::RtuOutput4a20{1, 2, 0, 255}));
    EXPECT_FALSE(habilitada);
    EXPECT_TRUE(f->Grabar);
    EXPECT_TRUE(f->Acepto);
    EXPECT_FALSE(f->isVisible());
    // The item in the collection is updated only after the write succeeds.
    auto item = f->ColeccionCFG()->Item(1);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->logInt, 1);
    EXPECT_EQ(item->aiSetup, 2);
    EXPECT_EQ(item->cta4mA, 0);
    EXPECT_EQ(item->cta20mA, 255);
}

TEST_F(Salida4a20, NoAnswerKeepsTheDialogOpenAndTheItemUnchangedAndSaysSo)
{
    auto f = Abrir(0, 1, 4, 200);
    // With the simulator silent, the write sends its request four times before reporting the
    // error. The form stays open and enabled, and the item keeps 200.
    rtu.setSwitchedOff(true);
    f->Cuenta20->setText("201");
    mensajes.answer(MessageAnswer::Yes);
    f->cmd[0]->click();
    EXPECT_EQ(Peticiones().size(), 4);
    ASSERT_EQ(mensajes.shown().size(), 2u);
    EXPECT_EQ(mensajes.shown()[1].text, QStringLiteral("Error grabando la configuración de la salida 4 a 20 mA"));
    EXPECT_EQ(mensajes.shown()[1].buttons, MessageButtons::Ok);
    EXPECT_EQ(mensajes.shown()[1].icon, MessageIcon::None);
    EXPECT_EQ(mensajes.shown()[1].title, QStringLiteral("Salida 4 a 20 mA"));
    EXPECT_FALSE(f->Grabar);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->isEnabled());
    EXPECT_EQ(f->ColeccionCFG()->Item(1)->cta20mA, 200);
}

// A value outside 0-255 is refused with a range message before the confirmation question, so
// nothing is sent.
TEST_F(Salida4a20, AnEntryAboveAByteIsRefusedBeforeTheQuestion)
{
    auto f = Abrir(0, 1, 4, 200);
    f->Cuenta20->setText("1023");
    f->cmd[0]->click();
    EXPECT_EQ(mensajes.texts(),
              QStringList{QStringLiteral("El valor de Cuenta a 20 mA debe estar entre 0 y 255 (es 1023)")});
    EXPECT_TRUE(Peticiones().isEmpty());
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->Grabar);
}

TEST_F(Salida4a20, NoToTheQuestionAndCancel)
{
    auto f = Abrir(0, 1, 4, 200);
    // Grabar is preset so the test shows that No leaves it alone while Cancel clears it.
    f->Grabar = true;
    mensajes.answer(MessageAnswer::No);
    f->cmd[0]->click();
    EXPECT_TRUE(f->Grabar);  // as it was
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->isEnabled());
    f->cmd[1]->click();
    EXPECT_FALSE(f->Grabar);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(Peticiones().isEmpty());
}

TEST_F(Salida4a20, EnterAndEscapeStartNothing)
{
    auto f = Abrir(0, 1, 4, 200);
    // Enter and Escape in a field neither accept nor cancel the dialog.
    for (int tecla : {Qt::Key_Return, Qt::Key_Escape}) {
        QKeyEvent evento(QEvent::KeyPress, tecla, Qt::NoModifier);
        QCoreApplication::sendEvent(f->Cuenta4, &evento);
    }
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(mensajes.shown().empty());
    pitidos.clear();
    f->Cuenta4->clear();
    // The letter is rejected with one beep and only the digit remains.
    Teclear(f->Cuenta4, "9x");
    EXPECT_EQ(f->Cuenta4->text(), "9");
    EXPECT_EQ(pitidos.size(), 1u);
}

TEST_F(Salida4a20, AnErrorOfTheLinkIsLoggedAndShown)
{
    auto f = Abrir(0, 1, 4, 200);
    // A serial port that does not exist: an empty port map.
    PortMap::setFolder(carpeta->path());
    try {
        oComunicador().ConfigurarPort(QStringLiteral("9600,n,8,1"), QStringLiteral("9"));
    } catch (const RuntimeError&) {
        // Opening it fails now, and again when the write tries it.
    }
    mensajes.answer(MessageAnswer::Yes);
    f->cmd[0]->click();
    ASSERT_EQ(mensajes.shown().size(), 2u);
    EXPECT_TRUE(mensajes.shown()[1].text.startsWith(
        QStringLiteral("La operación solicitada no puede ser completada\r\n[")));
    // A link error gets the critical icon and a log entry, and the form stays open and enabled.
    EXPECT_EQ(mensajes.shown()[1].icon, MessageIcon::Critical);
    EXPECT_TRUE(RegistroErrores().contains(QStringLiteral("\"frmSalida420\",\"cmd_Click\"")));
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->isEnabled());
    // Restores the default folder so later tests are not affected.
    PortMap::setFolder(QString());
}

TEST_F(Salida4a20, TheInputIsNoneOrOneOfTheFourInputs)
{
    const QString fuera = QStringLiteral("El valor de Conectada a entrada debe estar entre 0 y 4 (es %1)");
    const struct {
        const char* texto;
        int escrita;       // -1: refused before any request
        QString mensaje;   // of the refusal
    } casos[] = {{"5", -1, fuera.arg(5)},
                 {"9", -1, fuera.arg(9)},
                 {"255", -1, fuera.arg(255)},
                 {"", -1, QStringLiteral("Debe indicar el valor de Conectada a entrada")},
                 {"0", 0, {}},
                 {"1", 1, {}},
                 {"2", 2, {}},
                 {"3", 3, {}},
                 {"4", 4, {}}};
    for (const auto& c : casos) {
        // The simulator, its request log and the messages are reset for each case, because one
        // fixture serves the whole loop.
        rtu.setOutput4a20({0, 1, 4, 200});
        rtu.clearRequestLog();
        mensajes.clear();
        auto f = Abrir(0, 1, 4, 200);
        f->Entrada->setText(QString::fromLatin1(c.texto));
        mensajes.answer(MessageAnswer::Yes);
        f->cmd[0]->click();
        ASSERT_FALSE(mensajes.shown().empty()) << c.texto;
        if (c.escrita < 0) {
            EXPECT_EQ(mensajes.shown()[0].text, c.mensaje) << c.texto;
            EXPECT_TRUE(Peticiones().isEmpty()) << c.texto;
            EXPECT_FALSE(f->Grabar) << c.texto;
            // Refused values never reach the RTU, which keeps aiSetup 1.
            EXPECT_EQ(rtu.output4a20().aiSetup, 1) << c.texto;
        } else {
            EXPECT_TRUE(f->Grabar) << c.texto;
            EXPECT_EQ(rtu.output4a20().aiSetup, c.escrita) << c.texto;
        }
    }
}

// aiSetup 0 is within range, so it loads as "0" and is written back unchanged.
TEST_F(Salida4a20, AnOutputFollowingNoInputIsWrittenBackAsRead)
{
    // The RTU holds an output that follows no input (aiSetup 0).
    rtu.setOutput4a20({0, 0, 10, 200});
    auto f = Abrir(0, 0, 10, 200);
    EXPECT_EQ(f->Entrada->text(), QStringLiteral("0"));
    mensajes.answer(MessageAnswer::Yes);
    f->cmd[0]->click();
    EXPECT_EQ(Peticiones(), QStringList{QStringLiteral(":0110049000020400000AC883")});
    EXPECT_EQ(rtu.output4a20(), (rtusim::RtuOutput4a20{0, 0, 10, 200}));
    EXPECT_TRUE(f->Grabar);
    EXPECT_EQ(f->ColeccionCFG()->Item(1)->aiSetup, 0);
}
