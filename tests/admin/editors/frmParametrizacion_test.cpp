// The analog-input list on the offscreen platform: editing, writing every input to the
// simulated RTU at its own registers, export and printing.
#include "ConRtu.h"

#include "Conversions.h"
#include "EstadoPrograma.h"
#include "ListaExportada.h"
#include "frmParamCfg.h"
#include "frmParametrizacion.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTreeWidget>

using namespace prueba;

namespace {

// Four inputs with low, high and the last unit point offset by the input number, so each input's
// registers are told apart. Input 3, for example, has low 802, high 3198 and ui[8] 402. Input 3 is
// disabled.
std::vector<Entrada> cuatroEntradas()
{
    std::vector<Entrada> e(4);
    e[0].ident = QStringLiteral("Nivel     ");
    e[1].ident = QStringLiteral("Caudal    ");
    e[1].units = QStringLiteral("m3/h    ");
    e[2].ident = QStringLiteral("Presión   ");
    e[2].units = QStringLiteral("bar     ");
    e[2].hab = 0;
    e[3].ident = QStringLiteral("Temperat. ");
    e[3].units = QStringLiteral("°C      ");
    for (int n = 0; n < 4; ++n) {
        e[size_t(n)].low = 800 + n;
        e[size_t(n)].high = 3200 - n;
        e[size_t(n)].ui[8] = 400 + n;
    }
    return e;
}

// Fixture for the analog-input list, its channel editor, the writes to the simulated RTU, export
// and printing.
class Parametrizacion : public ConRtu {
protected:
    // The window as the main window prepares it; rows whose name is empty are left out.
    std::unique_ptr<frmParametrizacion> Abrir(const std::vector<Entrada>& entradas)
    {
        auto f = std::make_unique<frmParametrizacion>();
        f->Configurar = false;
        f->setWindowTitle(QStringLiteral("Canales Analogicos"));
        RecordsetPtr rs = RecCFGEAnalogicas(entradas);
        // The guard keeps moveFirst from running on an empty record set.
        if (rs->recordCount() > 0) {
            for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
                // The name is trimmed first, so a row of blanks only is left out as well.
                if (rt::trim(rs->value("ident").toString()).isEmpty())
                    continue;
                auto c = f->ColeccionCFG();
                // Keys run from 1 over the kept rows only.
                c->Add(int16_t(c->counT() + 1), rs);
            }
        }
        f->RecargarListaParam(f->ColeccionCFG());
        f->show();
        return f;
    }
    static QStringList fila(const QTreeWidget* lista, int i)
    {
        QStringList campos;
        for (int c = 0; c < lista->columnCount(); ++c)
            campos << lista->topLevelItem(i)->text(c);
        // The row's tag, kept in UserRole of column 0, is appended after the visible columns.
        campos << lista->topLevelItem(i)->data(0, Qt::UserRole).toString();
        return campos;
    }
    static void Seleccionar(frmParametrizacion& f, int fila)
    {
        f.Lista->clearSelection();
        f.Lista->topLevelItem(fila)->setSelected(true);
    }
};

} // namespace

TEST_F(Parametrizacion, FourInputsGiveFourRowsWithTheirTags)
{
    auto f = Abrir(cuatroEntradas());
    QTreeWidget* lista = f->findChild<QTreeWidget*>("Lista");
    ASSERT_EQ(lista->topLevelItemCount(), 4);
    EXPECT_EQ(lista->headerItem()->text(1), QStringLiteral("Identificación"));
    EXPECT_EQ(fila(lista, 0), (QStringList{"1", "Nivel     ", "m       ", "Si", " 1"}));
    EXPECT_EQ(fila(lista, 2), (QStringList{"3", "Presión   ", "bar     ", "No", " 3"}));
    EXPECT_EQ(fila(lista, 3).last(), " 4");

    // The sort keys change the order only; rows keep their numbers and tags.
    f->findChild<QAction*>("Sort Descending")->trigger();
    // Sorting moves whole rows: the first row is now input 4 with its own number and tag " 4".
    EXPECT_EQ(fila(lista, 0), (QStringList{"4", "Temperat. ", "°C      ", "Si", " 4"}));
    f->findChild<QAction*>("Sort Ascending")->trigger();
    EXPECT_EQ(fila(lista, 0).last(), " 1");
}

TEST_F(Parametrizacion, EditingAChannelChangesItInPlace)
{
    auto f = Abrir(cuatroEntradas());
    auto renombrar = [](const QString& nombre) {
        // Each handler checks it was opened on channel 3 and accepts the given name.
        return [nombre](QDialog& d) {
            auto& editor = static_cast<frmParamCfg&>(d);
            EXPECT_EQ(editor.CanalM, QStringLiteral(" 3"));
            editor.Identificacion->setText(nombre);
            editor.cmd[0]->click();
        };
    };
    dialogos.then(renombrar("Presion A"));
    dialogos.then(renombrar("Presion B"));
    dialogos.then([](QDialog& d) {
        auto& editor = static_cast<frmParamCfg&>(d);
        editor.Identificacion->setText("Descartado");
        editor.cmd[1]->click();
    });
    // Open, the menu entry and double-click each take the next queued handler: two accepted
    // renames, then a cancel.
    Seleccionar(*f, 2);
    f->findChild<QAction*>("Open")->trigger();
    Seleccionar(*f, 2);
    f->findChild<QAction*>("mnuParamAbrir")->trigger();
    Seleccionar(*f, 2);
    f->Lista_DblClick();
    EXPECT_EQ(dialogos.shown(), (QStringList{"frmParamCfg", "frmParamCfg", "frmParamCfg"}));
    // Channel 3 is recorded once, as " 3#", though two accepts changed it, and the cancelled edit
    // adds nothing.
    EXPECT_EQ(f->CanalesCambiados, QStringLiteral(" 3#"));
    // The last accepted name stays, in the list and in the collection. "Descartado" is not
    // applied.
    EXPECT_EQ(f->Lista->topLevelItem(2)->text(1), QStringLiteral("Presion B"));
    EXPECT_EQ(f->ColeccionCFG()->Item(3)->ident, QStringLiteral("Presion B"));

    // Without a selection nothing opens.
    f->Lista->clearSelection();
    f->Lista_DblClick();
    // With no row selected nothing opens, so three dialogs remain the total.
    EXPECT_EQ(dialogos.shown().size(), 3);
}

TEST_F(Parametrizacion, AChannelMissingFromTheCollectionIsReported)
{
    auto f = Abrir(cuatroEntradas());
    // The row stays in the list while its object is removed from the collection.
    f->ColeccionCFG()->Remove(QStringLiteral("C2"));
    Seleccionar(*f, 1);
    f->Lista_DblClick();
    EXPECT_TRUE(dialogos.shown().isEmpty());
    ASSERT_EQ(mensajes.shown().size(), 1u);
    // The channel is not opened: an informative message and an error-log entry are given, and the
    // row is left unchanged.
    EXPECT_TRUE(mensajes.shown()[0].text.startsWith("La operación solicitada no puede ser completada\n["));
    EXPECT_EQ(mensajes.shown()[0].icon, MessageIcon::Information);
    EXPECT_TRUE(RegistroErrores().contains("\"frmParametrizacion\",\"Editar\""));
    EXPECT_EQ(f->Lista->topLevelItem(1)->text(1), QStringLiteral("Caudal    "));
}

TEST_F(Parametrizacion, AcceptingWritesEveryInputToItsRegisters)
{
    auto f = Abrir(cuatroEntradas());
    bool habilitada = true;
    bool visibleTrasCerrar = false;
    // On every request the handler records whether the window is enabled and tries to close it.
    // visibleTrasCerrar true shows that closing is not honoured while the write runs.
    QObject::connect(&rtu, &RtuSimulator::requestReceived, f.get(), [&] {
        habilitada = habilitada && f->isEnabled();
        f->close();
        visibleTrasCerrar = f->isVisible();
    });
    mensajes.answer(MessageAnswer::Yes);
    f->cmd[0]->click();
    EXPECT_EQ(mensajes.texts(), QStringList{QStringLiteral("En esta acción se va a escribir la configuración de "
                                                           "las entradas analógicas\r\n¿Desea continuar?")});
    const QStringList peticiones = Peticiones();
    ASSERT_EQ(peticiones.size(), 4);
    const char* const inicios[4] = {":011003F0002040", ":01100410002040", ":01100430002040", ":01100450002040"};
    for (int n = 0; n < 4; ++n) {
        // Each input goes to its own registers, and every request has the 15-character prefix plus
        // 128 and then 2 more characters.
        EXPECT_TRUE(peticiones[n].startsWith(QString::fromLatin1(inicios[n]))) << peticiones[n].toStdString();
        EXPECT_EQ(peticiones[n].size(), 15 + 128 + 2);
    }
    // Every field of each simulated input is compared with the Entrada that produced it.
    const auto esperadas = cuatroEntradas();
    for (int n = 1; n <= 4; ++n) {
        const Entrada& e = esperadas[size_t(n - 1)];
        const rtusim::RtuAnalogInput a = rtu.analogInput(n);
        EXPECT_EQ(rtusim::unicodeText(a.ident), e.ident) << n;
        EXPECT_EQ(rtusim::unicodeText(a.units), e.units) << n;
        EXPECT_EQ(a.hab, e.hab) << n;
        EXPECT_EQ(a.prom, e.prom) << n;
        EXPECT_EQ(a.temp, e.temp) << n;
        EXPECT_EQ(a.decimales, e.decimales) << n;
        // Levels that nobody changed go back with the counts they were read with.
        EXPECT_EQ(a.low, e.low) << n;
        EXPECT_EQ(a.high, e.high) << n;
        EXPECT_EQ(a.histLow, e.histLow) << n;
        EXPECT_EQ(a.histHigh, e.histHigh) << n;
        for (size_t k = 0; k < 9; ++k) {
            EXPECT_EQ(a.cta[k], e.cta[k]) << n;
            EXPECT_EQ(a.ui[k], e.ui[k]) << n;
        }
    }
    EXPECT_FALSE(habilitada);
    EXPECT_TRUE(visibleTrasCerrar);
    EXPECT_TRUE(f->Grabar);
    // Once the write is done, the window is hidden and Grabar is set.
    EXPECT_FALSE(f->isVisible());
}

TEST_F(Parametrizacion, EachInputGoesToItsOwnRegistersWhenOneIsLeftOut)
{
    auto entradas = cuatroEntradas();
    // An empty name leaves input 2 out of the list.
    entradas[1].ident = QStringLiteral("");   // input 2 is not in the list
    const rtusim::RtuAnalogInput antes = rtu.analogInput(2);
    auto f = Abrir(entradas);
    ASSERT_EQ(f->Lista->topLevelItemCount(), 3);
    mensajes.answer(MessageAnswer::Yes);
    f->cmd[0]->click();
    const QStringList peticiones = Peticiones();
    // The list has three rows, yet the requests go to the registers of inputs 1, 3 and 4, and
    // input 2 in the RTU stays as it was.
    ASSERT_EQ(peticiones.size(), 3);
    EXPECT_TRUE(peticiones[0].startsWith(":011003F0"));   // 1008
    EXPECT_TRUE(peticiones[1].startsWith(":01100430"));   // 1072
    EXPECT_TRUE(peticiones[2].startsWith(":01100450"));   // 1104
    EXPECT_EQ(rtu.analogInput(2), antes);
    EXPECT_EQ(rtusim::unicodeText(rtu.analogInput(3).ident), QStringLiteral("Presión   "));
}

TEST_F(Parametrizacion, ASecondInputWithoutAnswerStopsTheWrite)
{
    auto f = Abrir(cuatroEntradas());
    // The first request is answered; the next six are not.
    rtu.queueFault(RtuSimulator::Fault::None);
    rtu.queueFault(RtuSimulator::Fault::Silence, 6);
    mensajes.answer(MessageAnswer::Yes);
    f->cmd[0]->click();
    EXPECT_EQ(Peticiones().size(), 1 + 6);  // the retry count 5: six attempts at input 2
    EXPECT_EQ(rtusim::unicodeText(rtu.analogInput(1).ident), QStringLiteral("Nivel     "));
    // The first message is the confirmation and the second the error, shown with no icon.
    ASSERT_EQ(mensajes.shown().size(), 2u);
    EXPECT_EQ(mensajes.shown()[1].text, QStringLiteral("Error grabando la configuración de entradas analógicas"));
    EXPECT_EQ(mensajes.shown()[1].icon, MessageIcon::None);
    EXPECT_FALSE(f->Grabar);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->isEnabled());
    // After the failure the cancel button closes the window with Grabar still false.
    f->cmd[1]->click();
    EXPECT_FALSE(f->Grabar);
    EXPECT_FALSE(f->isVisible());
}

TEST_F(Parametrizacion, AnEmptyListSendsNothingAndNoSendsNothing)
{
    // An empty list with Yes still reports the write error.
    auto vacia = Abrir({});
    mensajes.answer(MessageAnswer::Yes);
    vacia->cmd[0]->click();
    EXPECT_EQ(mensajes.texts().last(), QStringLiteral("Error grabando la configuración de entradas analógicas"));

    auto f = Abrir(cuatroEntradas());
    // Answering No sends nothing and leaves the window open and enabled.
    mensajes.answer(MessageAnswer::No);
    f->cmd[0]->click();
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->isEnabled());
    EXPECT_TRUE(Peticiones().isEmpty());
}

TEST_F(Parametrizacion, AHysteresisWiderThanAByteIsRefusedBeforeAnyRequest)
{
    auto f = Abrir(cuatroEntradas());
    auto entrada = f->ColeccionCFG()->Item(2);
    entrada->AlarmaBaja = 10;    // 1000 counts on its curve
    entrada->HisterBaja = 40;    // 4000 counts
    // The check runs before any request, so nothing is sent. The message is the second one shown,
    // after the confirmation, and gives the count computed from the input's curve.
    mensajes.answer(MessageAnswer::Yes);
    f->cmd[0]->click();
    EXPECT_TRUE(Peticiones().isEmpty());
    ASSERT_EQ(mensajes.shown().size(), 2u);
    EXPECT_EQ(mensajes.shown()[1].text.toStdString(),
              QStringLiteral("La operación solicitada no puede completarse\n[ Canal 2: El valor de la histéresis "
                             "de la alarma mínima (cuentas) debe estar entre 0 y 255 (es 2990) ]").toStdString());
    EXPECT_EQ(mensajes.shown()[1].icon, MessageIcon::Critical);
    // The log entry names the form as "frmParametros".
    EXPECT_TRUE(RegistroErrores().contains("\"frmParametros\",\"cmd_Click( 0 )\""));
    EXPECT_TRUE(f->isEnabled());
    EXPECT_FALSE(f->Grabar);
}

TEST_F(Parametrizacion, ExportWritesTheListAsTabDelimitedUtf8)
{
    auto entradas = cuatroEntradas();
    // A tab inside a name is written as a blank, so the tab-separated columns stay in place.
    entradas[0].ident = QStringLiteral("A\tB");
    auto f = Abrir(entradas);
    const QString ruta = carpeta->filePath("canales.txt");
    ASSERT_TRUE(f->ExportarLista(ruta));
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const QByteArray esperado = QStringLiteral(
        "Canales de la UTR\r\nCanal\tIdentificación\tUnidades\tHabilitado\r\n"
        "1\tA B\tm       \tSi\r\n2\tCaudal    \tm3/h    \tSi\r\n3\tPresión   \tbar     \tNo\r\n"
        "4\tTemperat. \t°C      \tSi").toUtf8();
    // The lines end in CR LF, the last one has no line end, and non-ASCII letters are written in
    // UTF-8.
    EXPECT_EQ(archivo.readAll(), esperado);

    auto vacia = Abrir({});
    const QString otra = carpeta->filePath("vacia.txt");
    // An empty list exports nothing and creates no file.
    EXPECT_FALSE(vacia->ExportarLista(otra));
    EXPECT_FALSE(QFile::exists(otra));
}

TEST_F(Parametrizacion, SaveAsRunsTheSaveDialogThenTheExport)
{
    auto f = Abrir(cuatroEntradas());
    const QString ruta = carpeta->filePath("lista.txt");
    // The handler points the dialog at the test folder and types the file name into the dialog's
    // own name box before accepting.
    dialogos.then([&](QDialog& d) {
        auto& dialogo = static_cast<QFileDialog&>(d);
        EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Exportar ..."));
        // The name typed into the dialog's name box.
        dialogo.setDirectory(carpeta->path());
        dialogo.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("lista.txt"));
        d.accept();
    });
    f->findChild<QAction*>("mnuParamGuardar")->trigger();
    EXPECT_TRUE(QFile::exists(ruta));
    EXPECT_EQ(mensajes.texts(), QStringList{QStringLiteral("La lista ha sido exportada con éxito")});

    // A cancelled dialog changes nothing and says nothing.
    mensajes.clear();
    dialogos.then([](QDialog& d) { d.reject(); });
    f->findChild<QAction*>("Save")->trigger();
    EXPECT_TRUE(mensajes.shown().empty());
    // Both actions open the same dialog, whose object name is dlgGuardar.
    EXPECT_EQ(dialogos.shown(), (QStringList{"dlgGuardar", "dlgGuardar"}));
}

namespace {
// A PDF printer that remembers the copies it was given.
class ImpresoraPdf : public QPrinter {
public:
    // Prints to a PDF file. The pointer must outlive the printer, because the destructor writes
    // the printer's copy count into it.
    ImpresoraPdf(const QString& archivo, int* copias) : copias_(copias)
    {
        setOutputFormat(QPrinter::PdfFormat);
        setOutputFileName(archivo);
    }
    ~ImpresoraPdf() override { *copias_ = copyCount(); }

private:
    int* copias_;
};
} // namespace

TEST_F(Parametrizacion, PrintingAsksForAPrinterFirstAndPrintsOnIt)
{
    auto f = Abrir(cuatroEntradas());
    const QString pdf = carpeta->filePath("lista.pdf");
    int copias = 0;
    QStringList pedidas;
    // The lookup replaces how a printer is found by name. It records every name asked for and
    // gives a printer only for exactly "Oficina", case included.
    listas::InstalarBuscadorImpresora([&](const QString& nombre) -> std::unique_ptr<QPrinter> {
        pedidas << nombre;
        if (nombre != QLatin1String("Oficina"))
            return nullptr;
        return std::make_unique<ImpresoraPdf>(pdf, &copias);
    });
    // Cancelling the printer choice prints nothing.
    impresoras.cancel();
    // With the choice cancelled the lookup is never called.
    f->findChild<QAction*>("Print")->trigger();
    EXPECT_TRUE(pedidas.isEmpty());

    impresoras.choose("Oficina");
    dialogoComun.copies = 3;
    f->findChild<QAction*>("mnuPrint")->trigger();
    EXPECT_EQ(modRTU::Estado().NombreImpresora, QStringLiteral("Oficina"));
    EXPECT_EQ(pedidas, QStringList{"Oficina"});
    // copias is only set once the printer is destroyed, so this value shows the printer was
    // already released after printing 3 copies.
    EXPECT_EQ(copias, 3);
    QFile archivo(pdf);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(archivo.read(5) == "%PDF-");

    // A name that no installed printer has prints nothing.
    modRTU::Estado().NombreImpresora = QStringLiteral("oficina");
    // The stored name is looked up again, but "oficina" does not match "Oficina", so no printer is
    // returned and no message is shown.
    f->ImprimirDatos();
    EXPECT_EQ(pedidas.size(), 2);
    EXPECT_TRUE(mensajes.shown().empty());
    // An empty lookup is installed so later tests do not use this one, whose captured locals are
    // gone.
    listas::InstalarBuscadorImpresora({});
}

TEST_F(Parametrizacion, PrinterSetUpKeepsTheChosenPrinter)
{
    auto f = Abrir(cuatroEntradas());
    impresoras.cancel();
    f->findChild<QAction*>("mnuConfigPrint")->trigger();
    // A cancelled setup leaves the stored printer name empty.
    EXPECT_TRUE(modRTU::Estado().NombreImpresora.isEmpty());
    impresoras.choose("Planta");
    f->findChild<QAction*>("mnuConfigPrint")->trigger();
    EXPECT_EQ(modRTU::Estado().NombreImpresora, QStringLiteral("Planta"));
    EXPECT_EQ(dialogoComun.dialogTitle, QStringLiteral("Configurar Impresora"));
}

TEST_F(Parametrizacion, HelpKeysAndExit)
{
    auto f = Abrir(cuatroEntradas());
    f->cmdAyuda->click();
    f->findChild<QAction*>("Help")->trigger();
    f->findChild<QAction*>("mnuHelpSearch")->trigger();
    f->findChild<QAction*>("Help What's This")->trigger();
    // The button uses the help context 11; the three menu entries ask for contents, search and
    // what's-this.
    ASSERT_EQ(ayuda.calls().size(), 4u);
    EXPECT_EQ(ayuda.calls()[0].context, 11);
    EXPECT_EQ(ayuda.calls()[1].what, "contenido");
    EXPECT_EQ(ayuda.calls()[2].what, "buscar");
    EXPECT_EQ(ayuda.calls()[3].what, "queEsEsto");
    // The exit entry closes the list without marking anything written.
    f->findChild<QAction*>("mnuSalir")->trigger();
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(f->Grabar);
}
