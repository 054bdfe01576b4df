#pragma once
// What the two channel-list windows (analog inputs, digital outputs) share: the list, its
// toolbar, the button strip, the export of the list as tab-delimited text through the save
// dialog, the printer set-up and the printing of the list.

#include "Controles.h"
#include "VentanaEditor.h"

#include <QIcon>
#include <functional>
#include <QStringList>
#include <array>
#include <vector>

class CommonDialog;

class ListaCanales : public VentanaEditor {
public:
    // The window's icons; the first is the one the main window shows for it.
    std::vector<QIcon> img32;

    // Writes the list as text to the file; false without writing when the list is empty.
    bool ExportarLista(const QString& ruta);
    // Prints the list on the chosen printer with the chosen number of copies.
    void ImprimirDatos();
    // The save dialog, then the export.
    void GuardarComo();
    // The printer set-up: the chosen printer becomes the one the lists print on.
    void ConfigurarImpresora();
    // A toolbar button by its key.
    void Toolbar1_ButtonClick(const QString& Key);
    void Lista_DblClick();
    void cmdAyuda_Click();
    // Esc: the cancel button "Cancelar" (nothing while a write waits).
    void reject() override;

    // The text the export and the printing build from the list.
    QString ListaExportada() const;
    // The tag of the selected row; empty when no row is selected.
    QString TagSeleccionado() const;

    QTreeWidget* Lista;
    QToolBar* Toolbar1;
    QWidget* picBotones;
    std::array<QPushButton*, 2> cmd;
    QPushButton* cmdAyuda;

    // The shared common dialog (the main window's, or one of this program's own while the
    // main window is not loaded).
    static CommonDialog& Dialogo();

protected:
    ListaCanales(QWidget* parent, const QStringList& columnas, int contextoAyuda);
    // Edits the selected row's item.
    virtual void Editar() = 0;
    virtual void cmd_Click(int Index) = 0;
    // The toolbar's "Help" key.
    virtual void AyudaContenido();
    // The write of the whole list: asks `pregunta` (Yes/No), runs `grabar` with the window
    // disabled while it waits, and tells the user `fallo` when it did not write. True only when
    // the list was written; the window then stays disabled for its caller to hide it.
    bool EscribirLista(const QString& pregunta, const QString& fallo,
                       const std::function<bool()>& grabar);
    // Adds a row: its text, its subitems and its tag.
    void AgregarFila(const QString& texto, const QStringList& subitems, const QString& tag);
    QMenuBar* menu_;

private:
    int contexto_;
};
