#pragma once
// The data list as one text (for saving and printing), the text file it is saved to, and
// the print job of a text on a named printer.

#include <QList>
#include <QString>
#include <QStringList>

class QPrinter;

namespace listatexto {

// Title lines, the column captions joined by TAB, then one line per row with its fields
// joined by TAB; CR LF between lines, none after the last. A TAB, CR or LF inside a title,
// caption or field becomes a blank, so that every line keeps its columns.
QString Armar(const QStringList& titulos, const QStringList& captions,
              const QList<QStringList>& filas);

// Writes the text to the file as UTF-8, replacing it as a whole (a temporary file renamed
// over it: an existing file is never left half-written). False when it could not be
// written; `error` then says why.
bool GuardarTexto(const QString& texto, const QString& ruta, QString* error = nullptr);

// Lays the text out on the printer with its default font and margins, breaking lines and
// pages as the printer's page demands. One print job.
void ImprimirEn(QPrinter& printer, const QString& texto);

} // namespace listatexto

// The printers of the system and the print jobs sent to them. The real one prints through
// QPrinter on the installed printers; tests install one that records the jobs.
class SalidaImpresion {
public:
    virtual ~SalidaImpresion() = default;
    // The device names of the installed printers.
    virtual QStringList impresorasInstaladas() const = 0;
    // One print job of the text on the named printer.
    virtual void imprimir(const QString& impresora, const QString& texto) = 0;

    static SalidaImpresion& current();
    static void install(SalidaImpresion* salida); // not owned; nullptr: the real printers
};

class QtSalidaImpresion : public SalidaImpresion {
public:
    QStringList impresorasInstaladas() const override;
    void imprimir(const QString& impresora, const QString& texto) override;
};
