#pragma once
// frmPpal: the program's main window. It offers every action through the "Acciones" menu
// and the action list, keeps the shared common dialog, and saves the settings when it
// unloads.

#include "CommonDialog.h"

#include <QMainWindow>
#include <QString>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QTreeWidget;
class QStatusBar;

class frmPpal : public QMainWindow {
public:
    static constexpr int ContextoAyuda = 13;

    explicit frmPpal(QWidget* parent = nullptr);
    ~frmPpal() override;

    // The program's shared common dialog while this window is loaded.
    CommonDialog Dialogo;

    void Form_Load();

    void mnuAcciones_Click(int Index);
    void mnuAccAvanzadas_Click(int Index);
    void mnuSalir_Click();
    void mnuEstadisticas_Click();
    void mnuHelpAbout_Click();
    void mnuHelpContents_Click();
    void mnuHelpSearch_Click();
    void mnuHelpQue_Click();
    void mnuViewStatusBar_Click();
    void mnuViewLargeIcons_Click();
    void mnuViewSmallIcons_Click();
    void mnuViewList_Click();
    void mnuViewDetails_Click();
    void Lista_DblClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The advanced functions behind the password gate.
    virtual void MostrarComandos();
    virtual void MostrarLecturaFlash();

private:
    void CrearMenus();
    void CargarListaAcciones();
    void DesmarcarVistas();
    void CambiarClave();
    void Form_Unload();

    std::vector<QAction*> mnuAcciones;
    QAction* mnuAccAvanzadas[2] = {};
    QAction* mnuSalir = nullptr;
    QAction* mnuViewStatusBar = nullptr;
    QAction* mnuViewLargeIcons = nullptr;
    QAction* mnuViewSmallIcons = nullptr;
    QAction* mnuViewList = nullptr;
    QAction* mnuViewDetails = nullptr;
    QAction* mnuEstadisticas = nullptr;
    QTreeWidget* Lista = nullptr;
    QStatusBar* BarraEstado = nullptr;
    bool descargado_ = false;
};
