#include "CajasTexto.h"

#include "Conversions.h"
#include "UiUtil.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>
#include <cmath>

namespace cajas {

namespace {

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

// The number at the start of a text: optional blanks, an optional sign, digits, and a
// decimal mark that is one of `separadores` followed by digits; 0 when there is none.
double numeroAlInicio(const QString& texto, const QString& separadores)
{
    int i = 0;
    while (i < texto.size() && (texto[i] == u' ' || texto[i] == u'\t'))
        ++i;
    QString numero;
    if (i < texto.size() && (texto[i] == u'-' || texto[i] == u'+'))
        numero += texto[i++];
    bool digitos = false;
    while (i < texto.size() && texto[i].isDigit() && texto[i].unicode() < 128) {
        numero += texto[i++];
        digitos = true;
    }
    if (i < texto.size() && separadores.contains(texto[i])) {
        ++i;
        QString decimales;
        while (i < texto.size() && texto[i].isDigit() && texto[i].unicode() < 128)
            decimales += texto[i++];
        if (!decimales.isEmpty()) {
            numero += u'.' + decimales;
            digitos = true;
        }
    }
    if (!digitos)
        return 0;
    bool ok = false;
    const double v = numero.toDouble(&ok);
    return ok ? v : 0;
}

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

int64_t NumeroDeTexto(const QString& texto)
{
    const double v = rt::roundHalfEven(rt::val(texto));
    if (!std::isfinite(v) || v > 1e15)
        return int64_t(1e15);
    if (v < -1e15)
        return -int64_t(1e15);
    return int64_t(v);
}

bool DecimalEsPunto()
{
    return QLocale().toString(0.5).contains(u'.');
}

QString TextoRegional(double valor)
{
    QLocale local;
    local.setNumberOptions(QLocale::OmitGroupSeparator);
    return local.toString(valor, 'g', 15);
}

double NumeroRegional(const QString& texto)
{
    return numeroAlInicio(texto, DecimalEsPunto() ? QStringLiteral(".") : QStringLiteral(","));
}

double NumeroDecimal(const QString& texto)
{
    return numeroAlInicio(texto, QStringLiteral(".,"));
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
