/*
 * Reads dotted IPv4 text strictly: isNumeric admits only digits and points, and parse builds the
 * address part by part, the first part most significant.
 */
#include "DottedAddress.h"

namespace dotted {

namespace {
bool digito(QChar c)
{
    return c >= u'0' && c <= u'9';
}
} // namespace

bool isNumeric(const QString& text)
{
    if (!text.contains(QLatin1Char('.')))
        return false;
    for (QChar c : text)
        if (!digito(c) && c != u'.')
            return false;
    return true;
}

QHostAddress parse(const QString& text)
{
    if (!isNumeric(text))
        return QHostAddress();
    const QStringList partes = text.split(QLatin1Char('.'));
    if (partes.size() != 4)
        return QHostAddress();
    quint32 direccion = 0;
    for (const QString& parte : partes) {
        // A doubled, leading or trailing point leaves an empty part, and the text is rejected.
        if (parte.isEmpty())
            return QHostAddress();
        // Leading zeros add nothing, however many there are.
        int valor = 0;
        for (QChar c : parte) {
            valor = valor * 10 + c.digitValue();
            // Checked after each digit, so a long part is refused before int can overflow.
            if (valor > 255)
                return QHostAddress();
        }
        direccion = (direccion << 8) | quint32(valor);
    }
    return QHostAddress(direccion);
}

} // namespace dotted
