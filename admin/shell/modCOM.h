#pragma once
// modCOM: the list of the computer's serial ports for the port and connection dialogs.
// The ports are COM1 to COM10 of the port map (PortMap.h) whose device exists; a port
// numbered above 10 would be read as a TCP port once stored, so none is offered.

class QComboBox;

namespace modCOM {

// Empties the combo box and fills it with one entry per serial port: "COM " and the
// number, the number as item data, in port order. Never fails.
void CargarPuertosCOM(QComboBox* combo);

} // namespace modCOM
