#pragma once
// The port map: which device path is COM n. By default COM n is /dev/ttyS{n-1}. A map
// folder holding links named com1, com2, ... replaces the default: with a folder set, COM n
// is <folder>/comN and nothing else (the tests link pseudo-terminals there). The folder
// comes from the environment variable HV_PORT_MAP_DIR unless setFolder() was called.
// Shared by the serial control and the program's list of serial ports.

#include <QList>
#include <QString>

namespace PortMap {

// The device path of COM n (n >= 1); an empty text for n < 1.
QString devicePath(int comNumber);

// Whether COM n's device path exists (a link to a missing device does not).
bool exists(int comNumber);

// The numbers first..last whose device exists, in order (COM1..COM10 by default).
QList<int> existingPorts(int first = 1, int last = 10);

// The map folder in use (empty: the default /dev/ttyS paths).
QString folder();
// Sets the map folder for this process (an empty text returns to HV_PORT_MAP_DIR, or the
// default when that is not set either).
void setFolder(const QString& folder);

} // namespace PortMap
