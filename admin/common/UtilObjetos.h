#pragma once
// The small utility objects of the editors and the data window: selecting a combo-box entry
// by its item data, and writing a text to a file.

#include <QString>
#include <cstdint>

class QComboBox;

namespace UtilControles {
// Selects the entry whose item data equals the value, as if the user had picked it (its
// change signal runs when the selection changes). No entry carries the value: the combo box
// is left without a selection.
void SeleccionarItemData(QComboBox& combo, int32_t valor);
} // namespace UtilControles

namespace UtilArchivos {
// Writes the text to the file as UTF-8 without a byte-order mark, replacing what the file
// held; the line ends are written as they stand in the text. The file is replaced at once
// (written beside it, then renamed), so a failure never leaves half a file. True when the
// file was written; never raises.
bool GuardarTexto(const QString& texto, const QString& ruta);
// Whether a file exists at the path.
bool ExisteArchivo(const QString& ruta);
} // namespace UtilArchivos
