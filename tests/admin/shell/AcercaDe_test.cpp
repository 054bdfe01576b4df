// The about box shows the program's own version and description.
#include "ShellFixture.h"
#include "frmAbout.h"

#include <QLabel>

namespace {

using AcercaDe = ShellTest;

TEST_F(AcercaDe, ShowsTheProgramsVersionAndDescription)
{
    frmAbout w;
    EXPECT_EQ(w.findChild<QLabel*>("lblVersion")->text(), QStringLiteral("Versión 2.0.3"));
    EXPECT_EQ(w.findChild<QLabel*>("lblDescription")->text(),
              QStringLiteral("Administración de HV 7203 - Firmware 2.0.0 o inferior"));
}

} // namespace
