#pragma once
// The text of an exported or printed list and its printing.
//
// The text: the title line, the column captions joined by TAB, one line per list row (the
// row's fields joined by TAB), CR LF between lines and none after the last. A TAB, CR or LF
// inside a field becomes a blank, so that every line keeps its columns and the list its
// lines.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QPrinter;

namespace listas {

QString ArmarListaExportada(const QStringList& titulos, const QStringList& columnas,
                            const std::vector<QStringList>& filas);

// A field as it goes into a line: TAB, CR and LF become blanks.
QString CampoLimpio(const QString& campo);

// Writes the list text to the file (through UtilArchivos.GuardarTexto). A file that cannot be
// written raises an error whose description names the file and, where it can be told, why
// ("No se pudo guardar el archivo <ruta>: la carpeta no existe"), with `origen` as its
// source: an export never fails in silence. The channel lists and the data window use it.
void GuardarListaExportada(const QString& texto, const QString& ruta, const QString& origen);

// The installed printer whose device name equals the name (exact, case-sensitive); none
// when no installed printer has it. Tests install their own finder (a PDF printer, say).
using BuscadorImpresora = std::function<std::unique_ptr<QPrinter>(const QString& nombre)>;
std::unique_ptr<QPrinter> ImpresoraInstalada(const QString& nombre);
void InstalarBuscadorImpresora(BuscadorImpresora buscador); // empty: the real printers

// Prints the text on the printer as one job with the given number of copies: one line of
// text per printed line in a fixed-width font, TAB stops every eight characters, a new page
// when a page is full. False when the printer could not start the job.
bool ImprimirTexto(QPrinter& impresora, const QString& texto, int copias);

// The text's lines as printed (TABs expanded to the stops), split into pages of the given
// number of lines.
std::vector<QStringList> PaginarTexto(const QString& texto, int lineasPorPagina);

} // namespace listas
