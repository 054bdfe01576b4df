#pragma once
// The lines of the data window's list, as plain rows behind the list view: seven columns
// "Fecha", "Hora", "Canal", "Descripción", "Valor" (right-aligned), "Unidad", "Tipo de Dato".
// The same rows are sorted, saved and printed.
//
// A line is its value text, the moment it belongs to (date and time texts as shown, shared by
// the lines of one record) and its channel (channel, name, unit and kind of value, shared by
// the lines of one channel). Sorted on the date or the time column, lines go by the moment of
// their value, then by channel text; a line whose date is no date, and every other column,
// sort by the column's text in the order of the user's language. Sorting is stable and starts
// from the lines' present order.

#include "Presentacion.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QHash>
#include <QStringList>
#include <QTime>
#include <vector>

class ModeloListaDatos : public QAbstractTableModel {
public:
    static constexpr int Columnas = 7;
    static constexpr int ColumnaValor = 4;

    struct Momento {
        QString fecha;       // as shown
        QString hora;        // as shown
        qint64 orden = 0;    // minutes from a fixed day on: the sort key
        bool fechado = false;  // the date reads as a date: `orden` holds
    };
    struct Canal {
        QString canal, descripcion, unidad, tipoDato;
    };
    // The value text, the index of its moment (`registro`) and of its channel (`canal`).
    using Linea = modRTU::TablaHistorica::Fila;
    struct Contenido {
        std::vector<Momento> momentos;
        std::vector<Canal> canales;
        std::vector<Linea> lineas;
    };

    explicit ModeloListaDatos(QObject* parent = nullptr);

    void Vaciar();
    void Cargar(Contenido&& contenido);  // replaces the lines

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    const QString& Texto(int fila, int columna) const;
    static const QStringList& Titulos();
    // The list as text: the title lines, the captions joined by TAB, one line per list line
    // with its fields joined by TAB; CR LF between lines and none after the last. A TAB, CR
    // or LF inside a field becomes a blank.
    QString TextoLista(const QStringList& titulos) const;

private:
    bool Menor(const Linea& a, const Linea& b, int columna) const;
    const QString& Texto(const Linea& l, int columna) const;

    Contenido c_;
};

// The moment of a line from its date and time: the date shown as "dd/mm/yyyy" and the time
// of day ("HH:MM"); a time that is no time counts as midnight. `fechaMostrada` is shown as
// it is.
ModeloListaDatos::Momento MomentoDeLinea(const QString& fechaMostrada, const QString& hora,
                                        const QDate& fecha, const QTime& horaDelDia);

// The lines of a historical table: each record's date as "dd/mm/yyyy" when it is a date (as
// it is written otherwise), its time as "hh:mm".
ModeloListaDatos::Contenido ContenidoHistorico(modRTU::TablaHistorica&& tabla);

// Lines added one by one (from a display record set): equal moments and channels in a row
// are kept once.
class ArmadoListaDatos {
public:
    void Agregar(const QString& fecha, const QString& hora, const QDate& fechaLeida, const QTime& horaLeida,
                 const QString& canal, const QString& descripcion, const QString& valor,
                 const QString& unidad, const QString& tipoDato);
    ModeloListaDatos::Contenido Tomar() { return std::move(c_); }

private:
    ModeloListaDatos::Contenido c_;
    QHash<QString, quint32> canales_;
};
