#include "InstanciaUnica.h"

#include "ProgramPaths.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QWidget>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcInstancia, "hv.instancia", QtWarningMsg)

namespace {
constexpr char kPedido[] = "activar\n";
}

InstanciaUnica::InstanciaUnica(QObject* parent) : QObject(parent) {}

InstanciaUnica::~InstanciaUnica() = default;

QString InstanciaUnica::NombreServidor()
{
    const QByteArray carpeta = QCryptographicHash::hash(
        programpaths::programFolder().toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("%1-%2-%3")
        .arg(programpaths::programName())
        .arg(::getuid())
        .arg(QString::fromLatin1(carpeta));
}

bool InstanciaUnica::HayOtraCopia()
{
    if (servidor_ && servidor_->isListening())
        return false;
    const QString nombre = NombreServidor();
    {
        QLocalSocket otra;
        otra.connectToServer(nombre);
        if (otra.waitForConnected(1000)) {
            otra.write(kPedido);
            otra.waitForBytesWritten(1000);
            // Wait for the running copy to take the request before leaving.
            otra.waitForReadyRead(1000);
            otra.disconnectFromServer();
            return true;
        }
    }
    // Nobody answers: a socket left by a copy that ended abnormally is removed.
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
    return false;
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
