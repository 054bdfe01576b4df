// rtusim: a simulated HV7203 RTU for trying the administration program without hardware.
//   rtusim --tcp PORT [--pty] [--id N] [--modem] [--quiet]
// Listens on 127.0.0.1:PORT and/or a pseudo-terminal and runs until it is killed.

#include "RtuSimulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <csignal>

// Parses the command line, builds one RtuSimulator in the main thread, opens the requested
// transports and then hands control to the Qt event loop, in which the simulator answers every
// request. An invalid identifier or port ends the program with 2, and a transport that cannot be
// opened ends it with 1 after printing the simulator's lastError(). Unless --quiet is given, the
// simulator's signals are connected to lambdas that echo frames, modem lines and restarts on
// stdout.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("rtusim"));
    // A client that closes its socket or pseudo-terminal while a reply is being written would
    // otherwise end the process through the default SIGPIPE action.
    std::signal(SIGPIPE, SIG_IGN);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Simulador de la UTR HV7203: responde Modbus ASCII en 127.0.0.1 y/o en un "
                       "pseudo-terminal."));
    parser.addHelpOption();
    const QCommandLineOption tcpOption(QStringLiteral("tcp"),
        QStringLiteral("Puerto TCP en 127.0.0.1 (0 = uno libre)."), QStringLiteral("PUERTO"));
    const QCommandLineOption ptyOption(QStringLiteral("pty"),
        QStringLiteral("Crea un pseudo-terminal que hace de puerto serie."));
    const QCommandLineOption idOption(QStringLiteral("id"),
        QStringLiteral("Identificador Modbus de la UTR (por omisión 1). Como única UTR de su línea "
                       "responde también al identificador 0."),
        QStringLiteral("N"),
        QStringLiteral("1"));
    const QCommandLineOption modemOption(QStringLiteral("modem"),
        QStringLiteral("El pseudo-terminal se comporta como un módem (comandos AT, atdt...)."));
    const QCommandLineOption quietOption(QStringLiteral("quiet"),
        QStringLiteral("No muestra las tramas recibidas y enviadas."));
    parser.addOptions({tcpOption, ptyOption, idOption, modemOption, quietOption});
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);

    bool ok = false;
    // The default "1" applies when --id is absent; "abc" leaves ok false and "300" fails the range
    // check, and both return 2.
    const int id = parser.value(idOption).toInt(&ok);
    if (!ok || id < 0 || id > 255) {
        err << "Identificador Modbus no válido: " << parser.value(idOption)
            << " (debe ser un número de 0 a 255)\n";
        return 2;
    }
    if (!parser.isSet(tcpOption) && !parser.isSet(ptyOption)) {
        err << "Indique --tcp PUERTO y/o --pty.\n";
        // showHelp() prints the help and exits with code 2, so execution never reaches the
        // simulator without a transport.
        parser.showHelp(2);
    }

    RtuSimulator rtu(id);
    out << "Simulador de UTR HV7203, identificador Modbus " << id << " (y 0), firmware "
        << rtu.firmwareVersion() << "\n";

    if (parser.isSet(tcpOption)) {
        // Checking the range before the cast keeps, for example, 70000 from wrapping to port 4464;
        // 0 passes, and tcpPort() then prints the port actually chosen.
        const int port = parser.value(tcpOption).toInt(&ok);
        if (!ok || port < 0 || port > 65535) {
            err << "Puerto TCP no válido: " << parser.value(tcpOption) << "\n";
            return 2;
        }
        if (!rtu.listenTcp(static_cast<quint16>(port))) {
            err << rtu.lastError() << "\n";
            return 1;
        }
        out << "Escuchando en TCP 127.0.0.1:" << rtu.tcpPort() << "\n";
    }
    if (parser.isSet(ptyOption)) {
        if (!rtu.openPty()) {
            err << rtu.lastError() << "\n";
            return 1;
        }
        // Modem mode is set only once openPty() has succeeded, because it concerns the
        // pseudo-terminal alone.
        rtu.setModemMode(parser.isSet(modemOption));
        out << "Pseudo-terminal: " << rtu.ptyPath()
            << (parser.isSet(modemOption) ? " (modo módem)" : "") << "\n";
    } else if (parser.isSet(modemOption)) {
        err << "--modem necesita --pty; se ignora.\n";
    }
    out << "Termine con Ctrl+C.\n";
    // QTextStream buffers, so the port and pty path are flushed before the event loop starts and a
    // script reading stdout can see them.
    out.flush();

    if (!parser.isSet(quietOption)) {
        // The lambdas hold out by reference, which stays valid because out outlives app.exec();
        // each one flushes so that every line shows at once.
        QObject::connect(&rtu, &RtuSimulator::requestReceived, [&out](const QString& frame) {
            out << "<- " << frame << "\n";
            out.flush();
        });
        QObject::connect(&rtu, &RtuSimulator::replySent, [&out](const QString& frame) {
            out << "-> " << frame << "\n";
            out.flush();
        });
        QObject::connect(&rtu, &RtuSimulator::modemCommandReceived, [&out](const QString& line) {
            out << "módem <- " << line << "\n";
            out.flush();
        });
        QObject::connect(&rtu, &RtuSimulator::modemAnswered, [&out](const QString& answer) {
            out << "módem -> " << answer << "\n";
            out.flush();
        });
        QObject::connect(&rtu, &RtuSimulator::restarted, [&out] {
            out << "UTR reiniciada\n";
            out.flush();
        });
    }
    // The loop only ends when the process is killed, so this return value is rarely seen.
    return app.exec();
}
