#include "UiUtil.h"
#include "frmAbout.h"
#include "modRTU.h"
#ifndef HV_SIN_TELVIA20
#include "Comunicador.h"
#endif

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
#ifndef HV_SIN_TELVIA20
    // The library object goes before the application object.
    releaseComunicador();
#endif
    return codigo;
}
