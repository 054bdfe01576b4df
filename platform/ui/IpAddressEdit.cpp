#include "IpAddressEdit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

// An octet text: one to three digits, 0 to 255.
bool octetValido(const QString& t)
{
    if (t.isEmpty() || t.size() > 3)
        return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return t.toInt() <= 255;
}

// Splits a text into four octet texts when it has that shape (digits only, at most three
// per part); false otherwise.
bool partir(const QString& text, QStringList& partes)
{
    partes = text.split(QLatin1Char('.'));
    if (partes.size() != 4)
        return false;
    for (const QString& p : partes) {
        if (p.size() > 3)
            return false;
        for (QChar c : p)
            if (c < u'0' || c > u'9')
                return false;
    }
    return true;
}

// Keys that type nothing by themselves: they only change what the next key types (Shift for
// the point on many keyboards, AltGr on others) or switch a lock.
bool tipeaNada(int tecla)
{
    switch (tecla) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

} // namespace

IpAddressEdit::IpAddressEdit(QWidget* parent) : QWidget(parent)
{
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(1);
    const auto* validador = new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,3}")), this);
    for (size_t i = 0; i < octets_.size(); ++i) {
        auto* caja = new QLineEdit(this);
        caja->setValidator(validador);
        caja->setMaxLength(3);
        caja->setAlignment(Qt::AlignCenter);
        caja->setMaximumWidth(caja->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
        caja->installEventFilter(this);
        connect(caja, &QLineEdit::textEdited, this, [this, i](const QString& t) {
            useRaw_ = false;
            if (t.size() == 3 && i + 1 < octets_.size()) {
                octets_[i + 1]->setFocus();
                octets_[i + 1]->selectAll();
                movidoA_ = int(i + 1);
            }
            emit addressChanged();
        });
        octets_[i] = caja;
        fila->addWidget(caja);
        if (i + 1 < octets_.size())
            fila->addWidget(new QLabel(QStringLiteral("."), this));
    }
    fila->addStretch(1);
    setFocusProxy(octets_[0]);
    connect(this, &QObject::objectNameChanged, this, [this] { nameOctets(); });
}

QString IpAddressEdit::address() const
{
    if (useRaw_)
        return raw_;
    QStringList partes;
    bool vacio = true;
    for (QLineEdit* caja : octets_) {
        partes << caja->text();
        vacio = vacio && caja->text().isEmpty();
    }
    return vacio ? QString() : partes.join(QLatin1Char('.'));
}

void IpAddressEdit::setAddress(const QString& text)
{
    QStringList partes;
    const bool forma = partir(text, partes);
    for (size_t i = 0; i < octets_.size(); ++i)
        octets_[i]->setText(forma ? partes[int(i)] : QString());
    raw_ = text;
    useRaw_ = !forma;
    movidoA_ = -1;
    emit addressChanged();
}

void IpAddressEdit::setActive(bool active)
{
    active_ = active;
    for (QLineEdit* caja : octets_)
        caja->setEnabled(active);
}

bool IpAddressEdit::isValid() const
{
    return isValidAddress(address());
}

bool IpAddressEdit::isValidAddress(const QString& text)
{
    const QStringList partes = text.split(QLatin1Char('.'));
    if (partes.size() != 4)
        return false;
    for (const QString& p : partes)
        if (!octetValido(p))
            return false;
    return true;
}

bool IpAddressEdit::eventFilter(QObject* watched, QEvent* event)
{
    // Once the user leaves the box it moved on to, a point there is an ordinary point.
    if (event->type() == QEvent::FocusOut && movidoA_ >= 0 && watched == octets_[size_t(movidoA_)])
        movidoA_ = -1;
    if (event->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        // A key that types nothing leaves the box as it is, the part it just moved to included.
        if (tipeaNada(tecla->key()))
            return QWidget::eventFilter(watched, event);
        for (size_t i = 0; i < octets_.size(); ++i) {
            if (watched != octets_[i])
                continue;
            // The point that ends a part of three digits: the box has moved on already.
            const bool recienMovido = movidoA_ == int(i);
            movidoA_ = -1;
            if (tecla->text() == QStringLiteral(".")) {
                if (recienMovido)
                    return true;
                if (i + 1 < octets_.size() && !octets_[i]->text().isEmpty()) {
                    octets_[i + 1]->setFocus();
                    octets_[i + 1]->selectAll();
                }
                return true;
            }
            if (tecla->key() == Qt::Key_Backspace && octets_[i]->text().isEmpty() && i > 0) {
                octets_[i - 1]->setFocus();
                octets_[i - 1]->end(false);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void IpAddressEdit::nameOctets()
{
    for (size_t i = 0; i < octets_.size(); ++i)
        octets_[i]->setObjectName(objectName() + QStringLiteral("_%1").arg(i));
}
