/*
 * Reads the port setting as a number and checks a typed TCP port against the range 11 to 65535.
 * Validar reads the box's text through Numero, so typed text and the stored setting are read the
 * same way. Each failing check shows one message over the window and returns false.
 */
#include "PuertoTcp.h"

#include "MessageService.h"

#include <QWidget>
#include <limits>

namespace PuertoTcp {

qint64 Numero(const QVariant& valor)
{
    const QString texto = valor.toString().trimmed();
    qint64 n = 0;
    for (QChar c : texto) {
        // Reading stops at the first non-digit, so "8080x" gives 8080 and "-5" gives 0, because
        // the sign stops it at once.
        if (c < u'0' || c > u'9')
            break;
        // The guard runs before the multiply, so n * 10 + digit always stays within 64 bits; a
        // value this large is clamped to the maximum, which Validar reports as above 65535.
        if (n > std::numeric_limits<qint64>::max() / 20)
            return std::numeric_limits<qint64>::max(); // far beyond any port
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

bool Validar(QWidget* ventana, const QString& texto)
{
    // The text is passed as a QVariant, so an empty box reads as 0 and gets the below-11 message.
    const qint64 n = Numero(texto);
    const QString titulo = ventana ? ventana->windowTitle() : QString();
    if (n < Minimo) {
        MessageService::current().show(ventana,
                                       QStringLiteral("El puerto para la comunicación TCP/IP debe ser superior a 10"),
                                       MessageButtons::Ok, MessageIcon::Information, titulo);
        return false;
    }
    if (n > Maximo) {
        MessageService::current().show(ventana,
                                       QStringLiteral("El puerto para la comunicación TCP/IP no puede ser superior a 65535"),
                                       MessageButtons::Ok, MessageIcon::Information, titulo);
        return false;
    }
    return true;
}

} // namespace PuertoTcp
