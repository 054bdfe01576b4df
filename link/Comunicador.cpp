// The library object: creation, termination, counters and the two logs.
#include "Comunicador.h"

#include "Clock.h"
#include "ErrorLog.h"
#include "EventPump.h"
#include "SerialControl.h"
#include "SocketControl.h"
#include "LogFolder.h"
#include "UserFolder.h"
#include "frmComm.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <dlfcn.h>
#include <limits>

namespace {

const QString kNombreLibreria = QStringLiteral("Telvia20");

// The library's own folder when a probe file can be created there, otherwise the user folder. It
// is worked out again on each call.
QString carpetaLogsPorOmision()
{
    return telvia::carpetaDeLogs(telvia::carpetaLibreria());
}

// A function-local static, so oComunicador and releaseComunicador share the one slot and the
// instance is created only on first use.
std::unique_ptr<Comunicador>& instancia()
{
    static std::unique_ptr<Comunicador> unico;
    return unico;
}

} // namespace

Comunicador::Comunicador()
{
    // The hidden window is built at once. The Inicializado guard turns later calls, such as the
    // one in setMedia, into no-ops.
    IniciarComunicador();
}

Comunicador::~Comunicador()
{
    // Termination, every error ignored.
    try {
        // Each teardown step is guarded on its own, so a throw while closing the port still lets
        // the record set and the socket be closed.
        if (Serie)
            Serie->setPortOpen(false);
    } catch (...) {
    }
    Serie = nullptr;
    try {
        if (RecordsetCFG)
            RecordsetCFG->close();
    } catch (...) {
    }
    RecordsetCFG.reset();
    try {
        if (WinsockC)
            WinsockC->close();
    } catch (...) {
    }
    WinsockC = nullptr;
    // The window goes last: Serie and WinsockC may be its own controls and were used above to
    // close the port and socket.
    oF.reset();
}

void Comunicador::IniciarComunicador()
{
    if (Inicializado)
        return;
    // The window receives pump_, which is null unless setTiming ran first. ":" and CR LF are the
    // Modbus ASCII frame delimiters used for assembly.
    auto ventana = std::make_unique<frmComm>(pump_);
    Serie = ventana->Serie();
    WinsockC = ventana->WinsockC();
    ventana->setStartASCII(QStringLiteral(":"));
    ventana->setEndASCII(QStringLiteral("\r\n"));
    // With the window as context object, the connection ends when the window is destroyed.
    QObject::connect(ventana.get(), &frmComm::ReceivedString, ventana.get(),
                     [this](const QString& s) { oF_ReceivedString(s); });
    oF = std::move(ventana);
    Inicializado = true;
}

EventPump& Comunicador::pump() const
{
    // Without a pump set, every wait uses the system pump.
    return pump_ ? *pump_ : EventPump::system();
}

void Comunicador::setTiming(const Clock* clock, EventPump* pump)
{
    clock_ = clock;
    pump_ = pump;
    // Any previous own pump is discarded on each call. A clock given without a pump gets a
    // QtEventPump on that clock.
    ownPump_.reset();
    if (!pump_ && clock_) {
        ownPump_ = std::make_unique<QtEventPump>(*clock_);
        pump_ = ownPump_.get();
    }
    if (oF)
        oF->setPump(pump);
}

void Comunicador::setMedia(SerialControl* serial, SocketControl* socket)
{
    // The window must exist before it receives the media. Serie and WinsockC are read back because
    // nullptr returns to the window's own controls.
    IniciarComunicador();
    oF->setMedia(serial, socket);
    Serie = oF->Serie();
    WinsockC = oF->WinsockC();
}

void Comunicador::oF_ReceivedString(const QString& stringreceived)
{
    QString texto = stringreceived;
    // Only one trailing NUL is removed: ":01…\r\n" followed by a NUL becomes ":01…\r\n".
    if (texto.endsWith(QChar(0)))
        texto.chop(1);
    BufferRecepcion = texto;
    // Set only while a serial attempt is waiting; otherwise the text is just kept in
    // BufferRecepcion.
    if (alRecibir_)
        alRecibir_(texto);
}

void Comunicador::countUp(int32_t& counter)
{
    // Checked before the increment, so at INT32_MAX the counter raises Overflow instead of
    // wrapping.
    if (counter == std::numeric_limits<int32_t>::max())
        raiseError(ErrorNumber::Overflow, kNombreLibreria);
    ++counter;
}

void Comunicador::ResetCommCounter()
{
    PaquetesEnviados_ = 0;
    RespuestasValidas_ = 0;
    RespuestasInvalidas_ = 0;
    PaquetesSinRespuesta_ = 0;
}

void Comunicador::setLogFolder(const QString& folder)
{
    logFolder_ = folder;
}

QString Comunicador::ArchivoErrores() const
{
    const QString carpeta = logFolder_.isEmpty() ? carpetaLogsPorOmision() : logFolder_;
    return QDir(carpeta).filePath(kNombreLibreria + QStringLiteral(".err"));
}

QString Comunicador::ArchivoBitacora() const
{
    const QString carpeta = logFolder_.isEmpty() ? carpetaLogsPorOmision() : logFolder_;
    return QDir(carpeta).filePath(kNombreLibreria + QStringLiteral(".log"));
}

void Comunicador::RegistrarError(const RuntimeError& error, const QString& objectName,
                                 const QString& procedureName)
{
    // A log that cannot be written never replaces the error being logged.
    errorlog::appendRecord(ArchivoErrores(), error, objectName, procedureName);
}

void Comunicador::Bitacora(QString& linea)
{
    try {
        // Pending events are processed after the write. Any exception from either step is
        // swallowed, so logging never fails the caller.
        errorlog::appendLine(ArchivoBitacora(), linea);
        pump().processPending();
    } catch (...) {
    }
}

namespace telvia {

QString carpetaLibreria()
{
    Dl_info info{};
    // dladdr on this function's own address gives the file of the shared object holding it; the
    // folder is that file's directory. The result is empty when the file is unknown.
    if (dladdr(reinterpret_cast<const void*>(&carpetaLibreria), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QString();
}

QString carpetaDeLogs(const QString& carpetaLib)
{
    if (!carpetaLib.isEmpty() && QFileInfo(carpetaLib).isDir()) {
        // Writable for real: a probe file can be created there.
        QTemporaryFile prueba(QDir(carpetaLib).filePath(QStringLiteral(".telvia20-XXXXXX")));
        // Being a directory does not prove it is writable. The probe is removed when it goes out
        // of scope.
        if (prueba.open())
            return carpetaLib;
    }
    // The user's folder, by the same rule as the program's own files.
    const QString carpeta = userfolder::path();
    // The fallback folder is passed to userfolder::make before it is returned.
    userfolder::make(carpeta);
    return carpeta;
}

} // namespace telvia

Comunicador& oComunicador()
{
    auto& unico = instancia();
    // Created lazily; after releaseComunicador, the next call here creates a fresh instance.
    if (!unico)
        unico = std::make_unique<Comunicador>();
    return *unico;
}

void releaseComunicador()
{
    instancia().reset();
}
