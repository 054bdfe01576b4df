/*
 * Turns the RTU's hex-text replies into record sets and formats the data of its command replies.
 * The readers LeerByte, LeerWordLH, LeerWordLHSigno, LeerWordHL and LeerTexto take pairs of hex
 * characters at 1-based positions; each block decoder builds a fixed field layout, splits the
 * reply at CR LF and fills one row per line or per record from those readers. Short or non-hex
 * fields read as 0, while a missing line or part raises SubscriptOutOfRange. ClonarRecordset and
 * CopiarDatosCFG copy layouts and rows between record sets.
 */
#include "Decoders.h"

#include "CodePage.h"
#include "Conversions.h"
#include "Dates.h"
#include "RuntimeError.h"

#include <QStringList>
#include <initializer_list>

namespace decodificadores {

namespace {

// Raised for a line or part that the text does not hold.
[[noreturn]] void faltaElemento()
{
    // Raised under the library's name, so a missing element is reported like the library's other
    // errors.
    raiseError(ErrorNumber::SubscriptOutOfRange, QStringLiteral("Telvia20"));
}

// The value of one hex digit in either case, or -1 for anything else; the caller stops parsing at
// -1.
int digitoHex(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// One field definition: name, type, defined size and attribute flags, passed to appendField in
// this order.
struct Campo {
    const char* nombre;
    FieldType tipo;
    int tamanio;
    int atributos;
};

// The trailing numbers are the values of these flag combinations.
constexpr int kPuedeSerNulo = FieldAttribute::MayBeNull;                              // 64
constexpr int kNuloActualizable = FieldAttribute::MayBeNull | FieldAttribute::Updatable; // 68

// A device record set: the fields in layout order, opened without a source.
RecordsetPtr crearRecordset(std::initializer_list<Campo> campos)
{
    // Every field is appended before open(), since the layout is fixed once the set is open.
    RecordsetPtr rs = Recordset::create();
    for (const Campo& c : campos)
        rs->appendField(QString::fromLatin1(c.nombre), c.tipo, c.tamanio, c.atributos);
    rs->open();
    return rs;
}

// moveFirst only when rows exist, so an empty set is left as it is.
void alPrimero(const RecordsetPtr& rs)
{
    if (rs->recordCount() > 0)
        rs->moveFirst();
}

// The lines of a text split at every CR LF (an empty text has none).
QStringList lineas(const QString& text)
{
    // A text ending in CR LF also yields a last, empty element after the final separator;
    // GuardarDatosHisto relies on it.
    return rt::split(text, QStringLiteral("\r\n"));
}

const QString& linea(const QStringList& lineas, int indice)
{
    // Indices count from 0; any index outside the list raises instead of returning an empty line.
    if (indice < 0 || indice >= lineas.size())
        faltaElemento();
    return lineas.at(indice);
}

} // namespace

// --- Field readers ------------------------------------------------------------------------

int LeerByte(const QString& text, int pos)
{
    // The pair at pos and pos + 1 (from 1), the part of it that the text holds.
    QChar par[2];
    // pos counts from 1, and characters outside the text are skipped, so a pair at the end reads
    // one digit: in "1A3F", pos 3 gives "3F" = 63 and pos 4 gives "F" = 15.
    int n = 0;
    for (int p = pos; p <= pos + 1; ++p) {
        if (p >= 1 && p <= text.size())
            par[n++] = text.at(p - 1);
    }
    // Spaces are trimmed at both ends of the pair, so " 7" and "7 " both read 7.
    int inicio = 0;
    while (inicio < n && par[inicio] == QLatin1Char(' '))
        ++inicio;
    while (n > inicio && par[n - 1] == QLatin1Char(' '))
        --n;
    // Digits accumulate until the first non-hex character: "G1" gives 0 and "1G" gives 1. With at
    // most two digits the result is 0 to 255.
    int valor = 0;
    for (int i = inicio; i < n; ++i) {
        const int d = digitoHex(par[i]);
        if (d < 0)
            break;
        valor = valor * 16 + d;
    }
    return valor;
}

double LeerWordLH(const QString& text, int pos, int n)
{
    // Low byte at pos, high byte two characters on: "3412" gives 0x12 * 256 + 0x34 = 4660. With n
    // below 2 only the low byte is read.
    const int low = LeerByte(text, pos);
    const int high = n < 2 ? 0 : LeerByte(text, pos + 2);
    return double(high * 256 + low);
}

double LeerWordLHSigno(const QString& text, int pos, int n)
{
    double v = LeerWordLH(text, pos, n);
    // Two's complement on 16 bits: 65535 becomes -1 and 32768 becomes -32768, while 32767 stays.
    if (v > 32767)
        v -= 65536;
    return v;
}

double LeerWordHL(const QString& text, int pos, int /*n*/)
{
    // High byte first, and always two bytes whatever n says: "1234" gives 0x12 * 256 + 0x34 =
    // 4660.
    const int high = LeerByte(text, pos);
    const int low = LeerByte(text, pos + 2);
    return double(high * 256 + low);
}

// n characters, one per byte pair, each two characters after the last. Codes of 33 and below
// become a space; the rest are mapped through code page 1252.
QString LeerTexto(const QString& text, int pos, int n)
{
    QString out;
    // A zero or negative n gives an empty text.
    out.reserve(n > 0 ? n : 0);
    for (int j = 0; j < n; ++j) {
        const int c = LeerByte(text, pos + 2 * j);
        out.append(c > 33 ? cp1252::toUnicode(uint8_t(c)) : QChar(u' '));
    }
    return out;
}

// --- Configuration blocks ----------------------------------------------------------------

RecordsetPtr GuardarCFGGral(const QString& Paquete)
{
    const FieldType D = FieldType::Double;
    const FieldType I = FieldType::Integer;
    // The general configuration is one row, with its fields in the order the device layout lists
    // them.
    RecordsetPtr rs = crearRecordset({
        {"nroSerie", D, 3, kPuedeSerNulo},
        {"comIdent", I, 10, kPuedeSerNulo},
        {"comBaud", D, 20, kPuedeSerNulo},
        {"comDelRtsTx", I, 15, kPuedeSerNulo},
        {"dispBack", I, 10, kPuedeSerNulo},
        {"dispTipo", I, 10, kPuedeSerNulo},
        {"dispVar1", I, 20, kPuedeSerNulo},
        {"dispVar2", I, 20, kPuedeSerNulo},
        {"entVoltaje", I, 15, kPuedeSerNulo},
        {"memPresente", I, 10, kPuedeSerNulo},
        {"memPeriodo", I, 10, kPuedeSerNulo},
        {"Pluviometro", I, 10, kPuedeSerNulo},
        {"ResetExterno", I, 10, kPuedeSerNulo},
        {"Veleta", I, 10, kPuedeSerNulo},
    });
    struct Lectura {
        const char* campo;
        int pos;
        int n;
    };
    // Field positions in the reply; nroSerie and comBaud are two-byte words (four characters), the
    // others single bytes two characters apart.
    static const Lectura lecturas[] = {
        {"nroSerie", 8, 2},    {"comIdent", 12, 1},    {"comBaud", 14, 2},
        {"comDelRtsTx", 18, 1}, {"dispBack", 20, 1},   {"dispTipo", 22, 1},
        {"dispVar1", 24, 1},   {"dispVar2", 26, 1},    {"entVoltaje", 28, 1},
        {"memPresente", 30, 1}, {"memPeriodo", 32, 1}, {"Pluviometro", 34, 1},
        {"ResetExterno", 36, 1}, {"Veleta", 38, 1},
    };
    // The single row is filled in full and then committed once.
    rs->addNew();
    for (const Lectura& l : lecturas)
        rs->setValue(QString::fromLatin1(l.campo), LeerWordLH(Paquete, l.pos, l.n));
    rs->updateBatch();
    alPrimero(rs);
    return rs;
}

RecordsetPtr GuardarCFGEAnalogicas(const QString& Paq, int16_t Cant)
{
    const FieldType D = FieldType::Double;
    const FieldType I = FieldType::Integer;
    const FieldType T = FieldType::VarChar;
    // Built by hand rather than with crearRecordset because the nine cta and ui pairs are appended
    // in a loop after the fixed fields; open() waits until all are in.
    RecordsetPtr rs = Recordset::create();
    for (const Campo& c : std::initializer_list<Campo>{
             {"ident", T, 20, kPuedeSerNulo},
             {"units", T, 20, kPuedeSerNulo},
             {"prom", I, 20, kPuedeSerNulo},
             {"hab", I, 20, kPuedeSerNulo},
             {"low", I, 15, kPuedeSerNulo},
             {"histLow", I, 10, kPuedeSerNulo},
             {"histHigh", I, 10, kPuedeSerNulo},
             {"high", I, 20, kPuedeSerNulo},
             {"temp", I, 15, kPuedeSerNulo},
             {"decimales", I, 10, kPuedeSerNulo},
         })
        rs->appendField(QString::fromLatin1(c.nombre), c.tipo, c.tamanio, c.atributos);
    for (int j = 1; j <= 9; ++j) {
        rs->appendField(QStringLiteral("cta%1").arg(j), D, 10, kPuedeSerNulo);
        rs->appendField(QStringLiteral("ui%1").arg(j), D, 10, kPuedeSerNulo);
    }
    rs->open();

    const QStringList ls = lineas(Paq);
    // One row per line for Cant lines. A reply with fewer lines raises at the first missing one,
    // and a Cant of zero or less gives an empty set.
    for (int i = 1; i <= Cant; ++i) {
        const QString& f = linea(ls, i - 1);
        rs->addNew();
        rs->setValue(QStringLiteral("ident"), LeerTexto(f, 8, 10));
        rs->setValue(QStringLiteral("units"), LeerTexto(f, 28, 8));
        rs->setValue(QStringLiteral("hab"), LeerWordLH(f, 44, 1));
        rs->setValue(QStringLiteral("prom"), LeerWordLH(f, 46, 1));
        rs->setValue(QStringLiteral("low"), LeerWordLH(f, 48, 2));
        rs->setValue(QStringLiteral("histLow"), LeerWordLH(f, 52, 1));
        rs->setValue(QStringLiteral("histHigh"), LeerWordLH(f, 54, 1));
        rs->setValue(QStringLiteral("high"), LeerWordLH(f, 56, 2));
        rs->setValue(QStringLiteral("temp"), LeerWordLH(f, 60, 1));
        rs->setValue(QStringLiteral("decimales"), LeerWordLH(f, 62, 1));
        for (int j = 1; j <= 9; ++j) {
            // The nine pairs are eight characters apart: cta at 64, 72 … 128 and ui at 68, 76 …
            // 132, both read as signed words.
            rs->setValue(QStringLiteral("cta%1").arg(j), LeerWordLHSigno(f, 64 + 8 * (j - 1), 2));
            rs->setValue(QStringLiteral("ui%1").arg(j), LeerWordLHSigno(f, 68 + 8 * (j - 1), 2));
        }
        rs->updateBatch();
    }
    alPrimero(rs);
    return rs;
}

RecordsetPtr GuardarCFGSDigitales(const QString& Paq, int16_t Cant)
{
    const FieldType I = FieldType::Integer;
    const FieldType T = FieldType::VarChar;
    RecordsetPtr rs = crearRecordset({
        {"ident", T, 20, kPuedeSerNulo},
        {"textON", T, 20, kPuedeSerNulo},
        {"textOFF", T, 20, kPuedeSerNulo},
        {"logInt", I, 20, kPuedeSerNulo},
        {"ret", I, 15, kPuedeSerNulo},
        {"aiSwitchStat1", I, 10, kPuedeSerNulo},
        {"aiSwitchStat2", I, 10, kPuedeSerNulo},
        {"aiSwitchStat3", I, 10, kPuedeSerNulo},
        {"aiSwitchStat4", I, 10, kPuedeSerNulo},
    });
    const QStringList ls = lineas(Paq);
    for (int i = 1; i <= Cant; ++i) {
        const QString& f = linea(ls, i - 1);
        rs->addNew();
        rs->setValue(QStringLiteral("ident"), LeerTexto(f, 8, 10));
        rs->setValue(QStringLiteral("textON"), LeerTexto(f, 28, 8));
        rs->setValue(QStringLiteral("textOFF"), LeerTexto(f, 44, 8));
        rs->setValue(QStringLiteral("logInt"), LeerWordLH(f, 60, 1));
        rs->setValue(QStringLiteral("ret"), LeerWordLH(f, 62, 1));
        for (int k = 1; k <= 4; ++k)
            rs->setValue(QStringLiteral("aiSwitchStat%1").arg(k), LeerWordLH(f, 62 + 2 * k, 1));
        rs->updateBatch();
    }
    alPrimero(rs);
    return rs;
}

RecordsetPtr GuardarCFGS4a20(const QString& Paq, int16_t Cant)
{
    const FieldType I = FieldType::Integer;
    RecordsetPtr rs = crearRecordset({
        {"logInt", I, 20, kPuedeSerNulo},
        {"aiSetup", I, 20, kPuedeSerNulo},
        {"cta4mA", I, 20, kPuedeSerNulo},
        {"cta20mA", I, 20, kPuedeSerNulo},
    });
    const QStringList ls = lineas(Paq);
    for (int i = 1; i <= Cant; ++i) {
        const QString& f = linea(ls, i - 1);
        rs->addNew();
        // Four single bytes from position 8, two characters apart.
        rs->setValue(QStringLiteral("logInt"), LeerWordLH(f, 8, 1));
        rs->setValue(QStringLiteral("aiSetup"), LeerWordLH(f, 10, 1));
        rs->setValue(QStringLiteral("cta4mA"), LeerWordLH(f, 12, 1));
        rs->setValue(QStringLiteral("cta20mA"), LeerWordLH(f, 14, 1));
        rs->updateBatch();
    }
    alPrimero(rs);
    return rs;
}

RecordsetPtr GuardarLogAvanzadaDigitales(const QString& Paq, int16_t Cant)
{
    const FieldType I = FieldType::Integer;
    RecordsetPtr rs = crearRecordset({
        {"Numero", I, 20, kPuedeSerNulo},
        {"Orden", I, 0, FieldAttribute::IsNullable},
        {"Valor", I, 10, kPuedeSerNulo},
    });
    const QStringList ls = lineas(Paq);
    for (int i = 1; i <= Cant; ++i) {
        const QString& f = linea(ls, i - 1);
        // Twenty rows per line, with Numero the line number from 1, Orden 0 to 19, and Valor the
        // bytes at 8, 10 … 46. The rows are committed once per line, after all twenty.
        for (int k = 0; k <= 19; ++k) {
            rs->addNew();
            rs->setValue(QStringLiteral("Numero"), i);
            rs->setValue(QStringLiteral("Orden"), k);
            rs->setValue(QStringLiteral("Valor"), LeerWordLH(f, 8 + 2 * k, 1));
        }
        rs->updateBatch();
    }
    alPrimero(rs);
    return rs;
}

// --- Alarms, instantaneous values, historical records ------------------------------------

RecordsetPtr GuardarAlarmas(const QString& Paq)
{
    static const char* const nombres[14] = {
        "ABajaEA1", "AAltaEA1", "FallaEA1", "ABajaEA2", "AAltaEA2", "FallaEA2", "ABajaEA3",
        "AAltaEA3", "FallaEA3", "ABajaEA4", "AAltaEA4", "FallaEA4", "Rele1",    "Rele2",
    };
    RecordsetPtr rs = Recordset::create();
    for (const char* n : nombres)
        rs->appendField(QString::fromLatin1(n), FieldType::Boolean, 15, kNuloActualizable);
    rs->open();

    const QStringList ls = lineas(Paq);
    rs->addNew();
    // The first line's word carries twelve alarm bits: bit i sets field i, so 0x0005 sets ABajaEA1
    // and FallaEA1.
    const int palabra = int(LeerWordLH(linea(ls, 0), 8, 2));
    for (int i = 0; i < 12; ++i)
        rs->setValue(i, bool(palabra & (1 << i)));
    // The second line's byte gives the relays, with bit 0 for Rele1 and bit 1 for Rele2. Both
    // lines must exist, or linea raises.
    const int reles = int(LeerWordLH(linea(ls, 1), 8, 1));
    rs->setValue(12, bool(reles & 1));
    rs->setValue(13, bool(reles & 2));
    rs->updateBatch();
    alPrimero(rs);
    return rs;
}

RecordsetPtr GuardarDatosIns(const QString& Paq)
{
    static const char* const nombres[8] = {"EA1", "EA2", "EA3", "EA4",
                                           "EA1E", "EA2E", "EA3E", "EA4E"};
    RecordsetPtr rs = Recordset::create();
    for (const char* n : nombres)
        rs->appendField(QString::fromLatin1(n), FieldType::Double, 15, kNuloActualizable);
    rs->open();
    rs->addNew();
    // Eight words, high byte first, at 8, 12 … 36, filled into the fields by index.
    for (int k = 0; k < 8; ++k)
        rs->setValue(k, LeerWordHL(Paq, 8 + 4 * k, 2));
    rs->updateBatch();
    alPrimero(rs);
    return rs;
}

RecordsetPtr GuardarDatosHisto(const QString& Paq, const std::function<void()>& porRegistro)
{
    // The text is the pages, then "@@@@" and further parts, the last being the total. Fewer than
    // two parts raises; with exactly two, part 1 is both the first page and the total.
    const QStringList partes = rt::split(Paq, QStringLiteral("@@@@"));
    if (partes.size() < 2)
        faltaElemento();
    // Part 1 is a page number and each page holds eight records, so "5" starts numbering at 40.
    // The product is taken in qint64 so it cannot overflow.
    const qint64 primerRegistro = qint64(rt::toInt32(partes.at(1))) * 8;
    const int32_t total = rt::toInt32(partes.last());

    const FieldType D = FieldType::Double;
    const FieldType I = FieldType::Integer;
    RecordsetPtr rs = crearRecordset({
        {"EA1", D, 15, kNuloActualizable},
        {"EA2", D, 15, kNuloActualizable},
        {"EA3", D, 15, kNuloActualizable},
        {"EA4", D, 15, kNuloActualizable},
        {"anio", D, 15, kNuloActualizable},
        {"mes", D, 15, kNuloActualizable},
        {"dia", D, 15, kNuloActualizable},
        {"hora", D, 15, kNuloActualizable},
        {"minutos", D, 15, kNuloActualizable},
        {"nroReg", I, 0, kNuloActualizable},
        {"TotalReg", I, 0, kNuloActualizable},
    });
    enum { EA1, EA2, EA3, EA4, Anio, Mes, Dia, Hora, Minutos, NroReg, TotalReg };

    // Every element but the last is a page reply; the last is what follows the final CR LF.
    const QStringList paginas = lineas(partes.at(0));
    qint64 numero = primerRegistro;
    // The last element after the final CR LF is not a page and is skipped. Each page gives eight
    // records of 32 characters from position 8, so record 2's year is at 72.
    for (int p = 0; p + 1 < paginas.size(); ++p) {
        const QString& f = paginas.at(p);
        for (int j = 0; j <= 7; ++j) {
            const int base = 32 * j;
            rs->addNew();
            rs->setValue(Anio, double(LeerByte(f, 8 + base)));
            rs->setValue(Mes, double(LeerByte(f, 10 + base)));
            rs->setValue(Dia, double(LeerByte(f, 12 + base)));
            rs->setValue(Hora, double(LeerByte(f, 14 + base)));
            rs->setValue(Minutos, double(LeerByte(f, 16 + base)));
            rs->setValue(EA1, LeerWordLHSigno(f, 20 + base, 2));
            rs->setValue(EA2, LeerWordLHSigno(f, 24 + base, 2));
            rs->setValue(EA3, LeerWordLHSigno(f, 28 + base, 2));
            rs->setValue(EA4, LeerWordLHSigno(f, 32 + base, 2));
            // Numbering runs on across pages, so page two's first record follows page one's last.
            rs->setValue(NroReg, QVariant::fromValue<qlonglong>(numero));
            ++numero;
            rs->setValue(TotalReg, QVariant::fromValue<qint32>(total));
            // The callback runs once per record before that record is committed, so it sees the
            // row's values.
            if (porRegistro)
                porRegistro();
            rs->updateBatch();
        }
    }
    alPrimero(rs);
    return rs;
}

RecordsetPtr ErrorProcesando(const QString& Paquet)
{
    const FieldType T = FieldType::VarChar;
    RecordsetPtr rs = crearRecordset({
        {"Id", T, 50, kPuedeSerNulo},
        {"Descripcion", T, 50, kPuedeSerNulo},
        {"Error", T, 50, kPuedeSerNulo},
    });
    rs->addNew();
    // A text shorter than two characters fills only Error with "Error"; otherwise Id is "1",
    // Descripcion is "Error" and Error holds the whole text.
    if (Paquet.size() < 2) {
        rs->setValue(QStringLiteral("Error"), QStringLiteral("Error"));
    } else {
        rs->setValue(QStringLiteral("Id"), QStringLiteral("1"));
        rs->setValue(QStringLiteral("Descripcion"), QStringLiteral("Error"));
        rs->setValue(QStringLiteral("Error"), Paquet);
    }
    rs->updateBatch();
    alPrimero(rs);
    return rs;
}

// --- Replies of the RTU's own commands ------------------------------------------------------

namespace {
// In the RTU's command replies, the data begins at character 6.
constexpr int kPrimerDatoPropio = 6;

QString dosDigitos(int valor)
{
    return QStringLiteral("%1").arg(valor, 2, 10, QLatin1Char('0'));
}
} // namespace

QString FechaYHoraDeRespuesta(const QString& respuesta)
{
    const int p = kPrimerDatoPropio;
    // The year comes as one byte added to 2000, and the seconds are always 0.
    const int anio = 2000 + LeerByte(respuesta, p);
    const int mes = LeerByte(respuesta, p + 2);
    const int dia = LeerByte(respuesta, p + 4);
    const int hora = LeerByte(respuesta, p + 6);
    const int minutos = LeerByte(respuesta, p + 8);
    return rt::formatDateTime(rt::dateTimeFromParts(anio, mes, dia, hora, minutos, 0));
}

double RegistrosDeRespuesta(const QString& respuesta)
{
    // One word of four characters, high byte first.
    return LeerWordHL(respuesta, kPrimerDatoPropio, 2);
}

QString VersionDeRespuesta(const QString& respuesta)
{
    const int p = kPrimerDatoPropio;
    // The single bytes at 6, 8 and 10, joined by dots.
    return rt::str(LeerWordLH(respuesta, p, 1)) + QLatin1Char('.')
           + rt::str(LeerWordLH(respuesta, p + 2, 1)) + QLatin1Char('.')
           + rt::str(LeerWordLH(respuesta, p + 4, 1));
}

QString DatosReloj(const QDateTime& cuando)
{
    const QDate d = cuando.date();
    const QTime t = cuando.time();
    // The year is sent as two digits, so only 2000 to 2099 can be represented; any other date, or
    // an invalid one, raises.
    if (!d.isValid() || d.year() < 2000 || d.year() > 2099)
        raiseError(ErrorNumber::InvalidProcedureCall, QStringLiteral("Comunicador"),
                   QStringLiteral("La fecha del PC está fuera del intervalo que admite la UTR "
                                  "(años 2000 a 2099)"));
    // Ten decimal digits, two each and zero-padded: year minus 2000, month, day, hour, minute.
    return dosDigitos(d.year() - 2000) + dosDigitos(d.month()) + dosDigitos(d.day())
           + dosDigitos(t.hour()) + dosDigitos(t.minute());
}

// --- Record-set copies ---------------------------------------------------------------------

RecordsetPtr ClonarRecordset(const RecordsetPtr& origen, bool conFilas)
{
    if (!origen)
        raiseError(ErrorNumber::ObjectVariableNotSet, QStringLiteral("Telvia20"));
    RecordsetPtr rs = Recordset::create();
    for (int i = 0; i < origen->fieldCount(); ++i) {
        const FieldDef& f = origen->field(i);
        // Precision and scale are copied only for numeric types; the other types get 0 for both.
        const bool numerico = f.type == FieldType::Double || f.type == FieldType::Currency
                              || f.type == FieldType::Decimal || f.type == FieldType::Numeric;
        rs->appendField(f.name, f.type, f.definedSize, f.attributes,
                        numerico ? f.precision : 0, numerico ? f.numericScale : 0);
    }
    rs->open();
    // Without rows, only the layout is copied.
    if (!conFilas)
        return rs;
    // Values are copied by field name, and the source cursor is left at its end.
    if (origen->recordCount() > 0) {
        origen->moveFirst();
        while (!origen->eof()) {
            rs->addNew();
            for (int i = 0; i < origen->fieldCount(); ++i) {
                const QString& nombre = origen->field(i).name;
                rs->setValue(nombre, origen->value(nombre));
            }
            origen->moveNext();
        }
    } else {
        // An empty source gives one new row in which every Boolean field is set to false.
        rs->addNew();
        for (int i = 0; i < rs->fieldCount(); ++i) {
            if (rs->field(i).type == FieldType::Boolean)
                rs->setValue(i, false);
        }
    }
    return rs;
}

void CopiarDatosCFG(RecordsetPtr& destino, const RecordsetPtr& origen)
{
    // A null destination becomes a full clone of the source. Otherwise the source's rows are
    // appended, each one committed.
    if (!destino) {
        destino = ClonarRecordset(origen, true);
        return;
    }
    if (!origen)
        raiseError(ErrorNumber::ObjectVariableNotSet, QStringLiteral("Telvia20"));
    // An empty source adds nothing to an existing destination.
    if (origen->recordCount() <= 0)
        return;
    origen->moveFirst();
    while (!origen->eof()) {
        destino->addNew();
        for (int i = 0; i < origen->fieldCount(); ++i) {
            const QString& nombre = origen->field(i).name;
            destino->setValue(nombre, origen->value(nombre));
        }
        destino->updateBatch();
        origen->moveNext();
    }
}

} // namespace decodificadores
