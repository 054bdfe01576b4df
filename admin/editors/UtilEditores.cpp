/*
 * Implements the helpers the editor windows share. EsSi and SinBlancosFinales work on box texts.
 * EscribirRegistros builds a function-16 request with the program's Comunicador and sends it.
 * EsperaEscritura marks its window with a dynamic property while a write waits, and
 * VentanaEditor's reject and closeEvent read that mark through Esperando.
 */
#include "UtilEditores.h"

#include "Comunicador.h"
#include "EstadoPrograma.h"

#include <QApplication>
#include <QDialog>

namespace editores {

namespace {

// The window property that records a living EsperaEscritura, so code holding only a QWidget can
// tell that a write waits.
const char* const kPropiedadEspera = "hvEsperandoRTU";

} // namespace

bool EsSi(const QString& texto)
{
    const QString t = texto.trimmed();
    return t.compare(QStringLiteral("si"), Qt::CaseInsensitive) == 0
        || t.compare(QStringLiteral("sí"), Qt::CaseInsensitive) == 0;
}

QString SinBlancosFinales(const QString& texto)
{
    qsizetype fin = texto.size();
    // Only spaces are stripped, and only at the end: "Pozo 1   " becomes "Pozo 1", while tabs and
    // leading blanks stay.
    while (fin > 0 && texto.at(fin - 1) == u' ')
        --fin;
    return texto.left(fin);
}

bool EscribirRegistros(int registro, const QString& datos, double esperar, int16_t veces,
                       double puntos)
{
    Comunicador& com = oComunicador();
    const QString peticion =
        com.ArmarPaqueteModbus(16, modRTU::Estado().ComIdent, registro, puntos, datos).toString();
    // The length of the expected answer is derived from the request itself; an empty answer text
    // counts as no answer.
    const int16_t largo = com.DatosARecibir(peticion);
    return !com.MandarAlCom(peticion, largo, esperar, veces, false).toString().isEmpty();
}

EsperaEscritura::EsperaEscritura(QDialog& ventana) : ventana_(ventana)
{
    ventana_.setProperty(kPropiedadEspera, true);
    ventana_.setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Lets the disabled state and the wait cursor be painted before the caller goes on to the
    // write.
    ProcesarEventos();
}

EsperaEscritura::~EsperaEscritura()
{
    QApplication::restoreOverrideCursor();
    ventana_.setProperty(kPropiedadEspera, false);
    if (habilitarAlFinal_)
        ventana_.setEnabled(true);
}

bool EsperaEscritura::Esperando(const QWidget& ventana)
{
    return ventana.property(kPropiedadEspera).toBool();
}

void ProcesarEventos()
{
    QCoreApplication::processEvents();
}

} // namespace editores
