// The digital-output list on the offscreen platform: editing, and writing both outputs and
// their term tables to the simulated RTU at their own registers.
#include "ConRtu.h"

#include "EstadoPrograma.h"
#include "LogicasAvanzadas.h"
#include "frmParamSDigitales.h"
#include "frmSDigitales.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace prueba;

namespace {

// Two outputs that differ in every field written. The first has an unpadded name and logInt 1; the
// second has blank-padded texts, logInt 2 and ret 1.
std::vector<Salida> dosSalidas()
{
    std::vector<Salida> s(2);
    s[0].ident = QStringLiteral("BOMBA 1");
    s[0].textON = QStringLiteral("MARCHA");
    s[0].textOFF = QStringLiteral("PARADA");
    s[0].logInt = 1;
    s[0].aiSwitchStat = {2, 0, 0, 4};
    s[1].ident = QStringLiteral("Sirena    ");
    s[1].textON = QStringLiteral("Suena   ");
    s[1].textOFF = QStringLiteral("Calla   ");
    s[1].logInt = 2;
    s[1].ret = 1;
    s[1].aiSwitchStat = {0, 0, 0, 0};
    return s;
}

// NOT (high alarm EA1) AND (sensor failure EA2) OR (accumulator alarm), then empty terms.
const std::vector<int> kTabla1 = {0x91, 0x25, 0x0C};
// Only two terms; when written it is expected as a 20-byte table, these two bytes followed by
// zeros.
const std::vector<int> kTabla2 = {0x24, 0x07};

// Fixture for the digital-output list, its per-output editor and the writes to the simulated RTU.
class ParamSDigitales : public ConRtu {
protected:
    // The window as the main window prepares it: outputs without a name are left out, and
    // each output's terms are loaded with its position in the device record set.
    std::unique_ptr<frmParamSDigitales> Abrir(const std::vector<Salida>& salidas, bool cargarLogica = true)
    {
        auto f = std::make_unique<frmParamSDigitales>();
        f->Configurar = true;
        RecordsetPtr rs = RecCFGSDigitales(salidas);
        RecordsetPtr logica = RecLogAvanzadaDigitales({kTabla1, kTabla2});
        // numero counts every row of the record set, skipped ones too, so an output keeps its own
        // position in the term tables when an earlier output is left out.
        int numero = 1;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext(), ++numero) {
            if (rs->value("ident").toString().isEmpty())
                continue;
            auto c = f->ColeccionCFG();
            // Collection keys are consecutive from 1 over the kept rows only. With output 1 left
            // out, output 2 shows as row "1".
            c->Add(int16_t(c->counT() + 1), rs);
            // Terms are loaded only with firmware 2 or higher and when cargarLogica is true.
            // Passing false leaves them unread, which the refusal tests rely on.
            if (cargarLogica && modRTU::Estado().FirmwareMayor >= 2)
                c->Item(c->counT())->ColLogAvanzada()->LoadAdvancedLogic(logica, int16_t(numero));
        }
        f->RecargarListaParam(f->ColeccionCFG());
        // Four analog inputs, the second named Caudal, which the output editor shows as the name
        // of analog input 2.
        std::vector<Entrada> e(4);
        e[1].ident = QStringLiteral("Caudal");
        f->setRecordEAs(RecCFGEAnalogicas(e));
        f->show();
        return f;
    }
    static void Seleccionar(frmParamSDigitales& f, int fila)
    {
        // Clearing first leaves exactly one row selected, so the edit actions act on that row
        // only.
        f.Lista->clearSelection();
        f.Lista->topLevelItem(fila)->setSelected(true);
    }
    // The first 15 characters of each request the simulated RTU received, enough to tell which
    // record or table was addressed.
    QStringList Inicios() const
    {
        QStringList inicios;
        for (const QString& p : Peticiones())
            inicios << p.left(15);
        return inicios;
    }
};

} // namespace

TEST_F(ParamSDigitales, TwoOutputsGiveTwoRows)
{
    auto f = Abrir(dosSalidas());
    ASSERT_EQ(f->Lista->topLevelItemCount(), 2);
    EXPECT_EQ(f->Lista->headerItem()->text(2), QStringLiteral("Texto On"));
    // The padded name and texts are shown as stored.
    EXPECT_EQ(f->Lista->topLevelItem(1)->text(1), QStringLiteral("Sirena    "));
    EXPECT_EQ(f->Lista->topLevelItem(1)->text(3), QStringLiteral("Calla   "));
    // The UserRole of column 0 keeps the output number.
    EXPECT_EQ(f->Lista->topLevelItem(1)->data(0, Qt::UserRole).toString(), QStringLiteral("2"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Salidas Digitales"));
}

TEST_F(ParamSDigitales, EditingAnOutputOpensItsEditor)
{
    auto f = Abrir(dosSalidas());
    // Each queued handler runs on the next modal dialog. The first accepts a rename; the second
    // renames and cancels, so the name must still be "Alarma" afterwards.
    dialogos.then([](QDialog& d) {
        auto& editor = static_cast<frmSDigitales&>(d);
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Salida Digital 2"));
        // The editor shows the name without its padding blanks.
        EXPECT_EQ(editor.Salida->text(), QStringLiteral("Sirena"));
        EXPECT_EQ(editor.LblEA[1]->text(), QStringLiteral("Caudal"));
        editor.Salida->setText("Alarma");
        editor.cmd[0]->click();
    });
    dialogos.then([](QDialog& d) {
        auto& editor = static_cast<frmSDigitales&>(d);
        editor.Salida->setText("Nada");
        editor.cmd[1]->click();
    });
    Seleccionar(*f, 1);
    f->findChild<QAction*>("mnuSalidasDAbrir")->trigger();
    EXPECT_EQ(f->Lista->topLevelItem(1)->text(1), QStringLiteral("Alarma"));
    Seleccionar(*f, 1);
    f->Lista_DblClick();
    EXPECT_EQ(f->Lista->topLevelItem(1)->text(1), QStringLiteral("Alarma"));
    EXPECT_EQ(dialogos.shown(), (QStringList{"frmSDigitales", "frmSDigitales"}));
}

TEST_F(ParamSDigitales, AcceptingWritesRecordsAndTheAdvancedTable)
{
    auto f = Abrir(dosSalidas());
    bool habilitada = true;
    // Runs on every request the simulator receives. habilitada stays true only if the window was
    // enabled during all of them, so false shows the window is disabled while writing.
    QObject::connect(&rtu, &RtuSimulator::requestReceived, f.get(), [&] { habilitada = habilitada && f->isEnabled(); });
    mensajes.answer(MessageAnswer::Yes);
    f->cmd[0]->click();
    EXPECT_EQ(mensajes.texts(), QStringList{QStringLiteral("En esta acción se va a escribir la configuración de las "
                                                           "salidas digitales\r\n¿Desea continuar?")});
    // Record of output 1, record of output 2, table of output 2.
    EXPECT_EQ(Inicios(), (QStringList{":01100470001020", ":01100480001020", ":011004F2000A14"}));
    EXPECT_EQ(Peticiones()[0],
              QStringLiteral(":01100470001020424F4D424120312020204D4152434841202050415241444120200100020000045D"));
    const rtusim::RtuDigitalOutput uno = rtu.digitalOutput(1);
    // The unpadded name is written padded to its field width of 10.
    EXPECT_EQ(rtusim::unicodeText(uno.ident), QStringLiteral("BOMBA 1   "));
    EXPECT_EQ(uno.logInt, 1);
    EXPECT_EQ(uno.aiSwitchStat, (std::array<quint8, 4>{2, 0, 0, 4}));
    const rtusim::RtuDigitalOutput dos = rtu.digitalOutput(2);
    EXPECT_EQ(rtusim::unicodeText(dos.textON), QStringLiteral("Suena   "));
    EXPECT_EQ(dos.logInt, 2);
    EXPECT_EQ(dos.ret, 1);
    QByteArray tabla(20, '\0');
    tabla[0] = char(0x24);
    tabla[1] = char(0x07);
    EXPECT_EQ(rtu.advancedLogic(2), tabla);
    // Grabar reports the successful write and the window closes itself.
    EXPECT_FALSE(habilitada);
    EXPECT_TRUE(f->Grabar);
    EXPECT_FALSE(f->isVisible());
}

TEST_F(ParamSDigitales, FirmwareOneWritesRecordsOnly)
{
    // With firmware 1 no terms are loaded in Abrir and none are written.
    modRTU::Estado().FirmwareMayor = 1;
    const QByteArray antes = rtu.advancedLogic(2);
    auto f = Abrir(dosSalidas());
    mensajes.answer(MessageAnswer::Yes);
    f->cmd[0]->click();
    EXPECT_EQ(Inicios(), (QStringList{":01100470001020", ":01100480001020"}));
    EXPECT_EQ(rtu.digitalOutput(2).logInt, 2);
    EXPECT_EQ(rtu.advancedLogic(2), antes);
}

TEST_F(ParamSDigitales, TheSecondOutputAloneGoesToItsOwnRegisters)
{
    auto salidas = dosSalidas();
    // An empty name leaves output 1 out of the list.
    salidas[0].ident = QString();
    const rtusim::RtuDigitalOutput antes = rtu.digitalOutput(1);
    auto f = Abrir(salidas);
    ASSERT_EQ(f->Lista->topLevelItemCount(), 1);
    EXPECT_EQ(f->Lista->topLevelItem(0)->text(0), "1");
    mensajes.answer(MessageAnswer::Yes);
    f->cmd[0]->click();
    // Output 2 still goes to its own record and table, and output 1 in the RTU stays as it was.
    EXPECT_EQ(Inicios(), (QStringList{":01100480001020", ":011004F2000A14"}));
    EXPECT_EQ(rtu.digitalOutput(1), antes);
    EXPECT_TRUE(f->Grabar);
}

TEST_F(ParamSDigitales, FailedWritesTable)
{
    const struct {
        const char* nombre;
        // Faults are queued in order and the simulator uses them on successive requests.
        std::vector<RtuSimulator::Fault> fallas;
        int peticiones;
    } casos[] = {
        // Output 1 unanswered: four attempts, nothing more.
        {"first record", {RtuSimulator::Fault::Silence, RtuSimulator::Fault::Silence,
                          RtuSimulator::Fault::Silence, RtuSimulator::Fault::Silence}, 4},
        // The table of output 2 unanswered counts as a failed write.
        {"table", {RtuSimulator::Fault::None, RtuSimulator::Fault::None, RtuSimulator::Fault::Silence,
                   RtuSimulator::Fault::Silence, RtuSimulator::Fault::Silence, RtuSimulator::Fault::Silence}, 6},
    };
    for (const auto& c : casos) {
        // Log, faults and messages are reset per case so the counts and the last message belong to
        // that case alone.
        rtu.clearRequestLog();
        rtu.clearFaults();
        for (auto falla : c.fallas)
            rtu.queueFault(falla);
        mensajes.clear();
        auto f = Abrir(dosSalidas());
        mensajes.answer(MessageAnswer::Yes);
        f->cmd[0]->click();
        EXPECT_EQ(Peticiones().size(), c.peticiones) << c.nombre;
        EXPECT_EQ(mensajes.texts().last(), QStringLiteral("Error grabando la configuración de salidas digitales"))
            << c.nombre;
        // After a failure nothing is marked written, and the window stays open and is enabled
        // again.
        EXPECT_FALSE(f->Grabar) << c.nombre;
        EXPECT_TRUE(f->isVisible()) << c.nombre;
        EXPECT_TRUE(f->isEnabled()) << c.nombre;
    }
}

TEST_F(ParamSDigitales, RefusalsBeforeAnyRequest)
{
    // A name too long for its field, set in the model behind the editor's back.
    auto f = Abrir(dosSalidas());
    // A 15-character text in an 8-character field, set on the model directly so the editor's own
    // limits are bypassed.
    f->ColeccionCFG()->Item(2)->TextOFF = QStringLiteral("DEMASIADO LARGO");
    mensajes.answer(MessageAnswer::Yes);
    f->cmd[0]->click();
    // Checking runs before any request is sent.
    EXPECT_TRUE(Peticiones().isEmpty());
    EXPECT_EQ(mensajes.shown().back().text.toStdString(),
              QStringLiteral("La operación solicitada no puede completarse\n[ Salida 2: El texto de Text OFF no "
                             "puede tener más de 8 caracteres ]").toStdString());
    // The error log keeps the form and the routine that refused.
    EXPECT_TRUE(RegistroErrores().contains("\"frmParamSDigitales\",\"cmd_Click( 0 )\""));

    // An advanced output whose terms were never read.
    mensajes.clear();
    auto g = Abrir(dosSalidas(), false);
    g->ColeccionCFG()->Item(2)->ColLogAvanzada();
    mensajes.answer(MessageAnswer::Yes);
    g->cmd[0]->click();
    EXPECT_TRUE(Peticiones().isEmpty());
    EXPECT_TRUE(mensajes.shown().back().text.contains("Salida 2: la lógica avanzada no fue leída de la UTR"));
    EXPECT_TRUE(g->isEnabled());
}

TEST_F(ParamSDigitales, EmptyListNoAndCancel)
{
    auto vacia = Abrir({});
    mensajes.answer(MessageAnswer::Yes);
    // An empty list with Yes still reports the write error.
    vacia->cmd[0]->click();
    EXPECT_EQ(mensajes.texts().last(), QStringLiteral("Error grabando la configuración de salidas digitales"));
    auto f = Abrir(dosSalidas());
    mensajes.answer(MessageAnswer::No);
    f->cmd[0]->click();
    EXPECT_TRUE(f->isVisible());
    // Grabar is set by hand so the check below shows that cancelling clears it.
    f->Grabar = true;
    // Esc is the cancel button.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(f.get(), &esc);
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(f->Grabar);
    EXPECT_TRUE(Peticiones().isEmpty());
}

TEST_F(ParamSDigitales, ExportUsesTheSameTitleAndItsOwnCaptions)
{
    auto f = Abrir(dosSalidas());
    const QString ruta = carpeta->filePath("salidas.txt");
    // The file starts with the title line, then a tab-separated caption line. Lines end in CR LF,
    // the last row has no line end, padded texts are kept and the ó is written in UTF-8.
    ASSERT_TRUE(f->ExportarLista(ruta));
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(archivo.readAll(), QByteArray("Canales de la UTR\r\nSalida\tIdentificaci\xC3\xB3n\tTexto On\tTexto Off\r\n"
                                            "1\tBOMBA 1\tMARCHA\tPARADA\r\n2\tSirena    \tSuena   \tCalla   "));
    // The menu entry and the toolbar key open the same save dialog; cancelling changes nothing.
    dialogos.then([](QDialog& d) { d.reject(); });
    // One rejected dialog is queued for each of the two actions, and each must open the same save
    // dialog.
    dialogos.then([](QDialog& d) { d.reject(); });
    f->findChild<QAction*>("mnuSalidasDGuardar")->trigger();
    f->findChild<QAction*>("Save")->trigger();
    EXPECT_EQ(dialogos.shown(), (QStringList{"dlgGuardar", "dlgGuardar"}));
    EXPECT_TRUE(mensajes.shown().empty());
    f->findChild<QAction*>("mnuSalidasDSalir")->trigger();
    EXPECT_FALSE(f->isVisible());
}

TEST_F(ParamSDigitales, AnOutputWhoseTermsWereNeverReadCannotBeOpened)
{
    auto f = Abrir(dosSalidas(), false);
    Seleccionar(*f, 0);
    // Without loaded terms the editor is not opened: a critical message and an error-log entry are
    // all that happen.
    f->Lista_DblClick();
    EXPECT_TRUE(dialogos.shown().isEmpty());
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text.toStdString(),
              QStringLiteral("La operación solicitada no puede ser completada[La lógica avanzada de la salida no "
                             "fue leída]").toStdString());
    EXPECT_EQ(mensajes.shown()[0].icon, MessageIcon::Critical);
    EXPECT_TRUE(RegistroErrores().contains("\"frmParamSDigitales\",\"Editar\""));
    // With firmware 1 the terms are not needed.
    modRTU::Estado().FirmwareMayor = 1;
    // The handler cancels, so only the dialog's opening is checked.
    dialogos.then([](QDialog& d) { static_cast<frmSDigitales&>(d).cmd[1]->click(); });
    Seleccionar(*f, 0);
    f->Lista_DblClick();
    EXPECT_EQ(dialogos.shown(), QStringList{"frmSDigitales"});
}
