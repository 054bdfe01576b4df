#pragma once
// The keyed collections of the model. Each collection holds its items (plain model objects,
// shared by reference with the editors that change them in place) in an inner ordered
// collection under text keys: "C" followed by the item's index, as the callers number the
// items 1, 2, 3 ... in device order.
//
//  - Add(Indice, oDat, sKey) of each collection copies the current row of a device record set
//    into a new item; an index already held returns the held item unchanged. Add and Item
//    never report an error.
//  - Item(vntIndexKey) looks up "C" and the argument as text without blanks around it; it
//    never looks an item up by its position.
//  - counT is the number of items; Remove passes its argument to the inner collection as it
//    is (a number is a 1-based position, a text a whole key) and raises its errors.
//  - NewEnum gives the items in the order of adding.
//  - GetRecMembers builds a new record set with one row per item, logs any error with the
//    collection's object text and raises it again.

#include "CamposRegistro.h"
#include "Conversions.h"
#include "RegistroErrores.h"
#include "Recordset.h"
#include "RuntimeError.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The inner ordered collection: the order of adding, keys matched without regard to case.
template <class T>
class ColeccionInterna {
public:
    using ItemPtr = std::shared_ptr<T>;

    // The error of a key already used in the collection.
    static constexpr int32_t kClaveDuplicada = 457;

    int32_t count() const { return int32_t(entradas_.size()); }

    int indiceDe(const QString& clave) const
    {
        for (size_t i = 0; i < entradas_.size(); ++i)
            if (entradas_[i].clave.compare(clave, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }

    // The item under a key, or none.
    ItemPtr buscar(const QString& clave) const
    {
        const int i = indiceDe(clave);
        return i < 0 ? nullptr : entradas_[size_t(i)].item;
    }

    // Error 457 when the key is already in use.
    void agregar(const QString& clave, ItemPtr item)
    {
        if (indiceDe(clave) >= 0)
            raiseError(kClaveDuplicada, {},
                       QStringLiteral("Esta clave ya está asociada a un elemento de esta colección"));
        entradas_.push_back({clave, std::move(item)});
    }

    // A number removes the item at that 1-based position (error 9 outside), a text the item
    // under that whole key (error 5 when no item has it).
    void quitar(const QVariant& indiceOClave)
    {
        if (esNumero(indiceOClave)) {
            const int32_t posicion = rt::toInt32(indiceOClave);
            if (posicion < 1 || posicion > count())
                raiseError(ErrorNumber::SubscriptOutOfRange);
            entradas_.erase(entradas_.begin() + (posicion - 1));
            return;
        }
        if (!indiceOClave.isValid() || indiceOClave.isNull())
            raiseError(ErrorNumber::InvalidProcedureCall);
        const int i = indiceDe(rt::toText(indiceOClave));
        if (i < 0)
            raiseError(ErrorNumber::InvalidProcedureCall);
        entradas_.erase(entradas_.begin() + i);
    }

    std::vector<ItemPtr> items() const
    {
        std::vector<ItemPtr> resultado;
        resultado.reserve(entradas_.size());
        for (const Entrada& e : entradas_)
            resultado.push_back(e.item);
        return resultado;
    }

    static bool esNumero(const QVariant& v)
    {
        switch (v.typeId()) {
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::Short:
        case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
        case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Char:
        case QMetaType::SChar: case QMetaType::UChar: case QMetaType::Double:
        case QMetaType::Float:
            return true;
        default:
            return false;
        }
    }

private:
    struct Entrada {
        QString clave;
        ItemPtr item;
    };
    std::vector<Entrada> entradas_;
};

// The key of an index: "C" and the decimal digits ("C-3" for a negative index).
inline QString claveDeIndice(int32_t indice)
{
    return QStringLiteral("C") + QString::number(indice);
}

// The text of an Item argument without blanks around it; nothing when it has no text.
std::optional<QString> textoDeIndice(const QVariant& vntIndexKey);

// One field of a model record set: name, type and defined size (attributes 68, updatable
// and may be null, for every field).
struct CampoModelo {
    const char* nombre;
    FieldType tipo;
    int tamano;
};

// Creates and opens an empty model record set with the given fields, client-side and
// disconnected.
RecordsetPtr crearRecMembers(const std::vector<CampoModelo>& campos);

// The operations that every keyed collection of the model shares.
template <class T>
class ColeccionModelo {
public:
    using ItemPtr = std::shared_ptr<T>;

    ColeccionModelo() = default;
    ColeccionModelo(const ColeccionModelo&) = delete;
    ColeccionModelo& operator=(const ColeccionModelo&) = delete;
    virtual ~ColeccionModelo() = default;

    // The item under "C" and the argument as trimmed text, or none; never raises.
    ItemPtr Item(const QVariant& vntIndexKey) const
    {
        const std::optional<QString> texto = textoDeIndice(vntIndexKey);
        if (!texto)
            return nullptr;
        return mCol.buscar(QStringLiteral("C") + *texto);
    }

    int32_t counT() const { return mCol.count(); }

    // The argument goes to the inner collection as it is; its errors reach the caller.
    void Remove(const QVariant& vntIndexKey) { mCol.quitar(vntIndexKey); }

    // The items in the order of adding.
    std::vector<ItemPtr> NewEnum() const { return mCol.items(); }

protected:
    // The shared steps of Add: an index already held returns its item; otherwise `crear`
    // makes the new item (copying the row; errors ignored inside), the item gets its key and
    // goes into the inner collection under `sKey` when given, else under its key. A refused
    // key leaves the item out of the collection; the item is returned all the same.
    template <class Crear>
    ItemPtr agregar(int16_t Indice, const QString& sKey, Crear&& crear)
    {
        if (ItemPtr existente = Item(QVariant(int(Indice))))
            return existente;
        const QString clave = claveDeIndice(Indice);
        ItemPtr item = crear(clave);
        campos::ignorandoErrores([&] { mCol.agregar(sKey.isEmpty() ? clave : sKey, item); });
        return item;
    }

    // The shared steps of GetRecMembers: one row per item in the order of adding, each row
    // committed at once, the record set left on its first row. `antesDeFila` runs for each
    // item before its row is added. Any error is logged with `objeto` and raised again; the
    // caller then gets no record set.
    RecordsetPtr construirRecMembers(
        const std::vector<CampoModelo>& campos, const QString& objeto,
        const std::function<void(Recordset&, const T&)>& llenarFila,
        const std::function<void(T&)>& antesDeFila = {}) const
    {
        try {
            RecordsetPtr rs = crearRecMembers(campos);
            for (const ItemPtr& item : mCol.items()) {
                if (antesDeFila)
                    antesDeFila(*item);
                rs->addNew();
                llenarFila(*rs, *item);
                rs->updateBatch();
            }
            if (rs->recordCount() > 0)
                rs->moveFirst();
            return rs;
        } catch (const RuntimeError& e) {
            RegistrarErrorModelo(e, objeto, QStringLiteral("GetRecMembers"));
            raiseAgain(e);
        }
    }

    ColeccionInterna<T> mCol;
};
