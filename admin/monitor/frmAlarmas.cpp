/*
 * Builds a dialog of check boxes that only display the RTU's alarm states. Four frames hold the
 * analog inputs, each with low-alarm, high-alarm and sensor-failure boxes, and a fifth frame holds
 * the two relays. setRecordEA retitles the input frames from a record set of the inputs.
 * CargarListaParamGral ticks the boxes from the current row of the collection's record set, and
 * either can be called after construction. The close button sets Grabar and hides the dialog.
 */
#include "frmAlarmas.h"

#include "AyudaPrograma.h"
#include "Controles.h"
#include "Conversions.h"
#include "VentanaRtu.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Builds a unique object name from a base name and an index: nombreIndice("CheckAB1", 2) gives
// "CheckAB1_2".
QString nombreIndice(const char* nombre, int i)
{
    return QString::fromLatin1(nombre) + QLatin1Char('_') + QString::number(i);
}
} // namespace

frmAlarmas::frmAlarmas(QWidget* parent) : QDialog(parent)
{
    PrepararVentanaRtu(this, "frmAlarmas", QStringLiteral("Alarmas"), ContextoAyuda);

    Frame2 = nombrar(new QGroupBox(this), "Frame2");
    auto* marco = new QVBoxLayout(Frame2);
    // Indices 0 to 3 give the frames "Entrada 1" to "Entrada 4", and index 4 gives the relay
    // frame. So Frame1 has five entries while each per-input box array has four.
    for (int i = 0; i < 5; ++i) {
        const QString titulo = i < 4 ? QStringLiteral("Entrada %1").arg(i + 1) : QStringLiteral("Reles");
        Frame1[size_t(i)] = nombrar(new QGroupBox(titulo, Frame2), nombreIndice("Frame1", i));
        marco->addWidget(Frame1[size_t(i)]);
        auto* fila = new QHBoxLayout(Frame1[size_t(i)]);
        // Captures i and fila by reference, so each box goes into the frame and row of the current
        // pass of the loop.
        auto caja = [&](const QString& nombre, const QString& texto) {
            auto* c = new QCheckBox(texto, Frame1[size_t(i)]);
            c->setObjectName(nombre);
            fila->addWidget(c);
            return c;
        };
        if (i < 4) {
            CheckAB1[size_t(i)] = caja(nombreIndice("CheckAB1", i), QStringLiteral("Alarma Baja"));
            CheckAAlta[size_t(i)] = caja(nombreIndice("CheckAAlta", i), QStringLiteral("Alarma Alta"));
            CheckFSensor[size_t(i)] = caja(nombreIndice("CheckFSensor", i), QStringLiteral("Falla Sensor"));
        } else {
            CheckRele1 = caja(QStringLiteral("CheckRele1"), QStringLiteral("Rele1"));
            CheckRele2 = caja(QStringLiteral("CheckRele2"), QStringLiteral("Rele2"));
        }
    }
    // The boxes show the states; they do not respond to the mouse or the keyboard.
    Frame2->setEnabled(false);

    cmdAyuda = botonNombrado(this, "cmdAyuda", QStringLiteral("A&yuda"));
    cmdOK = botonNombrado(this, "cmdOK", QStringLiteral("&Cerrar"), true);

    auto* botones = new QHBoxLayout;
    FilaAyudaCerrar(botones, cmdAyuda, cmdOK);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(Frame2);
    raiz->addLayout(botones);
    // The dialog takes the size of its layout and cannot be resized.
    raiz->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdAyuda, &QPushButton::clicked, this, [this] { cmdAyuda_Click(); });
    Form_Load();
}

frmAlarmas::~frmAlarmas() = default;

void frmAlarmas::Form_Load()
{
    modRTU::AplicarAyuda(this);
}

// The record set is stored even when null, so a later call replaces it. Only the first four rows
// retitle frames; later rows are ignored and the relay frame keeps its title. Any failure leaves
// the titles set so far.
void frmAlarmas::setRecordEA(const RecordsetPtr& rs)
{
    recordEA_ = rs;
    if (!rs)
        return;
    try {
        if (rs->recordCount() == 0)
            return;
        rs->moveFirst();
        int i = 0;
        while (!rs->eof() && i < 4) {
            // A row whose name cannot be read leaves its frame as it is.
            try {
                Frame1[size_t(i)]->setTitle(rt::toText(rs->value(QStringLiteral("Ident"))));
            } catch (...) {
            }
            rs->moveNext();
            ++i;
        }
        // Leaves the cursor back at the first row for other users of the same record set.
        rs->moveFirst();
    } catch (...) {
    }
}

AlarmasColl& frmAlarmas::ColeccionCFG()
{
    // Created lazily, so callers always get a collection, even before setColeccionCFG.
    if (!cParam)
        cParam = std::make_shared<AlarmasColl>();
    return *cParam;
}

void frmAlarmas::setColeccionCFG(std::shared_ptr<AlarmasColl> coleccion)
{
    cParam = std::move(coleccion);
}

void frmAlarmas::CargarListaParamGral(std::shared_ptr<AlarmasColl> ocV)
{
    // A null argument keeps the current collection; with none at all, the error is raised before
    // any box changes.
    if (ocV)
        cParam = std::move(ocV);
    if (!cParam)
        raiseError(ErrorNumber::ObjectVariableNotSet, QStringLiteral("frmAlarmas"),
                   QStringLiteral("No se cuenta con las alarmas del equipo"));
    RecordsetPtr rs = cParam->GetRecMembers();
    auto marcar = [&](QCheckBox* caja, const char* campo) {
        // Reads the named field of the record set's current row; the cursor is not moved here.
        caja->setChecked(rt::toBool(rs->value(QString::fromLatin1(campo))));
    };
    const char* bajas[] = {"ABajaEA1", "ABajaEA2", "ABajaEA3", "ABajaEA4"};
    const char* altas[] = {"AAltaEA1", "AAltaEA2", "AAltaEA3", "AAltaEA4"};
    const char* fallas[] = {"FallaEA1", "FallaEA2", "FallaEA3", "FallaEA4"};
    // Index i maps to input i+1: CheckAB1[2] takes "ABajaEA3".
    for (size_t i = 0; i < 4; ++i) {
        marcar(CheckAB1[i], bajas[i]);
        marcar(CheckAAlta[i], altas[i]);
        marcar(CheckFSensor[i], fallas[i]);
    }
    marcar(CheckRele1, "Rele1");
    marcar(CheckRele2, "Rele2");
}

void frmAlarmas::cmdOK_Click()
{
    // Grabar is set only here. hide() rather than close() keeps the dialog object for the caller
    // to read afterwards.
    Grabar = true;
    hide();
}

void frmAlarmas::cmdAyuda_Click()
{
    modRTU::MostrarAyuda(this, ContextoAyuda);
}
