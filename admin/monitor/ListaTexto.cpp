/*
 * Builds the data list as one tab-separated text, writes that text to a file and prints it. Armar
 * passes every title, caption and field through Limpio, so a stray TAB or line break cannot shift
 * a column or split a line. GuardarTexto writes through QSaveFile, so the target is replaced only
 * at commit. Printing goes through SalidaImpresion::current, which returns the installed output or
 * else a static QtSalidaImpresion; that one checks the named printer and lays the text out with
 * ImprimirEn.
 */
#include "ListaTexto.h"

#include "RuntimeError.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QTextDocument>

namespace listatexto {

namespace {
// The field is taken by value, so the replacements work on a copy; "a\tb\r\nc" becomes "a b  c",
// one blank per character.
QString Limpio(QString campo)
{
    campo.replace(QLatin1Char('\t'), QLatin1Char(' '));
    campo.replace(QLatin1Char('\r'), QLatin1Char(' '));
    campo.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return campo;
}

QString Unir(const QStringList& campos)
{
    QStringList limpios;
    limpios.reserve(campos.size());
    for (const QString& c : campos)
        limpios << Limpio(c);
    return limpios.join(QLatin1Char('\t'));
}
} // namespace

QString Armar(const QStringList& titulos, const QStringList& captions,
              const QList<QStringList>& filas)
{
    QStringList lineas;
    for (const QString& t : titulos)
        lineas << Limpio(t);
    lineas << Unir(captions);
    for (const QStringList& f : filas)
        lineas << Unir(f);
    // No separator follows the last line; with no titles and no rows the text is the caption line
    // alone.
    return lineas.join(QStringLiteral("\r\n"));
}

bool GuardarTexto(const QString& texto, const QString& ruta, QString* error)
{
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    const QByteArray bytes = texto.toUtf8();
    if (f.write(bytes) != bytes.size()) {
        if (error)
            *error = f.errorString();
        // Cancelling a short write leaves any existing file at the path as it was.
        f.cancelWriting();
        return false;
    }
    // The target is replaced only here, and a failed commit is reported through error like the
    // other failures.
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

void ImprimirEn(QPrinter& printer, const QString& texto)
{
    QTextDocument doc;
    doc.setPlainText(texto);
    // Tabs at every 16 average character widths keep the columns of the list apart.
    QTextOption opcion = doc.defaultTextOption();
    opcion.setTabStopDistance(doc.defaultFont().pointSizeF() * 8);
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc.setDefaultTextOption(opcion);
    doc.print(&printer);
}

} // namespace listatexto

namespace {
// install only stores this pointer; the caller keeps the object alive, or installs nullptr before
// it goes.
SalidaImpresion* g_instalada = nullptr;
}

SalidaImpresion& SalidaImpresion::current()
{
    static QtSalidaImpresion real;
    return g_instalada ? *g_instalada : real;
}

void SalidaImpresion::install(SalidaImpresion* salida)
{
    g_instalada = salida;
}

QStringList QtSalidaImpresion::impresorasInstaladas() const
{
    return QPrinterInfo::availablePrinterNames();
}

void QtSalidaImpresion::imprimir(const QString& impresora, const QString& texto)
{
    QPrinter printer;
    printer.setPrinterName(impresora);
    // The error is raised before any job is sent, so an unknown printer name prints nothing.
    if (!printer.isValid())
        raiseError(ErrorNumber::PathFileAccess, QStringLiteral("Impresora"),
                   QStringLiteral("No se puede imprimir en %1").arg(impresora));
    listatexto::ImprimirEn(printer, texto);
}
