#pragma once
// One copy of the program per program folder and user. A copy claims the folder by taking a
// lock on a lock file kept in the program folder itself, and holds it for its whole life; the
// system frees it when the copy ends, however it ends, so a copy that was killed never keeps
// the next one out. Where the claim stands and what it is called depend only on the program
// folder and the user, never on the copy's environment, so copies started from a desktop and
// from a terminal meet at the same claim.
//
// The copy holding the lock listens on a local socket of the kernel's own namespace (no file
// stands for it, so none is left behind and none can be put in its place); a copy that cannot
// take the lock asks the one that holds it, through that socket, to bring its window to the
// front, and ends. Only a copy of the same user is listened to or answered.

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;

class InstanciaUnica : public QObject {
public:
    explicit InstanciaUnica(QObject* parent = nullptr);
    ~InstanciaUnica() override;

    // True when another copy runs (it has been asked to come to the front); otherwise this
    // copy becomes the running one.
    bool HayOtraCopia();

    // How many socket names the running copy may take: a name already taken by somebody
    // else's socket is passed over for the next one.
    static constexpr int kNombres = 4;

    // The socket name for the program folder and the user; `orden` 1 to kNombres - 1 gives
    // the names that stand in for it, in the order they are tried.
    static QString NombreServidor(int orden = 0);

    // The lock file for the program folder and the user.
    static QString ArchivoBloqueo();

private:
    enum class Reclamo { Propia, Otra, Ninguno };
    bool TomarPorSocket();
    bool PedirAlFrente();
    void Escuchar();
    Reclamo EscucharOPedir(const QString& nombre);
    void Activar();

    QStringList nombres_; // the socket names, in the order they are tried
    int bloqueo_ = -1;    // the lock file, held while this copy runs
    QLocalServer* servidor_ = nullptr;
};
