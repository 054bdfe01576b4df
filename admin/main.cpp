#include "UiUtil.h"
#include "frmAbout.h"
#include "modRTU.h"
#include "Comunicador.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(frmAbout::Titulo());
    // No display name of its own: the desktop would append it to every window's title. Message
    // titles fall back to the application name, which is the same text.
    QApplication::setApplicationVersion(frmAbout::Version());
    ui::installSpanishTranslations(app);

    int codigo = 0;
    if (modRTU::Main())
        codigo = app.exec();
    // The library object goes before the application object.
    releaseComunicador();
    return codigo;
}
