/*
 * Builds the tab-delimited text of a list, writes it to a file and prints it. ArmarListaExportada
 * blanks the TAB, CR and LF in each field and joins the lines, and GuardarListaExportada turns a
 * failed write into a raised error. For printing, ImpresoraInstalada asks the finder set by
 * InstalarBuscadorImpresora, or else the system's printers, for a QPrinter. ImprimirTexto then
 * cuts the text into pages with PaginarTexto and draws them line by line.
 */
#include "ListaExportada.h"

#include "RuntimeError.h"
#include "UtilObjetos.h"
#include "WriteFailure.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>


namespace listas {

namespace {

// The finder is a function-local static built at first use. While it holds no callable, the real
// printers are searched.
BuscadorImpresora& buscadorInstalado()
{
    static BuscadorImpresora buscador;
    return buscador;
}

QString expandirTabuladores(const QString& linea)
{
    QString out;
    for (QChar c : linea) {
        if (c == u'\t') {
            // The do-while always adds at least one blank and stops at the next multiple of 8 of
            // the expanded line: "ab\tc" gives "ab", six blanks, then "c", and a TAB at column 8
            // adds a full eight.
            do
                out += u' ';
            while (out.size() % 8 != 0);
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

void GuardarListaExportada(const QString& texto, const QString& ruta, const QString& origen)
{
    if (UtilArchivos::GuardarTexto(texto, ruta))
        return;
    raiseError(ErrorNumber::PathFileAccess, origen, writefailure::message(ruta));
}

QString CampoLimpio(const QString& campo)
{
    QString limpio = campo;
    for (QChar& c : limpio)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return limpio;
}

QString ArmarListaExportada(const QStringList& titulos, const QStringList& columnas,
                            const std::vector<QStringList>& filas)
{
    // Each title is a line of its own. Rows are not padded, so a row shorter than the captions
    // gets fewer TABs.
    QStringList lineas;
    for (const QString& t : titulos)
        lineas << CampoLimpio(t);
    QStringList cabecera;
    for (const QString& c : columnas)
        cabecera << CampoLimpio(c);
    lineas << cabecera.join(u'\t');
    for (const QStringList& fila : filas) {
        QStringList campos;
        for (const QString& c : fila)
            campos << CampoLimpio(c);
        lineas << campos.join(u'\t');
    }
    return lineas.join(QStringLiteral("\r\n"));
}

std::unique_ptr<QPrinter> ImpresoraInstalada(const QString& nombre)
{
    // An installed finder answers every name, the empty one included.
    if (buscadorInstalado())
        return buscadorInstalado()(nombre);
    if (nombre.isEmpty())
        return nullptr;
    for (const QString& instalada : QPrinterInfo::availablePrinterNames()) {
        if (instalada == nombre)
            return std::make_unique<QPrinter>(QPrinterInfo::printerInfo(instalada));
    }
    return nullptr;
}

void InstalarBuscadorImpresora(BuscadorImpresora buscador)
{
    buscadorInstalado() = std::move(buscador);
}

std::vector<QStringList> PaginarTexto(const QString& texto, int lineasPorPagina)
{
    std::vector<QStringList> paginas;
    // A zero or negative count becomes one line per page. Five lines at two per page give pages of
    // 2, 2 and 1.
    const int porPagina = std::max(1, lineasPorPagina);
    QStringList pagina;
    for (const QString& linea : texto.split(QStringLiteral("\r\n"))) {
        pagina << expandirTabuladores(linea);
        if (pagina.size() == porPagina) {
            paginas.push_back(pagina);
            pagina.clear();
        }
    }
    if (!pagina.isEmpty())
        paginas.push_back(pagina);
    return paginas;
}

bool ImprimirTexto(QPrinter& impresora, const QString& texto, int copias)
{
    impresora.setCopyCount(std::max(1, copias));
    QPainter pintor;
    if (!pintor.begin(&impresora))
        return false;
    QFont fuente(QStringLiteral("Monospace"), 10);
    fuente.setStyleHint(QFont::TypeWriter);
    pintor.setFont(fuente);
    const QFontMetrics medidas(fuente, &impresora);
    const int alto = std::max(1, medidas.lineSpacing());
    const QRect area = pintor.viewport();
    // Lines per page come from the printable height and the printer's line spacing: a viewport
    // 1000 high at spacing 20 holds 50 lines.
    const int lineas = std::max(1, area.height() / alto);
    const std::vector<QStringList> paginas = PaginarTexto(texto, lineas);
    for (size_t p = 0; p < paginas.size(); ++p) {
        if (p > 0)
            impresora.newPage();
        // Starting at the ascent puts the first line's top at the top of the page.
        int y = medidas.ascent();
        for (const QString& linea : paginas[p]) {
            pintor.drawText(0, y, linea);
            y += alto;
        }
    }
    return pintor.end();
}

} // namespace listas
