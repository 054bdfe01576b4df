/*
 * Maps sensor type codes to names, input classes and stack flags through one table. Also turns
 * resolutions into format numbers and format texts, and builds the relation string that numbers
 * the listed inputs. Comunicador's members forward to these functions, and two of them log runtime
 * errors before raising them again.
 */
#include "LoggerSensors.h"

#include "Comunicador.h"
#include "Conversions.h"
#include "LoggerCommon.h"

#include <utility>

namespace logger {

namespace {

struct TipoSensor {
    int16_t codigo;
    const char* nombre;
    const char* clase;   // nullptr: no input class
    bool pila;
};

// Code 6 and codes above 7 have no entry, so they give an empty name and no stack. Types 2 and 3
// have no class, so codigoDeTipo never returns them.
const TipoSensor kTipos[] = {
    {0, "Limnimetro", "AnalogicaLimnimetros", true},
    {1, "Meteorologico", "AnalogicaMetereologicas", true},
    {2, "VelocidadViento", nullptr, true},
    {3, "DireccionViento", nullptr, true},
    {4, "SupervisionAnalogica", "AnalogicaSupervision", false},
    {5, "Pluviometro", "DigitalPluviometro", true},
    {7, "SupervisionDigital", "DigitalSupervisiones", false},
};

const TipoSensor* tipoPorCodigo(double codigo)
{
    for (const TipoSensor& t : kTipos) {
        if (codigo == t.codigo)
            return &t;
    }
    return nullptr;
}

int16_t codigoRedondeado(const QString& codigo)
{
    return rt::toInt16(rt::val(codigo));
}

} // namespace

QString buscarFormato(int16_t tipo)
{
    switch (tipo) {
    case 1: return QStringLiteral("#########0");
    case 2: return QStringLiteral("#########0.0");
    case 3: return QStringLiteral("#########0.00");
    case 4: return QStringLiteral("#########0.000");
    default: return QString();
    }
}

int16_t resolucionAFormato(const QString& texto)
{
    const double r = rt::val(texto);
    if (r == 1)
        return 1;
    // Exact comparison with the parsed number, so any resolution outside the four listed, such as
    // 0.5, gives 0.
    if (r == 0.1)
        return 2;
    if (r == 0.01)
        return 3;
    if (r == 0.001)
        return 4;
    return 0;
}

QString codigoDeTipo(const QString& nombre)
{
    for (const TipoSensor& t : kTipos) {
        // Case-sensitive match: "DigitalPluviometro" gives "5".
        if (t.clase && nombre == QLatin1String(t.clase))
            return QString::number(t.codigo);
    }
    return QString();
}

QString buscarTipo(const QString& codigo)
{
    const TipoSensor* t = tipoPorCodigo(codigoRedondeado(codigo));
    return t ? QString::fromLatin1(t->nombre) : QString();
}

bool asignarPila(const QString& codigo)
{
    const TipoSensor* t = tipoPorCodigo(codigoRedondeado(codigo));
    return t && t->pila;
}

bool tipoConPila(const QString& codigo)
{
    // Unlike asignarPila this does not round. For "1.6", asignarPila looks up type 2 and returns
    // true, while this finds no type and returns false.
    const TipoSensor* t = tipoPorCodigo(rt::val(codigo));
    return t && t->pila;
}

QString codigoPorTipo(const QString& codigo)
{
    // Every code other than 7, unknown ones included, gives "3".
    return codigoRedondeado(codigo) == 7 ? QStringLiteral("11") : QStringLiteral("3");
}

bool noEstaEnLista(int16_t n, const QString& lista)
{
    for (const QString& parte : rt::split(lista, QStringLiteral(","))) {
        // Each comma-separated part counts by its leading number, so "2,5x" holds 5.
        if (rt::val(parte) == n)
            return false;
    }
    return true;
}

QString armarCadenaDeRelacion(const QString& dat)
{
    QStringList lista = rt::split(dat, QStringLiteral("$"));
    if (lista.isEmpty())
        raiseRuntime(ErrorNumber::SubscriptOutOfRange);
    // Exchange sort by value; an element moved to a lower place is written as its whole
    // value.
    for (qsizetype i = 0; i < lista.size(); ++i) {
        for (qsizetype j = i + 1; j < lista.size(); ++j) {
            if (rt::val(lista[j]) < rt::val(lista[i])) {
                std::swap(lista[i], lista[j]);
                lista[i] = QString::number(rt::toInt16(rt::val(lista[i])));
            }
        }
    }
    const double mayor = rt::val(lista.last());
    // One pair per input up to the highest: an input number is a 16-bit number.
    if (mayor > 32767)
        raiseRuntime(ErrorNumber::Overflow);
    const double ultimo = mayor - 1;
    qsizetype c = 0;
    QString s;
    // Example: "3$1" sorts to 1, 3 and gives "0/0/0/0/1/0": input 1 is order 0, the unlisted input
    // 2 is written 0 and input 3 is order 1. A repeated input stops c, so "1$1$2" gives "0/0/0/0".
    for (int32_t k = 0; k <= ultimo; ++k) {
        if (c < lista.size() && rt::val(lista[c]) - 1 == k) {
            // Input 15 always gets order 8 and c does not advance, so inputs listed above 15 are
            // written 0/0.
            if (rt::val(lista[c]) == 15) {
                s += QStringLiteral("8/0/");
            } else if (c == 8) {
                return QString::fromLatin1(kErrorPluviometro);
            } else {
                s += QString::number(c) + QStringLiteral("/0/");
                ++c;
            }
        } else {
            s += QStringLiteral("0/0/");
        }
    }
    s.chop(1);
    return s;
}

} // namespace logger

// --- The members of Comunicador --------------------------------------------------------

QString Comunicador::BuscarFormato(int16_t tiPo)
{
    return logger::buscarFormato(tiPo);
}

QString Comunicador::ArmarCadenaDeRelacion(const QString& Dat)
{
    return logger::armarCadenaDeRelacion(Dat);
}

int16_t Comunicador::ResolucionAFormato(const QString& text)
{
    return logger::resolucionAFormato(text);
}

QString Comunicador::CodigoDeTipo(const QString& name)
{
    return logger::codigoDeTipo(name);
}

QString Comunicador::BuscarTipo(const QString& code)
{
    // BuscarTipo and AsignarPila log a runtime error, such as a code beyond 16 bits, under their
    // own names before raising it again.
    try {
        return logger::buscarTipo(code);
    } catch (const RuntimeError& error) {
        RegistrarError(error, QStringLiteral("Comunicador"), QStringLiteral("BuscarTipo"));
        raiseAgain(error);
    }
}

bool Comunicador::AsignarPila(const QString& code)
{
    try {
        return logger::asignarPila(code);
    } catch (const RuntimeError& error) {
        RegistrarError(error, QStringLiteral("Comunicador"), QStringLiteral("AsignarPila"));
        raiseAgain(error);
    }
}

bool Comunicador::TipoConPila(const QString& code)
{
    return logger::tipoConPila(code);
}

QString Comunicador::CodigoPorTipo(const QString& code)
{
    return logger::codigoPorTipo(code);
}

bool Comunicador::NoEstaEnLista(int16_t n, const QString& list)
{
    return logger::noEstaEnLista(n, list);
}
