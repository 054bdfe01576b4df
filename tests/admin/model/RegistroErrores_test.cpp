// The model's errors reach the error logger that the program installs; a logger that fails
// never replaces the error being logged.

#include "CFGEAnalogicas.h"
#include "RegistroErrores.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {
// Uninstalls the logger with an empty function when the test ends, even when an ASSERT returns
// early, so a lambda that captures this test's locals is never left installed for the tests that
// follow.
struct Restaurar {
    ~Restaurar() { InstalarRegistradorErrores({}); }
};
} // namespace

TEST(RegistroErrores, InstalledLoggerGetsTheErrorAndBothTexts)
{
    Restaurar restaurar;
    QStringList recibidos;
    InstalarRegistradorErrores([&](const RuntimeError& e, const QString& objeto,
                                   const QString& procedimiento) {
        // Joins number, source, description, object and procedure with "|", so one string
        // comparison checks that all five reach the logger unchanged.
        recibidos << QStringLiteral("%1|%2|%3|%4|%5")
                         .arg(e.number())
                         .arg(e.source(), e.description(), objeto, procedimiento);
    });
    RegistrarErrorModelo(RuntimeError(6, QStringLiteral("AdminHv7203"),
                                      QStringLiteral("Desbordamiento")),
                         QStringLiteral("CFGEAnalogicas"), QStringLiteral("CurvaEsMonotona"));
    ASSERT_EQ(recibidos.size(), 1);
    EXPECT_EQ(recibidos[0], "6|AdminHv7203|Desbordamiento|CFGEAnalogicas|CurvaEsMonotona");
}

TEST(RegistroErrores, FailingLoggerDoesNotReplaceTheErrorBeingRaised)
{
    Restaurar restaurar;
    int llamadas = 0;
    InstalarRegistradorErrores([&](const RuntimeError&, const QString&, const QString&) {
        ++llamadas;
        // The logger raises PermissionDenied itself, but the catch below expects Overflow, so the
        // error that escapes must be the model's own error.
        raiseError(ErrorNumber::PermissionDenied);
    });
    CFGEAnalogicas e;
    // With high at 40000, CalcularUIAlarmasToShow raises Overflow, as the catch expects.
    e.high = 40000;
    try {
        e.CalcularUIAlarmasToShow();
        FAIL() << "no error raised";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), ErrorNumber::Overflow);
    }
    // Exactly one call shows that the error was handed to the logger once before it was raised.
    EXPECT_EQ(llamadas, 1);
}

TEST(RegistroErrores, WithoutALoggerTheErrorIsStillRaised)
{
    // An empty function leaves no logger installed, and -40000 must still throw.
    InstalarRegistradorErrores({});
    CFGEAnalogicas e;
    e.high = -40000;
    EXPECT_THROW(e.CalcularUIAlarmasToShow(), RuntimeError);
}
