#include "Porcentaje.h"

#include <QLocale>

QString PorcentajeDe(int32_t cantidad, int32_t enviados)
{
    if (enviados <= 0)
        return QStringLiteral("0 %");
    // Tenths of a percent: cantidad * 1000 / enviados in 64 bits, the remainder deciding
    // the rounding (halfway goes to the even tenth).
    const int64_t num = int64_t(cantidad) * 1000;
    int64_t decimas = num / enviados;
    int64_t resto = num % enviados;
    if (resto < 0) { // counts are never negative; keep the arithmetic sound anyway
        resto += enviados;
        --decimas;
    }
    if (2 * resto > enviados || (2 * resto == enviados && (decimas % 2) != 0))
        ++decimas;
    QString texto = QLocale().toString(double(decimas) / 10.0, 'f', 1);
    const QString cero = QString(QLocale().decimalPoint()) + QLocale().zeroDigit();
    if (texto.endsWith(cero))
        texto.chop(cero.size());
    return texto + QStringLiteral(" %");
}
