#pragma once
// One copy of the program per program folder and user. A copy claims the folder by taking a
// lock on a lock file of the user's and holds it for its whole life; the system frees it when
// the copy ends, however it ends, so a copy that was killed never keeps the next one out.
// The copy holding the lock listens on a local socket; a copy that cannot take the lock asks
// the one that holds it, through that socket, to bring its window to the front, and ends.

#include <QObject>
#include <QString>

class QLocalServer;

class InstanciaUnica : public QObject {
public:
    explicit InstanciaUnica(QObject* parent = nullptr);
    ~InstanciaUnica() override;

    // True when another copy runs (it has been asked to come to the front); otherwise this
    // copy becomes the running one.
    bool HayOtraCopia();

    // The socket name for the program folder and the user.
    static QString NombreServidor();

    // The lock file for the program folder and the user.
    static QString ArchivoBloqueo();

private:
    bool TomarCarpeta();
    bool PedirAlFrente();
    void Escuchar();
    void Activar();

    int bloqueo_ = -1; // the lock file, held while this copy runs
    QLocalServer* servidor_ = nullptr;
};
