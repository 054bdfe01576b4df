/*
 * Moves an advanced-logic term between its one-byte code and its parts, and builds its display
 * line from the texts in TextosLogica.
 */
#include "LogicaAvanzada.h"

#include "Conversions.h"
#include "TextosLogica.h"

void LogicaAvanzada::AsignarValores()
{
    const int32_t v = ValorNumerico;
    EsteOperando = v & CodigoTerminoLogica::MascaraOperando;
    Negado = v & CodigoTerminoLogica::Negado;
    // Bits 4-5 pick the operator. For example, code 149 gives operand 149 & 15 = 5, Negado 128,
    // and (149 >> 4) & 3 = 1, which is AND.
    switch ((v >> 4) & 3) {
    case 0: EsteOperador = CodigoTerminoLogica::Fin; break;
    case 1: EsteOperador = CodigoTerminoLogica::Y; break;
    case 2: EsteOperador = CodigoTerminoLogica::O; break;
    default: break;  // both operator bits: the operator stays as it was
    }
}

void LogicaAvanzada::RecalcularValorNumerico()
{
    // With each part in its own range the sum rebuilds the code, e.g. 5 + 16 + 128 = 149.
    ValorNumerico = rt::toInt16(double(EsteOperando) + EsteOperador + Negado);
}

QString LogicaAvanzada::ToString() const
{
    QString texto;
    if (Negado == CodigoTerminoLogica::Negado)
        texto += QStringLiteral(" NOT");
    texto += QLatin1Char(' ');
    texto += TextoTerminoLogica(EsteOperando);
    texto += QLatin1Char(' ');
    texto += TextoOperadorLogica(EsteOperador, true);
    return texto;
}
