#pragma once
// Small helpers of the connection dialogs: selecting a combo entry by its item data, the
// list of speeds, and the digits-only filter of the number boxes.

#include <QObject>

class QComboBox;
class QLineEdit;

namespace UtilControles {

// Selects the entry whose item data equals the value; with none, the list is left with no
// selected entry.
void SeleccionarItemData(QComboBox* combo, int valor);

// The fallback list of serial ports ("COM 1" to "COM 4") when the computer lists none.
void PuertosPorOmision(QComboBox* combo);

// The serial ports the computer has (the fallback list when it has none), nothing selected.
void CargarPuertos(QComboBox* combo);

// "300" to "19200", each with its rate as item data, nothing selected.
void CargarVelocidades(QComboBox* combo);

// The item data of the selected entry; raises a clear error when nothing is selected.
int ItemDataSeleccionado(QComboBox* combo, const QString& queFalta);

// Lets only control keys and the digits 0 to 9 into the box; any other key is dropped and
// the beep sounds. Pasted or dropped text with anything but digits is refused too.
void SoloDigitos(QLineEdit* caja);

} // namespace UtilControles
