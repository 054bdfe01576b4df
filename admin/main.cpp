#include "UiUtil.h"
#include "frmAbout.h"
#include "modRTU.h"
#include "Comunicador.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(frmAbout::Titulo());
    QApplication::setApplicationDisplayName(frmAbout::Titulo());
    QApplication::setApplicationVersion(frmAbout::Version());
    ui::installSpanishTranslations(app);

    int codigo = 0;
    if (modRTU::Main())
        codigo = app.exec();
    // The library object goes before the application object.
    releaseComunicador();
    return codigo;
}
