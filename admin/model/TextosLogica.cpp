/*
 * Maps the operand and operator values of an advanced-logic term to the Spanish texts shown in the
 * lists.
 */
#include "TextosLogica.h"

QString TextoTerminoLogica(int32_t operando)
{
    // Operands 0 to 11 run by input in threes (low, high, sensor failure): operand 7 gives 7 / 3 =
    // 2, the third input EA3, and 7 % 3 = 1, the high alarm.
    switch (operando) {
    case 0: return QStringLiteral(" Alarma de Baja EA1");
    case 1: return QStringLiteral(" Alarma de Alta EA1");
    case 2: return QStringLiteral(" Falla de Sensor EA1");
    case 3: return QStringLiteral(" Alarma de Baja EA2");
    case 4: return QStringLiteral(" Alarma de Alta EA2");
    case 5: return QStringLiteral(" Falla de Sensor EA2");
    case 6: return QStringLiteral(" Alarma de Baja EA3");
    case 7: return QStringLiteral(" Alarma de Alta EA3");
    case 8: return QStringLiteral(" Falla de Sensor EA3");
    case 9: return QStringLiteral(" Alarma de Baja EA4");
    case 10: return QStringLiteral(" Alarma de Alta EA4");
    case 11: return QStringLiteral(" Falla de Sensor EA4");
    case 12: return QStringLiteral(" Alarma de alta - Acumulador - EA4");
    default: return QString();
    }
}

QString TextoOperadorLogica(int32_t operador, bool textoFin)
{
    switch (operador) {
    case CodigoTerminoLogica::Fin:
        // textoFin chooses between the two names of the end operator; LogicaAvanzada::ToString
        // asks for "---".
        return textoFin ? QStringLiteral("---") : QStringLiteral("Final");
    case CodigoTerminoLogica::Y:
        return QStringLiteral("AND");
    case CodigoTerminoLogica::O:
        return QStringLiteral("OR");
    default:
        return QString();
    }
}
