#pragma once
// The link choice that the connection dialog and the port dialog share: the two medium
// buttons (index 0 serial, 1 TCP/IP), the serial port and speed lists with their labels, and
// the IP address and TCP port boxes with theirs; how they are filled and restored from the
// settings, enabled for a medium, checked on accept and read back.

#include "Controles.h"

#include <QString>

class IpAddressEdit;

class ControlesEnlace {
public:
    // Creates the medium buttons and the serial controls in `padre`: the serial button's
    // caption, the port list's control name and its label's caption are each dialog's own.
    // The TCP/IP controls come with CrearTcpIp, so that a dialog may put controls of its own
    // between the two in its tab order.
    void CrearSerie(QWidget* padre, const QString& textoSerie, const char* nombrePuertos,
                    const QString& textoPuertos);
    void CrearTcpIp(QWidget* padre);

    QRadioButton* optMedio_0 = nullptr;
    QRadioButton* optMedio_1 = nullptr;
    QButtonGroup* Medios = nullptr;
    QComboBox* Puertos = nullptr;
    QComboBox* CVelocidad = nullptr;
    QLabel* lblSerie_0 = nullptr;
    QLabel* lblSerie_1 = nullptr;
    IpAddressEdit* DirIP = nullptr;
    QLabel* lblLAN_0 = nullptr;
    QLabel* lblLAN_1 = nullptr;
    QLineEdit* txtPuertoIP = nullptr;

    // Rows 0 to 2 of each column: the medium button, then each control beside its label.
    QGridLayout* RejillaSerie() const;
    QGridLayout* RejillaTcpIp() const;

    // The loading of the dialog, every step with errors ignored: the help file for the
    // dialog's controls, the port list (COM 1 to COM 4 when the computer lists none), the
    // speeds, and the stored link ("PUERTO" of 10 or less: the serial button, the stored speed
    // and port; otherwise the TCP/IP button, the stored address and TCP port). Selecting a
    // button runs the dialog's medium handler, before the stored values are selected.
    void Cargar(QWidget* dialogo);

    // The part of the medium handler both dialogs share: the serial labels and lists enabled
    // for the serial medium, the TCP/IP labels, port box and address for TCP/IP.
    void Habilitar(bool serie);

    // The TCP/IP checks of an accept: a valid address, an empty port box filled with "1000",
    // a port from 11 to 65535. False after the message, shown over `dialogo`.
    bool ValidarTcpIp(QWidget* dialogo);

    // The item data of the selected port and speed; a list without a selected entry raises a
    // clear error.
    int PuertoElegido() const;
    int VelocidadElegida() const;

    // Lets only control keys and the digits 0 to 9 into the box; any other key is dropped and
    // the beep sounds. Pasted or dropped text with anything but digits is refused too.
    static void SoloDigitos(QLineEdit* caja);
};
