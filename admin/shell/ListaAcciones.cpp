/*
 * Shows one list of actions in two views over a single model. The views share the details view's
 * selection model and sit in the stack as Detalles and the icon modes. Each row is one item in
 * column 0 carrying a tag under kRolTag. A double-click in either view emits ItemDobleClic with
 * that tag rather than the row, so callers never depend on row order after sorting. Rows are
 * always addressed by model row.
 */
#include "ListaAcciones.h"

#include "Controles.h"

#include <QHeaderView>
#include <QListView>
#include <QStandardItemModel>
#include <QTreeView>

namespace {
// The action tag is stored in this custom role, apart from the display text.
constexpr int kRolTag = Qt::UserRole + 1;
}

ListaAcciones::ListaAcciones(QWidget* parent) : QStackedWidget(parent)
{
    modelo_ = new QStandardItemModel(this);
    detalles_ = nombrar(new QTreeView(this), "Lista_Detalles");
    detalles_->setModel(modelo_);
    detalles_->setRootIsDecorated(false);
    detalles_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    detalles_->setIconSize(QSize(16, 16));
    detalles_->header()->setStretchLastSection(false);
    iconos_ = nombrar(new QListView(this), "Lista_Iconos");
    iconos_->setModel(modelo_);
    // Because the icon view reuses the details view's selection model, the selection survives a
    // change of view. It also lets FilaSeleccionada and SeleccionarFila work through detalles_ in
    // every view.
    iconos_->setSelectionModel(detalles_->selectionModel());
    iconos_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    iconos_->setResizeMode(QListView::Adjust);
    iconos_->setMovement(QListView::Static);
    addWidget(detalles_);
    addWidget(iconos_);
    setCurrentWidget(detalles_);

    for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(detalles_),
                                 static_cast<QAbstractItemView*>(iconos_)})
        connect(v, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
            if (i.isValid())
                emit ItemDobleClic(i.data(kRolTag).toInt());
        });
}

void ListaAcciones::Limpiar()
{
    // clear() also removes the header labels and columns, so AgregarColumna has to be called again
    // after Limpiar.
    modelo_->clear();
}

void ListaAcciones::AgregarColumna(const QString& titulo, int ancho)
{
    modelo_->setColumnCount(1);
    modelo_->setHorizontalHeaderLabels({titulo});
    // The last section does not stretch, so this width holds until the user resizes the column.
    detalles_->header()->resizeSection(0, ancho);
}

void ListaAcciones::Agregar(const QString& texto, const QIcon& icono, int tag, bool habilitado)
{
    auto* item = new QStandardItem(icono, texto);
    item->setData(tag, kRolTag);
    item->setEditable(false);
    item->setEnabled(habilitado);
    modelo_->appendRow(item);
}

int ListaAcciones::Cantidad() const
{
    return modelo_->rowCount();
}

QString ListaAcciones::Texto(int fila) const
{
    return modelo_->index(fila, 0).data().toString();
}

int ListaAcciones::Tag(int fila) const
{
    return modelo_->index(fila, 0).data(kRolTag).toInt();
}

bool ListaAcciones::Habilitado(int fila) const
{
    // The enabled flag is masked out of the item flags, so a disabled row reads false.
    return modelo_->flags(modelo_->index(fila, 0)) & Qt::ItemIsEnabled;
}

QString ListaAcciones::Encabezado() const
{
    return modelo_->headerData(0, Qt::Horizontal).toString();
}

int ListaAcciones::AnchoColumna() const
{
    return detalles_->header()->sectionSize(0);
}

int ListaAcciones::AnchoNecesario() const
{
    int ancho = 0;
    const QFontMetrics fm = detalles_->fontMetrics();
    for (int f = 0; f < Cantidad(); ++f)
        ancho = std::max(ancho, fm.horizontalAdvance(Texto(f)));
    // A widest text of 120 px with a 16 px icon gives 120 + 16 + 16 = 152 px.
    return ancho + detalles_->iconSize().width() + 16;
}

void ListaAcciones::Ordenar(Qt::SortOrder orden)
{
    orden_ = orden;
    // The model sorts by the display text of column 0. Tags move with their items, so tags stay
    // valid after the sort.
    modelo_->sort(0, orden);
}

void ListaAcciones::EstablecerVista(Vista vista)
{
    vista_ = vista;
    switch (vista) {
    case Vista::Detalles:
        // Detalles returns here and leaves the icon view's settings untouched for the next icon
        // mode.
        setCurrentWidget(detalles_);
        return;
    case Vista::IconosGrandes:
        iconos_->setViewMode(QListView::IconMode);
        iconos_->setIconSize(QSize(32, 32));
        iconos_->setFlow(QListView::LeftToRight);
        iconos_->setWrapping(true);
        iconos_->setGridSize(QSize(110, 70));
        iconos_->setWordWrap(true);
        break;
    case Vista::IconosPequenos:
        iconos_->setViewMode(QListView::ListMode);
        iconos_->setIconSize(QSize(16, 16));
        iconos_->setFlow(QListView::LeftToRight);
        iconos_->setWrapping(true);
        iconos_->setGridSize(QSize(220, 22));
        iconos_->setWordWrap(false);
        break;
    case Vista::Lista:
        iconos_->setViewMode(QListView::ListMode);
        iconos_->setIconSize(QSize(16, 16));
        iconos_->setFlow(QListView::TopToBottom);
        iconos_->setWrapping(true);
        // An empty grid size lets each item take its own width in the column-wise list.
        iconos_->setGridSize(QSize());
        iconos_->setWordWrap(false);
        break;
    }
    // setViewMode resets the movement property, so Static is set again here to keep items from
    // being dragged.
    iconos_->setMovement(QListView::Static);
    setCurrentWidget(iconos_);
}

int ListaAcciones::FilaSeleccionada() const
{
    const QModelIndexList filas = detalles_->selectionModel()->selectedRows();
    // Only the first selected row is returned, and -1 means nothing is selected.
    return filas.isEmpty() ? -1 : filas.first().row();
}

void ListaAcciones::SeleccionarFila(int fila)
{
    if (fila < 0) {
        detalles_->selectionModel()->clearSelection();
        // NoUpdate clears the current index without selecting anything. After this, keyboard
        // navigation starts from no row.
        detalles_->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    detalles_->selectionModel()->setCurrentIndex(modelo_->index(fila, 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}
