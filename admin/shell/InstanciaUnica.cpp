#include "InstanciaUnica.h"

#include "ProgramPaths.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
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
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcInstancia, "hv.instancia", QtWarningMsg)

namespace {
constexpr char kPedido[] = "activar\n";
// How long a copy that finds the folder taken tries to reach the copy that took it (which
// may not be listening yet, or may be ending) before it ends all the same.
constexpr int kPlazoTraspasoMs = 5000;
constexpr int kPausaReintentoMs = 50;

// Where the lock files stand: the user's runtime folder when it is a folder of the user's
// closed to everybody else, else /tmp.
QByteArray carpetaBloqueos()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat st {};
    if (runtime.startsWith('/') && ::stat(runtime.constData(), &st) == 0 && S_ISDIR(st.st_mode)
        && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0)
        return runtime;
    return QByteArrayLiteral("/tmp");
}

// Opens the lock file of the folder and user, made with mode 0600 when missing. It is never
// followed through a symbolic link and is kept only when it is a plain file of this user's,
// so that nobody else can set one in its place to keep the program from starting.
int abrirBloqueo()
{
    const QByteArray ruta = QFile::encodeName(InstanciaUnica::ArchivoBloqueo());
    const int fd = ::open(ruta.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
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
} // namespace

InstanciaUnica::InstanciaUnica(QObject* parent) : QObject(parent) {}

InstanciaUnica::~InstanciaUnica()
{
    // The socket goes first: closing it removes its file, which must not happen once the
    // lock is free and a new copy may have made its own socket there.
    delete servidor_;
    servidor_ = nullptr;
    if (bloqueo_ >= 0)
        ::close(bloqueo_);
}

QString InstanciaUnica::NombreServidor()
{
    const QByteArray carpeta = QCryptographicHash::hash(
        programpaths::programFolder().toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("%1-%2-%3")
        .arg(programpaths::programName())
        .arg(::getuid())
        .arg(QString::fromLatin1(carpeta));
}

QString InstanciaUnica::ArchivoBloqueo()
{
    return QFile::decodeName(carpetaBloqueos()) + QLatin1Char('/') + NombreServidor()
           + QStringLiteral(".lock");
}

bool InstanciaUnica::HayOtraCopia()
{
    if (servidor_)
        return false;
    const int fd = abrirBloqueo();
    if (fd < 0) {
        // Without a lock file only the socket tells whether a copy runs.
        if (PedirAlFrente())
            return true;
        Escuchar();
        return false;
    }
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
            if (PedirAlFrente())
                return true;
            Escuchar();
            return false;
        }
        // Another copy holds the folder: it listens as soon as it is past this step. When it
        // ends meanwhile, its lock is free for this copy at the next try.
        if (PedirAlFrente() || plazo.hasExpired()) {
            ::close(fd);
            return true;
        }
        QThread::msleep(kPausaReintentoMs);
    }
}

bool InstanciaUnica::PedirAlFrente()
{
    QLocalSocket otra;
    otra.connectToServer(NombreServidor());
    if (!otra.waitForConnected(1000))
        return false;
    otra.write(kPedido);
    otra.waitForBytesWritten(1000);
    // Wait for the running copy to take the request before leaving.
    otra.waitForReadyRead(1000);
    otra.disconnectFromServer();
    return true;
}

void InstanciaUnica::Escuchar()
{
    const QString nombre = NombreServidor();
    // A socket left by a copy that ended abnormally is removed.
    QLocalServer::removeServer(nombre);
    servidor_ = new QLocalServer(this);
    servidor_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!servidor_->listen(nombre))
        qCWarning(lcInstancia) << "no se puede escuchar en" << nombre << servidor_->errorString();
    connect(servidor_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = servidor_->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QLocalSocket::readyRead, this, [this, s] {
                if (s->readAll().contains("activar")) {
                    Activar();
                    s->write("ok\n");
                }
            });
        }
    });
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
