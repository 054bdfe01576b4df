#pragma once
// Why a file could not be written, in the user's language, as far as the file system tells.
// The same wording serves every file the program writes (settings, exported lists):
//   "No se pudo guardar el archivo <path>: <reason>"

#include <QString>

namespace writefailure {

// The reason a file at `path` could not be written: "es una carpeta", "la carpeta no existe",
// "el nombre es demasiado largo", "no se permite escribir en la carpeta", "no se permite
// escribir el archivo"; empty when the file system does not tell. Checked with the
// program's effective permissions, as the write itself was.
QString reason(const QString& path);

// "No se pudo guardar el archivo <path>", followed by ": " and the reason when it is known;
// when the file system does not tell, by the system's own text of `errorNumber` (none
// when it is 0).
QString message(const QString& path, int errorNumber = 0);

} // namespace writefailure
