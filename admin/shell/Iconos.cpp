/*
 * Looks up toolbar and action images by key or caption in two static tables. An image comes from
 * the desktop's icon theme by its theme name, with the shipped PNGs as fallback. Barra, Accion and
 * Propio differ only in the pixel sizes they gather and in whether the theme is consulted. An
 * unknown key gives a null QIcon.
 */
#include "Iconos.h"

#include <QFile>

static void iniciarRecursos()
{
    // The compiled "iconos" resource is registered once, on the first image built, before any
    // ":/iconos" path is tested.
    static bool hecho = false;
    if (!hecho) {
        Q_INIT_RESOURCE(iconos);
        hecho = true;
    }
}

namespace Iconos {

namespace {

struct Imagen {
    const char* clave;   // key or caption
    const char* archivo; // file name in the resources, without size and extension
    const char* tema;    // name in the desktop's icon theme
};

const Imagen kBarra[] = {
    {"Open", "abrir", "document-open"},
    {"Sort Ascending", "orden_ascendente", "view-sort-ascending"},
    {"Sort Descending", "orden_descendente", "view-sort-descending"},
    {"View Large Icons", "iconos_grandes", "view-list-icons"},
    {"View Small Icons", "iconos_pequenos", "view-list-compact"},
    {"View List", "ver_lista", "view-list-text"},
    {"View Details", "ver_detalles", "view-list-details"},
    {"Help", "ayuda", "help-contents"},
    {"Help What's This", "que_es_esto", "help-whatsthis"},
    {"Conected", "conectado", "network-connect"},
    {"Disconected", "desconectado", "network-disconnect"},
};

const Imagen kAcciones[] = {
    {"Configuración General", "configuracion_general", "preferences-system"},
    {"Configuración Entradas", "configuracion_entradas", "input-gaming"},
    {"Configuración Salidas Digitales", "salidas_digitales", "network-wired"},
    {"Configuración Salidas 4-20 mA", "salida_4a20", "audio-volume-high"},
    {"Contraseña", "contrasena", "dialog-password"},
    {"Comandos", "comandos", "utilities-terminal"},
    {"Parametrizar", "parametrizar", "preferences-other"},
    {"Datos", "datos", "x-office-spreadsheet"},
    {"Eventos", "eventos", "appointment-new"},
    {"Configurar", "configurar", "applications-system"},
    {"Leer Configuracion", "leer_configuracion", "document-import"},
    {"Recuperar Datos", "recuperar_datos", "document-save"},
    {"Procesar Datos", "procesar_datos", "system-run"},
    {"Mensajería", "mensajeria", "mail-message"},
    {"Puerto", "puerto", "network-transmit-receive"},
    {"Alarmas", "alarmas", "dialog-warning"},
    {"Forzar Salidas", "forzar_salidas", "media-playback-start"},
};

// The toolbar table is searched before the action table and the first exact match wins. The match
// is case-sensitive, so callers must strip "&" from captions first.
const Imagen* buscar(const QString& clave)
{
    for (const Imagen& i : kBarra)
        if (clave == QString::fromUtf8(i.clave))
            return &i;
    for (const Imagen& i : kAcciones)
        if (clave == QString::fromUtf8(i.clave))
            return &i;
    return nullptr;
}

QIcon propio(const Imagen& i, std::initializer_list<int> tamanos)
{
    iniciarRecursos();
    QIcon icono;
    for (int t : tamanos) {
        // For example, "abrir" at size 16 gives ":/iconos/abrir_16.png".
        const QString ruta = QStringLiteral(":/iconos/%1_%2.png").arg(QString::fromLatin1(i.archivo)).arg(t);
        // Sizes without a shipped file are skipped. If none of the sizes exists, the icon is
        // empty.
        if (QFile::exists(ruta))
            icono.addFile(ruta, QSize(t, t));
    }
    return icono;
}

QIcon conTema(const Imagen* i, std::initializer_list<int> tamanos)
{
    if (!i)
        return QIcon();
    // The shipped icon is built even when the theme has the name, because it is passed as the
    // fallback argument.
    return QIcon::fromTheme(QString::fromLatin1(i->tema), propio(*i, tamanos));
}

} // namespace

QIcon Barra(const QString& clave)
{
    return conTema(buscar(clave), {16, 24});
}

QIcon Accion(const QString& titulo)
{
    return conTema(buscar(titulo), {16, 32});
}

QIcon Propio(const QString& claveOTitulo)
{
    const Imagen* i = buscar(claveOTitulo);
    // Propio gathers all three sizes and never consults the theme.
    return i ? propio(*i, {16, 24, 32}) : QIcon();
}

QStringList ClavesBarra()
{
    QStringList out;
    // The keys come out in table order, toolbar first for ClavesBarra, with no duplicates removed.
    for (const Imagen& i : kBarra)
        out << QString::fromUtf8(i.clave);
    return out;
}

QStringList TitulosAcciones()
{
    QStringList out;
    for (const Imagen& i : kAcciones)
        out << QString::fromUtf8(i.clave);
    return out;
}

} // namespace Iconos
