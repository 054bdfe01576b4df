// The main window's status bar: the window keeps its size while the reads show their texts,
// and the keyboard panels show what the display system tells.
#include "EnlaceFalso.h"
#include "Recordset.h"
#include "ShellFixture.h"
#include "frmPpal.h"
#include "frmSalida4a20.h"
#include "modRTU.h"

#include <QAction>
#include <QApplication>
#include <QLabel>

namespace {

// The 4-20 mA output block as the library returns it: one row.
RecordsetPtr salida420()
{
    RecordsetPtr r = Recordset::create();
    for (const char* campo : {"aiSetup", "cta4mA", "cta20mA", "logInt"})
        r->appendField(QString::fromLatin1(campo), FieldType::Integer);
    r->open();
    r->addNew();
    r->setValue(0, 2);
    r->setValue(1, 51);
    r->setValue(2, 255);
    r->setValue(3, 0);
    r->updateBatch();
    r->moveFirst();
    return r;
}

class BarraEstado : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        modRTU::Estado().Ajustes.writeValue(modRTU::kPuerto, 1000, 1);
        modRTU::Estado().Ajustes.writeValue(modRTU::kVelocidad, QStringLiteral("127.0.0.1"), 9600);
        modRTU::Estado().ComIdent = 7;
        ventana = std::make_unique<frmPpal>();
    }
    void TearDown() override
    {
        ventana.reset();
        ShellTest::TearDown();
    }
    QLabel* panel(const char* nombre) const
    {
        return ventana->findChild<QLabel*>(QStringLiteral("BarraEstado_%1").arg(QString::fromLatin1(nombre)));
    }

    EnlaceFalso enlace;
    std::unique_ptr<frmPpal> ventana;
};

TEST_F(BarraEstado, WindowKeepsItsSizeWhileRereadsShowTheirTexts)
{
    enlace.tablas[QStringLiteral("CargarConfiguracion4a20")] = salida420();
    // Events run while the library waits for the RTU, as they do with a real link.
    QStringList textos;
    enlace.alLlamar = [&](const QString&) {
        QApplication::processEvents();
        textos << panel("Panel_1")->text();
    };
    ventana->Record420 = salida420();
    ventana->InfoPanel();
    ventana->show();
    // As narrow as the window may be: any text that widened the status bar would show.
    ventana->resize(ventana->minimumSizeHint().width(), 480);
    QApplication::processEvents();
    const QSize antes = ventana->size();
    for (int vez = 0; vez < 3; ++vez) {
        ventanas->then([](QDialog& d) {
            dynamic_cast<frmSalida4a20&>(d).Grabar = true; // the RTU took the write
            d.hide();
        });
        ventana->findChild<QAction*>(QStringLiteral("mnuAcciones_3"))->trigger();
        QApplication::processEvents();
        EXPECT_EQ(ventana->size(), antes) << "re-read " << vez;
    }
    // The re-reads did show their text.
    EXPECT_EQ(textos.count(QStringLiteral("Leyendo salida analógica...")), 3);
}

} // namespace
