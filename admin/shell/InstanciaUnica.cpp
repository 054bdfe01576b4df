#include "InstanciaUnica.h"

#include "ProgramPaths.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QThread>
#include <QWidget>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcInstancia, "hv.instancia", QtWarningMsg)

namespace {
constexpr char kPedido[] = "activar\n";
// How long a copy that finds the folder taken tries to reach the copy that took it (which
// may not be listening yet, or may be ending) before it ends all the same.
constexpr int kPlazoTraspasoMs = 5000;
constexpr int kPausaReintentoMs = 50;
constexpr int kEsperaSocketMs = 1000;

// Opens the lock file of the folder and user, made with mode 0600 when missing. It is opened
// for reading only (a lock needs no more, so nothing is ever written to it), never followed
// through a symbolic link, and kept only when it is a plain file of this user's: whatever
// somebody else sets in its place is left as it is.
int abrirBloqueo()
{
    const QByteArray ruta = QFile::encodeName(InstanciaUnica::ArchivoBloqueo());
    const int fd = ::open(ruta.constData(),
                          O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) {
        qCWarning(lcInstancia) << "no se puede abrir el archivo de bloqueo" << ruta << ::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        qCWarning(lcInstancia) << "el archivo de bloqueo no es del usuario:" << ruta;
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the other end of a local connection is a process of this user's.
bool delUsuario(qintptr socket)
{
    struct ucred credenciales {};
    socklen_t largo = sizeof credenciales;
    return socket >= 0
           && ::getsockopt(int(socket), SOL_SOCKET, SO_PEERCRED, &credenciales, &largo) == 0
           && largo == sizeof credenciales && credenciales.uid == ::geteuid();
}

// Asks the copy listening on the name to come to the front. True when a copy of this user's
// answers the call there; a name that takes no call, or whose socket is somebody else's, is
// no copy of the program.
bool pedirEn(const QString& nombre)
{
    QLocalSocket otra;
    otra.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    otra.connectToServer(nombre);
    if (!otra.waitForConnected(kEsperaSocketMs))
        return false;
    if (!delUsuario(otra.socketDescriptor())) {
        otra.abort();
        return false;
    }
    otra.write(kPedido);
    otra.waitForBytesWritten(kEsperaSocketMs);
    // Wait for the running copy to take the request before leaving.
    otra.waitForReadyRead(kEsperaSocketMs);
    otra.disconnectFromServer();
    return true;
}
} // namespace

InstanciaUnica::InstanciaUnica(QObject* parent) : QObject(parent) {}

InstanciaUnica::~InstanciaUnica()
{
    delete servidor_;
    servidor_ = nullptr;
    if (bloqueo_ >= 0)
        ::close(bloqueo_);
}

QString InstanciaUnica::NombreServidor(int orden)
{
    // The same folder reached by another path (a link) is the same folder.
    const QString ruta = programpaths::programFolder();
    const QString canonica = QDir(ruta).canonicalPath();
    const QByteArray carpeta = QCryptographicHash::hash(
        (canonica.isEmpty() ? ruta : canonica).toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    QString nombre = QStringLiteral("%1-%2-%3")
                         .arg(programpaths::programName())
                         .arg(::geteuid())
                         .arg(QString::fromLatin1(carpeta));
    if (orden > 0)
        nombre += QStringLiteral("-%1").arg(orden);
    return nombre;
}

QString InstanciaUnica::ArchivoBloqueo()
{
    return programpaths::programFolder() + QLatin1Char('/') + programpaths::programName()
           + QStringLiteral("-%1.lock").arg(::geteuid());
}

bool InstanciaUnica::HayOtraCopia()
{
    if (servidor_ || bloqueo_ >= 0)
        return false;
    nombres_.clear();
    for (int orden = 0; orden < kNombres; ++orden)
        nombres_ << NombreServidor(orden);
    const int fd = abrirBloqueo();
    if (fd >= 0) {
        const QDeadlineTimer plazo(kPlazoTraspasoMs);
        for (;;) {
            // Checking and claiming are one step: whoever takes the lock is the running copy.
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                bloqueo_ = fd;
                Escuchar();
                return false;
            }
            if (errno != EWOULDBLOCK && errno != EINTR) {
                qCWarning(lcInstancia) << "no se puede bloquear la carpeta:" << ::strerror(errno);
                ::close(fd);
                break;
            }
            // Another copy holds the folder: it listens as soon as it is past this step. When
            // it ends meanwhile, its lock is free for this copy at the next try.
            if (PedirAlFrente() || plazo.hasExpired()) {
                ::close(fd);
                return true;
            }
            QThread::msleep(kPausaReintentoMs);
        }
    }
    return TomarPorSocket();
}

// Without a lock to take, the socket is the claim: a name is held by one socket at a time,
// so the check and the claim are still one step. A copy that cannot listen on any name
// still runs.
bool InstanciaUnica::TomarPorSocket()
{
    for (const QString& nombre : nombres_) {
        switch (EscucharOPedir(nombre)) {
        case Reclamo::Propia:
            return false;
        case Reclamo::Otra:
            return true;
        case Reclamo::Ninguno:
            break;
        }
    }
    qCWarning(lcInstancia) << "ningún nombre libre para escuchar:" << nombres_.front();
    return false;
}

bool InstanciaUnica::PedirAlFrente()
{
    for (const QString& nombre : nombres_)
        if (pedirEn(nombre))
            return true;
    return false;
}

void InstanciaUnica::Escuchar()
{
    // This copy holds the folder: a name already taken is somebody else's, and the next is
    // tried.
    for (const QString& nombre : nombres_)
        if (EscucharOPedir(nombre) == Reclamo::Propia)
            return;
    qCWarning(lcInstancia) << "ningún nombre libre para escuchar:" << nombres_.front();
}

InstanciaUnica::Reclamo InstanciaUnica::EscucharOPedir(const QString& nombre)
{
    auto* servidor = new QLocalServer(this);
    servidor->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    if (!servidor->listen(nombre)) {
        const bool ocupado = servidor->serverError() == QAbstractSocket::AddressInUseError;
        if (!ocupado)
            qCWarning(lcInstancia) << "no se puede escuchar en" << nombre << servidor->errorString();
        delete servidor;
        // The name is taken: by a copy of the program when one of this user's answers there.
        return ocupado && bloqueo_ < 0 && pedirEn(nombre) ? Reclamo::Otra : Reclamo::Ninguno;
    }
    servidor_ = servidor;
    connect(servidor_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = servidor_->nextPendingConnection()) {
            // Only a copy of this user's may bring the window to the front.
            if (!delUsuario(s->socketDescriptor())) {
                s->abort();
                s->deleteLater();
                continue;
            }
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QLocalSocket::readyRead, this, [this, s] {
                if (s->readAll().contains("activar")) {
                    Activar();
                    s->write("ok\n");
                }
            });
        }
    });
    return Reclamo::Propia;
}

void InstanciaUnica::Activar()
{
    QWidget* ventana = QApplication::activeModalWidget();
    if (!ventana)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QStringLiteral("frmPpal"))
                ventana = w;
    if (!ventana)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                ventana = w;
    if (ventana) {
        if (ventana->isMinimized())
            ventana->showNormal();
        ventana->raise();
        ventana->activateWindow();
    }
    qCInfo(lcInstancia) << "ventana traída al frente por una segunda copia:"
                        << (ventana ? ventana->objectName() : QStringLiteral("ninguna"));
}
