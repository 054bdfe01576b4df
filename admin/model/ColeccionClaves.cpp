/*
 * Turns an Item argument into the text that follows "C" in a key, and creates empty model record
 * sets from a field list.
 */
#include "ColeccionClaves.h"

std::optional<QString> textoDeIndice(const QVariant& vntIndexKey)
{
    if (!vntIndexKey.isValid() || vntIndexKey.isNull())
        return std::nullopt;
    QString texto;
    bool convertido = false;
    switch (vntIndexKey.typeId()) {
    case QMetaType::QString:
        texto = vntIndexKey.toString();
        convertido = true;
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        // Floating values are formatted by rt::numberText; an error there means no key.
        convertido = campos::ignorandoErrores(
            [&] { texto = rt::numberText(vntIndexKey.toDouble()); });
        break;
    default:
        // Integer types give their decimal digits: an int 3 gives "3" and so looks up "C3".
        if (ColeccionInterna<int>::esNumero(vntIndexKey)) {
            texto = QString::number(vntIndexKey.toLongLong());
            convertido = true;
        } else {
            convertido = campos::ignorandoErrores([&] { texto = rt::toText(vntIndexKey); });
        }
        break;
    }
    if (!convertido)
        return std::nullopt;
    // Blanks around the text are dropped, so " 2 " finds "C2".
    return rt::trim(texto);
}

RecordsetPtr crearRecMembers(const std::vector<CampoModelo>& campos)
{
    RecordsetPtr rs = Recordset::create();
    for (const CampoModelo& campo : campos)
        rs->appendField(QString::fromLatin1(campo.nombre), campo.tipo, campo.tamano,
                        FieldAttribute::Updatable | FieldAttribute::MayBeNull);
    // Opened with no rows, ready for addNew.
    rs->open();
    return rs;
}
