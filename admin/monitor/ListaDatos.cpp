/*
 * Table model for the monitor's data list: each line holds its value and indices into shared
 * arrays of moments (date, time) and channels instead of repeating their texts. ContenidoHistorico
 * builds that content from a historical table and ArmadoListaDatos builds it line by line, merging
 * repeated moments and channels; Cargar swaps it in with a model reset. Sorting reorders only the
 * lines, and TextoLista writes the list as tab-separated text.
 */
#include "ListaDatos.h"

#include "Conversions.h"
#include "Dates.h"
#include "ListaExportada.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Returned by reference for rows or columns outside the content, so it must outlive every caller.
const QString kVacio;

// A date as the list shows it: "dd/mm/yyyy".
QString TextoFecha(const QDate& d)
{
    // Filled right to left with zero padding, so day 5 becomes "05"; only the last four digits of
    // the year are written, hence the year range check in ContenidoHistorico.
    QString t(10, QLatin1Char('0'));
    auto poner = [&t](int desde, int cifras, int valor) {
        for (int i = desde + cifras - 1; i >= desde; --i, valor /= 10)
            t[i] = QLatin1Char(char('0' + valor % 10));
    };
    poner(0, 2, d.day());
    t[2] = QLatin1Char('/');
    poner(3, 2, d.month());
    t[5] = QLatin1Char('/');
    poner(6, 4, d.year());
    return t;
}

bool Entero(double v, double minimo, double maximo)
{
    // True only for a whole number within the bounds; NaN fails every comparison and is rejected.
    return v >= minimo && v <= maximo && std::floor(v) == v;
}

// Appends a field, a TAB, CR or LF inside it turned into a blank.
void AgregarCampo(QString& texto, const QString& campo)
{
    // Only the appended part is scanned, so the TABs and line breaks already in texto, which
    // separate fields, are kept.
    const qsizetype desde = texto.size();
    texto += campo;
    QChar* c = texto.data() + desde;
    for (QChar* fin = texto.data() + texto.size(); c != fin; ++c)
        if (*c == u'\t' || *c == u'\r' || *c == u'\n')
            *c = u' ';
}

} // namespace

ModeloListaDatos::ModeloListaDatos(QObject* parent) : QAbstractTableModel(parent) {}

const QStringList& ModeloListaDatos::Titulos()
{
    static const QStringList titulos = {QStringLiteral("Fecha"),       QStringLiteral("Hora"),
                                        QStringLiteral("Canal"),       QStringLiteral("Descripción"),
                                        QStringLiteral("Valor"),       QStringLiteral("Unidad"),
                                        QStringLiteral("Tipo de Dato")};
    return titulos;
}

void ModeloListaDatos::Vaciar() { Cargar({}); }

// The reset tells attached views that every row and index is invalid; Vaciar uses it with empty
// content.
void ModeloListaDatos::Cargar(Contenido&& contenido)
{
    beginResetModel();
    c_ = std::move(contenido);
    endResetModel();
}

int ModeloListaDatos::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(c_.lineas.size());
}

int ModeloListaDatos::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Columnas;
}

const QString& ModeloListaDatos::Texto(const Linea& l, int columna) const
{
    switch (columna) {
    case 0: return c_.momentos[l.registro].fecha;
    case 1: return c_.momentos[l.registro].hora;
    case 2: return c_.canales[l.canal].canal;
    case 3: return c_.canales[l.canal].descripcion;
    case 4: return l.valor;
    case 5: return c_.canales[l.canal].unidad;
    case 6: return c_.canales[l.canal].tipoDato;
    default: return kVacio;
    }
}

const QString& ModeloListaDatos::Texto(int fila, int columna) const
{
    if (fila < 0 || fila >= int(c_.lineas.size()))
        return kVacio;
    return Texto(c_.lineas[size_t(fila)], columna);
}

QVariant ModeloListaDatos::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(c_.lineas.size()))
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return Texto(index.row(), index.column());
    if (role == Qt::TextAlignmentRole && index.column() == ColumnaValor)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ModeloListaDatos::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= Columnas)
        return {};
    if (role == Qt::DisplayRole)
        return Titulos().at(section);
    if (role == Qt::TextAlignmentRole && section == ColumnaValor)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags ModeloListaDatos::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

bool ModeloListaDatos::Menor(const Linea& a, const Linea& b, int columna) const
{
    // Date and time columns compare by the moment's minute count when both lines are dated, ties
    // broken by channel text; any other case compares the shown texts by locale.
    if (columna == 0 || columna == 1) {
        const Momento& ma = c_.momentos[a.registro];
        const Momento& mb = c_.momentos[b.registro];
        if (ma.fechado && mb.fechado) {
            if (ma.orden != mb.orden)
                return ma.orden < mb.orden;
            return c_.canales[a.canal].canal < c_.canales[b.canal].canal;
        }
    }
    return QString::localeAwareCompare(Texto(a, columna), Texto(b, columna)) < 0;
}

void ModeloListaDatos::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= Columnas)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Sorts a permutation of row numbers instead of the lines, so the old-to-new mapping for
    // persistent indexes is at hand; stable sort keeps equal lines in their previous order.
    std::vector<quint32> orden(c_.lineas.size());
    std::iota(orden.begin(), orden.end(), 0u);
    const auto& lineas = c_.lineas;
    // Descending swaps the arguments rather than negating Menor, so equal lines still compare
    // equal and stability holds.
    if (order == Qt::AscendingOrder)
        std::stable_sort(orden.begin(), orden.end(),
                         [&](quint32 a, quint32 b) { return Menor(lineas[a], lineas[b], column); });
    else
        std::stable_sort(orden.begin(), orden.end(),
                         [&](quint32 a, quint32 b) { return Menor(lineas[b], lineas[a], column); });

    std::vector<Linea> ordenadas;
    ordenadas.reserve(lineas.size());
    // Maps an old row to its new one: if orden is {2, 0, 1}, old row 2 goes first, so nuevaFila[2]
    // = 0.
    std::vector<int> nuevaFila(lineas.size());
    for (size_t i = 0; i < orden.size(); ++i) {
        ordenadas.push_back(std::move(c_.lineas[orden[i]]));
        nuevaFila[orden[i]] = int(i);
    }
    c_.lineas = std::move(ordenadas);

    // The current and selected lines stay the same lines.
    const QModelIndexList antes = persistentIndexList();
    QModelIndexList despues;
    despues.reserve(antes.size());
    for (const QModelIndex& i : antes)
        despues << index(nuevaFila[size_t(i.row())], i.column());
    // Persistent indexes are remapped between layoutAboutToBeChanged and layoutChanged, as a Qt
    // layout change requires.
    changePersistentIndexList(antes, despues);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QString ModeloListaDatos::TextoLista(const QStringList& titulos) const
{
    QString texto;
    // The reserve is an estimate: each title plus CRLF, 80 for the header row and 64 per line; the
    // text grows past it when needed.
    qsizetype estimado = 0;
    for (const QString& t : titulos)
        estimado += t.size() + 2;
    estimado += 80 + qsizetype(c_.lineas.size()) * 64;
    texto.reserve(estimado);
    for (const QString& t : titulos) {
        texto += listas::CampoLimpio(t);
        texto += QLatin1String("\r\n");
    }
    for (int c = 0; c < Columnas; ++c) {
        if (c > 0)
            texto += u'\t';
        texto += listas::CampoLimpio(Titulos().at(c));
    }
    for (const Linea& l : c_.lineas) {
        texto += QLatin1String("\r\n");
        for (int c = 0; c < Columnas; ++c) {
            if (c > 0)
                texto += u'\t';
            AgregarCampo(texto, Texto(l, c));
        }
    }
    return texto;
}

ModeloListaDatos::Momento MomentoDeLinea(const QString& fechaMostrada, const QString& hora, const QDate& fecha,
                                        const QTime& horaDelDia)
{
    ModeloListaDatos::Momento m;
    m.fecha = fechaMostrada;
    m.hora = hora;
    m.fechado = fecha.isValid();
    if (m.fechado)
        m.orden = fecha.toJulianDay() * 1440
                + (horaDelDia.isValid() ? horaDelDia.hour() * 60 + horaDelDia.minute() : 0);
    return m;
}

ModeloListaDatos::Contenido ContenidoHistorico(modRTU::TablaHistorica&& tabla)
{
    ModeloListaDatos::Contenido c;
    c.momentos.reserve(tabla.registros.size());
    for (const modRTU::TablaHistorica::Registro& r : tabla.registros) {
        // The date is read from the record's numbers: day and month as they come, the year
        // plus 2000 of four digits.
        QDate fecha;
        // The stored year is added to 2000 and must land in 1000 to 9999 so TextoFecha prints it
        // whole.
        const double anio = r.anio + 2000;
        if (Entero(r.dia, 1, 31) && Entero(r.mes, 1, 12) && Entero(anio, 1000, 9999)
            && QDate::isValid(int(anio), int(r.mes), int(r.dia)))
            fecha = QDate(int(anio), int(r.mes), int(r.dia));
        QString mostrada;
        if (fecha.isValid()) {
            mostrada = TextoFecha(fecha);
        } else {
            // A record whose date is no date shows it as written.
            mostrada = modRTU::TextoFechaRegistro(r);
            // A shown date that still parses as dd/MM/yyyy gives the moment an order; otherwise
            // the moment stays undated and sorts by text.
            fecha = QDate::fromString(mostrada, QStringLiteral("dd/MM/yyyy"));
        }
        // Rounded half to even before the range check, e.g. 13.5 gives 14; a value outside its
        // range leaves the time invalid.
        const double h = rt::roundHalfEven(r.hora);
        const double m = rt::roundHalfEven(r.minutos);
        const QTime horaDelDia = Entero(h, 0, 23) && Entero(m, 0, 59) ? QTime(int(h), int(m)) : QTime();
        c.momentos.push_back(MomentoDeLinea(mostrada, modRTU::TextoHoraRegistro(r), fecha, horaDelDia));
    }
    const QString tipo = QStringLiteral("Dato Histórico");
    c.canales.reserve(tabla.canales.size());
    for (modRTU::TablaHistorica::Canal& k : tabla.canales)
        c.canales.push_back({std::move(k.canal), std::move(k.descripcion), std::move(k.unidad), tipo});
    // Lines move in unchanged, so their moment and channel indices must already follow the order
    // of registros and canales.
    c.lineas = std::move(tabla.filas);
    tabla = {};
    return c;
}

void ArmadoListaDatos::Agregar(const QString& fecha, const QString& hora, const QDate& fechaLeida,
                               const QTime& horaLeida, const QString& canal, const QString& descripcion,
                               const QString& valor, const QString& unidad, const QString& tipoDato)
{
    ModeloListaDatos::Momento m = MomentoDeLinea(fecha, hora, fechaLeida, horaLeida);
    // Only a moment equal in every field to the last one is reused, so the lines of one record
    // must be added together; a moment repeated later is stored again.
    if (c_.momentos.empty() || c_.momentos.back().fecha != m.fecha || c_.momentos.back().hora != m.hora
        || c_.momentos.back().fechado != m.fechado || c_.momentos.back().orden != m.orden)
        c_.momentos.push_back(std::move(m));
    // Each text with its length in front, so that no two channels share a key.
    QString clave;
    // E.g. canal "A1" then descripción "x" give "2:A1" then "1:x"; the length prefix keeps "ab" +
    // "c" apart from "a" + "bc".
    for (const QString* t : {&canal, &descripcion, &unidad, &tipoDato})
        clave += QString::number(t->size()) + u':' + *t;
    auto k = canales_.constFind(clave);
    if (k == canales_.cend()) {
        k = canales_.insert(clave, quint32(c_.canales.size()));
        c_.canales.push_back({canal, descripcion, unidad, tipoDato});
    }
    // The line points at the last moment, just added or reused, and at its channel's index.
    c_.lineas.push_back({valor, uint32_t(c_.momentos.size() - 1), *k});
}
