/*
 * Selects combo-box entries by their item data, writes texts to files and checks whether a file
 * exists.
 */
#include "UtilObjetos.h"

#include <QComboBox>
#include <QFileInfo>
#include <QSaveFile>

namespace UtilControles {

void SeleccionarItemData(QComboBox& combo, int32_t valor)
{
    // findData gives -1 when no entry holds the value, and index -1 clears the selection.
    combo.setCurrentIndex(combo.findData(QVariant(int(valor))));
}

} // namespace UtilControles

namespace UtilArchivos {

bool GuardarTexto(const QString& texto, const QString& ruta)
{
    if (ruta.isEmpty())
        return false;
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = texto.toUtf8();
    if (archivo.write(bytes) != bytes.size()) {
        // A short write drops the temporary file and leaves the old file as it was.
        archivo.cancelWriting();
        return false;
    }
    return archivo.commit();
}

bool ExisteArchivo(const QString& ruta)
{
    return QFileInfo(ruta).isFile();
}

} // namespace UtilArchivos
