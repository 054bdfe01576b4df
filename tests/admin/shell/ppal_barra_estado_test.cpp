// The main window's status bar: the window keeps its size while the reads show their texts,
// and the keyboard panels show what the display system tells.
#include "EnlaceFalso.h"
#include "EstadoPrograma.h"
#include "KeyboardIndicators.h"
#include "Recordset.h"
#include "ShellFixture.h"
#include "frmPpal.h"
#include "frmSalida4a20.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QWindow>

#include <optional>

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
    // The main window over a TCP link (no reconnect question before an action).
    frmPpal& ventanaTcp()
    {
        PropertyBag& ajustes = modRTU::Estado().Ajustes;
        ajustes.writeValue(modRTU::kPuerto, 1000, 1);
        ajustes.writeValue(modRTU::kVelocidad, QStringLiteral("127.0.0.1"), 9600);
        ventana = std::make_unique<frmPpal>();
        return *ventana;
    }
    QLabel* panel(const char* nombre) const
    {
        return ventana->findChild<QLabel*>(QStringLiteral("BarraEstado_%1").arg(QString::fromLatin1(nombre)));
    }

    void TearDown() override
    {
        KeyboardIndicators::setLockReader({});
        ventana.reset();
        ShellTest::TearDown();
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
    ventanaTcp().Record420 = salida420();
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

// The lock panels show the states the display system tells, refreshed at every key of the
// program; where it tells nothing their names stay greyed. The Insert panel is the
// program's own toggle of the Insert key.
TEST_F(BarraEstado, KeyboardPanelsShowTheStatesTheDisplaySystemTells)
{
    // This platform (offscreen) tells no lock states.
    EXPECT_FALSE(KeyboardIndicators::systemLocks().has_value());
    std::optional<KeyboardLocks> estado;
    KeyboardIndicators::setLockReader([&] { return estado; });
    ventanaTcp().show();
    auto tecla = [&](Qt::Key k) {
        QKeyEvent pulsada(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(ventana->windowHandle(), &pulsada);
        QKeyEvent soltada(QEvent::KeyRelease, k, Qt::NoModifier);
        QCoreApplication::sendEvent(ventana->windowHandle(), &soltada);
    };
    struct Paso {
        std::optional<KeyboardLocks> sistema;
        Qt::Key tecla;
        bool mayus, num, ins;
    };
    const Paso pasos[] = {
        {std::nullopt, Qt::Key_A, false, false, false},
        {KeyboardLocks{true, false}, Qt::Key_CapsLock, true, false, false},
        {KeyboardLocks{true, true}, Qt::Key_NumLock, true, true, false},
        {KeyboardLocks{false, true}, Qt::Key_Insert, false, true, true},
        {KeyboardLocks{false, false}, Qt::Key_B, false, false, true},
        {KeyboardLocks{false, false}, Qt::Key_Insert, false, false, false},
        {std::nullopt, Qt::Key_Insert, false, false, true},
    };
    int n = 0;
    for (const Paso& p : pasos) {
        estado = p.sistema;
        tecla(p.tecla);
        EXPECT_EQ(panel("Mayusculas")->isEnabled(), p.mayus) << "step " << n;
        EXPECT_EQ(panel("NumLock")->isEnabled(), p.num) << "step " << n;
        EXPECT_EQ(panel("Insertar")->isEnabled(), p.ins) << "step " << n;
        ++n;
    }
    // The panels keep their names whatever their state.
    EXPECT_EQ(panel("Mayusculas")->text(), QStringLiteral("MAYÚS"));
    EXPECT_EQ(panel("NumLock")->text(), QStringLiteral("NÚM"));
    EXPECT_EQ(panel("Insertar")->text(), QStringLiteral("INS"));
}

} // namespace
