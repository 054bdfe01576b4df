// The question whose "Sí" erases the RTU's memory after a historical read has "No" as its
// default button: Enter pressed by habit erases nothing (the device commands' questions are
// checked with the commands).
#include "MonitorPruebas.h"
#include "frmDatos.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace pruebas;

namespace {

struct PreguntasDestructivas : ContraRtu {};

TEST_F(PreguntasDestructivas, ElBorradoTrasLaLecturaProponeNo)
{
    // What the main window does before showing the data window; the RTU holds its twenty
    // records of today.
    frmDatos ventana;
    ventana.CdatosATraer = rtu.recordCount();
    ventana.findChild<QLineEdit*>(QStringLiteral("DatosALeer"))->setText(QStringLiteral("0"));
    ventana.setRecordEAs(ConfiguracionCuatro());
    ventana.findChild<QCheckBox*>(QStringLiteral("BorrarCartucho"))->setChecked(true);
    auto* traer = ventana.findChild<QPushButton*>(QStringLiteral("cmd_0"));
    traer->setEnabled(true);
    mensajes.answer(MessageAnswer::No);
    traer->click();
    ASSERT_EQ(mensajes.shown().size(), 1u) << qPrintable(mensajes.texts().join('|'));
    EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("Confirma borrar los datos\n¿Desea continuar?"));
    EXPECT_EQ(mensajes.shown()[0].defaultButton, MessageAnswer::No);
    EXPECT_EQ(rtu.eraseCount(), 0);
}

} // namespace
