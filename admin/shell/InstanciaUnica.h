#pragma once
// One copy of the program per program folder and user. The first copy listens on a local
// socket; a second copy finds it, asks it to bring its window to the front and ends.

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

private:
    void Activar();

    QLocalServer* servidor_ = nullptr;
};
