#pragma once
// The images of the main window: the toolbar's, keyed by the button keys, and the actions',
// keyed by the action captions without "&" (16 and 32 pixels). Each comes from the
// desktop's icon theme when it has one of that meaning, else from the images shipped in the
// program's resources.

#include <QIcon>
#include <QString>
#include <QStringList>

namespace Iconos {

QIcon Barra(const QString& clave);
QIcon Accion(const QString& titulo);

// The keys and captions that have an image.
QStringList ClavesBarra();
QStringList TitulosAcciones();

// The shipped image alone (no theme), for checks.
QIcon Propio(const QString& claveOTitulo);

} // namespace Iconos
