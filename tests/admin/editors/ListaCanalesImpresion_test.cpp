// The channel lists print with the copy count chosen in the printer dialog (one job with
// that many copies), and say so when no printer is installed.
#include "ConRtu.h"

#include "EstadoPrograma.h"
#include "ListaExportada.h"
#include "ListasDePrueba.h"
#include "../common/MensajesSobreVentana.h"
#include "frmParamSDigitales.h"
#include "frmParametrizacion.h"

#include <QAction>
#include <QApplication>
#include <QPrinter>

using namespace prueba;

namespace {

// A PDF printer that tells the copies of its job.
class ImpresoraQueCuenta : public QPrinter {
public:
    // The vector is held by reference, so it must outlive every printer built from it. The
    // fixture's copias member is declared alongside the finder that creates these printers.
    ImpresoraQueCuenta(const QString& archivo, std::vector<int>& copias) : copias_(copias)
    {
        setOutputFormat(QPrinter::PdfFormat);
        setOutputFileName(archivo);
    }
    // The count is taken at destruction, after the print job has run, so copias holds the copy
    // count actually set on the job. A printer that is never destroyed leaves no entry.
    ~ImpresoraQueCuenta() override { copias_.push_back(copyCount()); }

private:
    std::vector<int>& copias_;
};

class ImpresionLista : public ConRtu {
protected:
    void SetUp() override
    {
        ConRtu::SetUp();
        lista = ListaLlena<frmParametrizacion>(RecCFGEAnalogicas(std::vector<Entrada>(2)),
                                               QStringLiteral("Canales Analogicos"));
        // Shown and active, as when the user prints from it.
        lista->show();
        // Printing and its messages are expected to be parented to the active window, so the list
        // is made active as it would be under real use.
        QApplication::setActiveWindow(lista.get());
        // Every printer the list asks for by name is logged in pedidas. The answer is a PDF
        // printer writing into the test folder, so no real device is touched and each job's copy
        // count ends up in copias.
        listas::InstalarBuscadorImpresora([this](const QString& nombre) -> std::unique_ptr<QPrinter> {
            pedidas << nombre;
            return std::make_unique<ImpresoraQueCuenta>(carpeta->filePath(QStringLiteral("lista.pdf")), copias);
        });
    }
    void TearDown() override
    {
        // An empty finder is installed so that no later test calls this lambda, which captures
        // this and would outlive the fixture.
        listas::InstalarBuscadorImpresora({});
        lista.reset();
        ConRtu::TearDown();
    }
    // findChild returns null when no action has that object name, so the name must match an action
    // of the window.
    void accion(const char* nombre) { lista->findChild<QAction*>(QString::fromLatin1(nombre))->trigger(); }

    std::unique_ptr<frmParametrizacion> lista;
    QStringList pedidas;
    std::vector<int> copias;
};

TEST_F(ImpresionLista, CopiesChosenInThePrinterDialogReachThePrinter)
{
    // No printer chosen yet: the printer choice opens, three copies are chosen there.
    impresoras.choose(QStringLiteral("Oficina"), 3);
    // The trace is choose("Oficina", 3), then one request for "Oficina", then one job of 3 copies.
    accion("mnuPrint");
    EXPECT_EQ(pedidas, QStringList{"Oficina"});
    EXPECT_EQ(copias, std::vector<int>{3});

    // The printer set-up's count is the one the next printing uses.
    impresoras.choose(QStringLiteral("Planta"), 2);
    accion("mnuConfigPrint");
    accion("Print");
    EXPECT_EQ(pedidas, (QStringList{"Oficina", "Planta"}));
    EXPECT_EQ(copias, (std::vector<int>{3, 2}));
    // The first dialog opened at 1 copy; the set-up dialog opened at 3, the count last chosen.
    EXPECT_EQ(impresoras.dialogCopies(), (std::vector<int>{1, 3}));
    EXPECT_TRUE(mensajes.shown().empty());
}

TEST_F(ImpresionLista, NoPrinterInstalledIsSaidAndNothingPrints)
{
    // No printer is installed, yet a choice is still queued. Since pedidas stays empty, the
    // installed list is checked before any choice is used.
    impresoras.setInstalled({});
    impresoras.choose(QStringLiteral("Oficina"));
    for (const char* entrada : {"mnuPrint", "mnuConfigPrint"}) {
        mensajes.clear();
        accion(entrada);
        ASSERT_EQ(mensajes.shown().size(), 1u) << entrada;
        EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("No hay ninguna impresora instalada.")) << entrada;
        EXPECT_EQ(mensajes.shown()[0].title, QStringLiteral("Canales Analogicos")) << entrada;
    }
    EXPECT_TRUE(pedidas.isEmpty());
    EXPECT_TRUE(modRTU::Estado().NombreImpresora.isEmpty());
    // No dialog flags are recorded, so neither command opened a printer dialog.
    EXPECT_TRUE(impresoras.dialogFlags().empty());
}

class SinImpresora : public ConRtu {};

TEST_F(SinImpresora, BothPrintCommandsSpeakOverTheListWithItsCaption)
{
    impresoras.setInstalled({});
    pruebas_comunes::MensajesSobreVentana sobreVentana;
    std::vector<std::unique_ptr<ListaCanales>> listas;
    listas.push_back(ListaLlena<frmParametrizacion>(RecCFGEAnalogicas(std::vector<Entrada>(2)),
                                                    QStringLiteral("Canales Analogicos")));
    listas.push_back(ListaLlena<frmParamSDigitales>(RecCFGSDigitales(std::vector<Salida>(2)),
                                                    QStringLiteral("Salidas Digitales")));
    const char* const entradas[2][2] = {{"mnuPrint", "mnuConfigPrint"},
                                        {"mnuSalidasDImprimir", "mnuSalidasDConfigImp"}};
    for (size_t l = 0; l < listas.size(); ++l) {
        ListaCanales& lista = *listas[l];
        lista.show();
        // Whichever window the system holds as active, the message belongs to the list.
        QApplication::setActiveWindow(nullptr);
        for (const char* entrada : entradas[l]) {
            sobreVentana.clear();
            lista.findChild<QAction*>(QString::fromLatin1(entrada))->trigger();
            ASSERT_EQ(sobreVentana.shown().size(), 1u) << entrada;
            EXPECT_EQ(sobreVentana.shown()[0].text, QStringLiteral("No hay ninguna impresora instalada."))
                << entrada;
            EXPECT_EQ(sobreVentana.shown()[0].title, lista.windowTitle()) << entrada;
            // ventanas holds the window each message was shown over.
            EXPECT_EQ(sobreVentana.ventanas[0], &lista) << entrada;
        }
        lista.hide();
    }
    EXPECT_TRUE(modRTU::Estado().NombreImpresora.isEmpty());
}

} // namespace
