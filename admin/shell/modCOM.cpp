#include "modCOM.h"

#include "PortMap.h"

#include <QComboBox>

namespace modCOM {

void CargarPuertosCOM(QComboBox* combo)
{
    if (!combo)
        return;
    combo->clear();
    try {
        for (int n : PortMap::existingPorts(1, 10))
            combo->addItem(QStringLiteral("COM %1").arg(n), n);
    } catch (...) {
        // The list is simply shorter; the dialogs offer COM 1 to COM 4 when it is empty.
    }
}

} // namespace modCOM
