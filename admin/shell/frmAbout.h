#pragma once
// frmAbout: the program's title, version and description.

#include "Controles.h"

#include <QDialog>

class frmAbout : public QDialog {
public:
    static constexpr int ContextoAyuda = 252;

    explicit frmAbout(QWidget* parent = nullptr);

    // There is no system information program on this platform: says so.
    void StartSysInfo();

    void cmdOK_Click();
    void cmdSysInfo_Click();

    // The program's title, version and description, as built.
    static QString Titulo();
    static QString Version();
    static QString Descripcion();

private:
    void Form_Load();

    QLabel* picIcon;
    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* lblDescription;
    QLabel* lblWarning;
    QFrame* Line1[2];
    QPushButton* cmdOK;
    QPushButton* cmdSysInfo;
};
