#pragma once
// The main window's list of actions: one item per action with its text, its icon and a tag
// (the number of its menu entry), shown in one of four views: large icons, small icons, a
// list, or a report with one column headed by a caption.

#include <QIcon>
#include <QStackedWidget>
#include <QString>

class QListView;
class QStandardItemModel;
class QTreeView;

class ListaAcciones : public QStackedWidget {
    Q_OBJECT
public:
    enum class Vista { IconosGrandes, IconosPequenos, Lista, Detalles };

    explicit ListaAcciones(QWidget* parent = nullptr);

    // Removes every item and the column.
    void Limpiar();
    // The one column of the report view: its caption and width in pixels.
    void AgregarColumna(const QString& titulo, int ancho);
    void Agregar(const QString& texto, const QIcon& icono, int tag, bool habilitado = true);
    bool Habilitado(int fila) const;

    int Cantidad() const;
    QString Texto(int fila) const;
    int Tag(int fila) const;
    QString Encabezado() const;
    int AnchoColumna() const;
    // The width the widest caption with its icon needs in the report view.
    int AnchoNecesario() const;

    void Ordenar(Qt::SortOrder orden);
    Qt::SortOrder Orden() const { return orden_; }

    void EstablecerVista(Vista vista);
    Vista VistaActual() const { return vista_; }

    // The selected row, -1 when none.
    int FilaSeleccionada() const;
    void SeleccionarFila(int fila);

    QTreeView* Detalles() const { return detalles_; }
    QListView* Iconos() const { return iconos_; }

signals:
    // An item was double-clicked (never for empty space); its tag.
    void ItemDobleClic(int tag);

private:
    QStandardItemModel* modelo_;
    QTreeView* detalles_;
    QListView* iconos_;
    Vista vista_ = Vista::Detalles;
    Qt::SortOrder orden_ = Qt::AscendingOrder;
};
