#pragma once
// The access password as it is kept in the settings: never the clear text, but
//   pbkdf2-sha256$<iterations>$<salt, base64>$<derived key, base64>
// A value without that form is an old clear-text password; it is still accepted (compared
// exactly) and is stored hashed at the next save.

#include <QString>

namespace Clave {

constexpr int Iteraciones = 60000;

// A new salted hash of the password.
QString Cifrar(const QString& clave, int iteraciones = Iteraciones);
// Whether the stored value is a hash (as opposed to an old clear text).
bool EsCifrada(const QString& guardada);
// Whether the typed password matches the stored value (hash or old clear text).
// Upper and lower case are distinct; an empty password matches only an empty one.
bool Coincide(const QString& guardada, const QString& tecleada);
// The stored value in hashed form (a hash stays as it is).
QString Normalizada(const QString& guardada);

} // namespace Clave
