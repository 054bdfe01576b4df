#pragma once
// The "PUERTO" setting as a number, and the check of a TCP port typed by the user. A TCP
// port is a whole number from 11 to 65535; 1 to 10 are the serial ports COM1 to COM10.

#include <QString>
#include <QVariant>

class QWidget;

namespace PuertoTcp {

constexpr qint64 Minimo = 11;
constexpr qint64 Maximo = 65535;

// The setting's value as a number (32 bits and more, never cut to 16): an empty value or a
// text without leading digits counts as 0, as does a negative value.
qint64 Numero(const QVariant& valor);

// Whether the setting names a TCP port (11 or more) rather than a serial port.
inline bool EsTcp(const QVariant& valor) { return Numero(valor) >= Minimo; }

// Checks the text of a TCP port box: below 11 it shows "El puerto para la comunicación
// TCP/IP debe ser superior a 10", above 65535 that the port must not exceed 65535 (both
// with the information icon and the window's caption as title) and returns false.
bool Validar(QWidget* ventana, const QString& texto);

} // namespace PuertoTcp
