#include "CajasTexto.h"

#include "Conversions.h"
#include "UiUtil.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace cajas {

namespace {

// No field of the RTU holds a number this large; a whole number of this size is still exact
// in a double and in 64 bits.
constexpr double kMayorNumero = 1e15;

// The text without its direction marks (left-to-right, right-to-left, Arabic letter mark):
// invisible, they are not part of what a box shows. Some regional formats put one beside
// their minus sign, and it stays in the box when the user deletes the minus.
QString sinMarcas(QString texto)
{
    texto.remove(QChar(0x200E));
    texto.remove(QChar(0x200F));
    texto.remove(QChar(0x061C));
    return texto;
}

class FiltroTeclas : public QObject {
public:
    FiltroTeclas(QLineEdit* caja, Teclas teclas) : QObject(caja), teclas_(teclas) {}

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() != QEvent::KeyPress)
            return false;
        auto* tecla = static_cast<QKeyEvent*>(evento);
        const QString texto = tecla->text();
        // Keys without a character (arrows, function keys) and control keys pass.
        if (texto.isEmpty() || texto.at(0).unicode() < 32)
            return false;
        const QChar c = texto.at(0);
        if (c.isDigit() && c.unicode() < 128)
            return false;
        auto* caja = static_cast<QLineEdit*>(objeto);
        if (c == u'-'
            && (teclas_ == Teclas::Decimal || (teclas_ == Teclas::EnteroConSigno && menosAlFrente(*caja))))
            return false;
        if ((c == u'.' || c == u',') && (teclas_ == Teclas::Decimal || teclas_ == Teclas::DecimalSinSigno)) {
            const QChar separador = DecimalEsPunto() ? u'.' : u',';
            if (c == separador)
                return false;
            caja->insert(QString(separador));
            return true;
        }
        ui::beep();
        return true;
    }

private:
    // A minus typed now would stand in front of the number: at the start of the box, with no
    // other minus left there.
    static bool menosAlFrente(const QLineEdit& caja)
    {
        QString resto = caja.text();
        int posicion = caja.cursorPosition();
        if (caja.hasSelectedText()) {
            posicion = caja.selectionStart();
            resto.remove(posicion, caja.selectedText().size());
        }
        return posicion == 0 && !resto.startsWith(u'-');
    }

    Teclas teclas_;
};

class SeleccionEnfoque : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::FocusIn) {
            auto* caja = static_cast<QLineEdit*>(objeto);
            QTimer::singleShot(0, caja, [caja] { caja->selectAll(); });
        }
        return false;
    }
};

} // namespace

NumeroLeido LeerNumero(const QString& texto)
{
    // Direction marks are read nowhere: a box holding nothing else is empty.
    const QString t = sinMarcas(texto).trimmed();
    if (t.isEmpty())
        return {Lectura::Vacia, 0};
    // What a box shows is written in the user's regional format: its own minus sign, its own
    // digits and its own decimal separator read as the plain ones. What the user types (the
    // minus, the digits, the point or the typed separator) reads in every format.
    const QLocale local;
    const QChar separadorLocal = DecimalEsPunto() ? u'.' : u',';
    const QString menosLocal = sinMarcas(local.negativeSign());
    const QString separadorMostrado = sinMarcas(local.decimalPoint());
    const QList<uint> cero = local.zeroDigit().toUcs4();
    const char32_t ceroLocal = cero.isEmpty() ? U'0' : char32_t(cero.first());

    QString numero;   // the text in the C form: sign, digits, point
    int digitos = 0;
    bool separador = false;
    qsizetype i = 0;
    if (t.startsWith(u'-')) {
        numero += u'-';
        i = 1;
    } else if (!menosLocal.isEmpty() && t.startsWith(menosLocal)) {
        numero += u'-';
        i = menosLocal.size();
    }
    while (i < t.size()) {
        // One character, which may take two code units (digits beyond the first plane).
        char32_t c = t[i].unicode();
        qsizetype largo = 1;
        if (t[i].isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(t[i], t[i + 1]);
            largo = 2;
        }
        if (c >= U'0' && c <= U'9') {
            numero += QChar(char16_t(c));
            ++digitos;
        } else if (c >= ceroLocal && c <= ceroLocal + 9) {
            numero += QChar(char16_t(U'0' + (c - ceroLocal)));
            ++digitos;
        } else if (!separador && (c == U'.' || c == separadorLocal.unicode())) {
            numero += u'.';
            separador = true;
        } else if (!separador && !separadorMostrado.isEmpty()
                   && QStringView(t).sliced(i).startsWith(separadorMostrado)) {
            numero += u'.';
            separador = true;
            largo = separadorMostrado.size();
        } else {
            return {Lectura::NoEsNumero, 0};
        }
        i += largo;
    }
    if (digitos == 0)
        return {Lectura::NoEsNumero, 0};
    // The text has the form of a number: it fails to convert only when it is too large.
    bool convertido = false;
    const double v = numero.toDouble(&convertido);
    if (!convertido || !std::isfinite(v) || std::fabs(v) > kMayorNumero)
        return {Lectura::FueraDeRango, 0};
    return {Lectura::Numero, v};
}

NumeroLeido LeerEntero(const QString& texto)
{
    NumeroLeido leido = LeerNumero(texto);
    leido.valor = rt::roundHalfEven(leido.valor);
    return leido;
}

QString NoEsNumero(const QString& campo)
{
    return QStringLiteral("El valor de %1 no es un número válido").arg(campo);
}

QString FueraDeRango(const QString& campo)
{
    return QStringLiteral("El valor de %1 está fuera del rango que admite la UTR").arg(campo);
}

double LecturaCajas::anotar(const NumeroLeido& leido, const QString& campo, bool requerido)
{
    if (leido.lectura == Lectura::NoEsNumero)
        lineas << NoEsNumero(campo);
    else if (leido.lectura == Lectura::FueraDeRango)
        lineas << FueraDeRango(campo);
    else if (leido.lectura == Lectura::Vacia && requerido)
        vacias << campo;
    return leido.valor;
}

int64_t LecturaCajas::Entero(const QString& texto, const QString& campo)
{
    return int64_t(anotar(LeerEntero(texto), campo));
}

double LecturaCajas::Decimal(const QString& texto, const QString& campo)
{
    return anotar(LeerNumero(texto), campo);
}

int64_t LecturaCajas::EnteroRequerido(const QString& texto, const QString& campo)
{
    return int64_t(anotar(LeerEntero(texto), campo, true));
}

double LecturaCajas::DecimalRequerido(const QString& texto, const QString& campo)
{
    return anotar(LeerNumero(texto), campo, true);
}

bool DecimalEsPunto()
{
    return QLocale().toString(0.5).contains(u'.');
}

QString TextoRegional(double valor)
{
    QLocale local;
    local.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString texto = local.toString(valor, 'g', 15);
    if (!texto.contains(local.exponential(), Qt::CaseInsensitive) || !std::isfinite(valor))
        return texto;
    // Very small or very large numbers in plain digits, with the same 15 significant digits,
    // so that the box's text reads back as a number when the user leaves it as it is.
    const int exponente = int(std::floor(std::log10(std::fabs(valor))));
    QString fijo = local.toString(valor, 'f', std::max(0, 14 - exponente));
    if (fijo.contains(local.decimalPoint())) {
        // A digit may take two code units (digits beyond the first plane).
        const QString cero = local.zeroDigit();
        while (fijo.endsWith(cero))
            fijo.chop(cero.size());
        if (fijo.endsWith(local.decimalPoint()))
            fijo.chop(local.decimalPoint().size());
    }
    return fijo;
}

void FiltrarTeclas(QLineEdit* caja, Teclas teclas)
{
    caja->installEventFilter(new FiltroTeclas(caja, teclas));
}

void SeleccionarAlEnfocar(QLineEdit* caja)
{
    caja->installEventFilter(new SeleccionEnfoque(caja));
}

} // namespace cajas
