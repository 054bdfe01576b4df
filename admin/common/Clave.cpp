/*
 * Stores passwords as salted PBKDF2-SHA256 hashes and checks typed passwords against them. Cifrar
 * draws a random salt, derives a key from the UTF-8 password and writes prefix, iteration count,
 * salt and key as four '$'-separated fields. Coincide compares a stored value without the prefix
 * exactly; otherwise separar splits it, the count and sizes are bounded, and the key is derived
 * again from the typed text and compared.
 */
#include "Clave.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace Clave {

namespace {

const QString kPrefijo = QStringLiteral("pbkdf2-sha256");
// Filled as quint32 words, 16 / 4 = 4 of them, so this length must stay a multiple of 4.
constexpr int kLargoSal = 16;
constexpr int kLargoClave = 32;
// Bounds for values read from a file: a damaged or hostile count must not hang the login.
constexpr int kMinIter = 1000;
constexpr int kMaxIter = 5'000'000;

QByteArray derivar(const QString& clave, const QByteArray& sal, int iteraciones)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, clave.toUtf8(), sal,
                                              iteraciones, kLargoClave);
}

bool igualesEnTiempoConstante(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    // Every byte pair is visited whatever the first difference; any differing bit leaves diff
    // non-zero.
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

struct Partes {
    int iteraciones = 0;
    QByteArray sal;
    QByteArray clave;
};

// "pbkdf2-sha256$60000$<salt>$<key>" gives four parts; any other count, another prefix or a
// non-numeric count fails. The decoded salt and key sizes are checked in Coincide, not here.
bool separar(const QString& guardada, Partes& p)
{
    const QStringList partes = guardada.split(QLatin1Char('$'));
    if (partes.size() != 4 || partes[0] != kPrefijo)
        return false;
    bool ok = false;
    p.iteraciones = partes[1].toInt(&ok);
    if (!ok)
        return false;
    p.sal = QByteArray::fromBase64(partes[2].toLatin1());
    p.clave = QByteArray::fromBase64(partes[3].toLatin1());
    return true;
}

} // namespace

QString Cifrar(const QString& clave, int iteraciones)
{
    QByteArray sal(kLargoSal, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(sal.data()),
                                          kLargoSal / int(sizeof(quint32)));
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kPrefijo)
        .arg(iteraciones)
        .arg(QString::fromLatin1(sal.toBase64()))
        .arg(QString::fromLatin1(derivar(clave, sal, iteraciones).toBase64()));
}

bool EsCifrada(const QString& guardada)
{
    return guardada.startsWith(kPrefijo + QLatin1Char('$'));
}

bool Coincide(const QString& guardada, const QString& tecleada)
{
    if (!EsCifrada(guardada))
        return guardada == tecleada;
    Partes p;
    // A damaged hash opens nothing.
    if (!separar(guardada, p) || p.iteraciones < kMinIter || p.iteraciones > kMaxIter
        || p.sal.isEmpty() || p.clave.size() != kLargoClave)
        return false;
    // Same salt and count as stored, so a matching password yields the same 32 bytes.
    return igualesEnTiempoConstante(derivar(tecleada, p.sal, p.iteraciones), p.clave);
}

QString Normalizada(const QString& guardada)
{
    return EsCifrada(guardada) ? guardada : Cifrar(guardada);
}

} // namespace Clave
