// The library object: counters, error log, event log, creation and the process instance.
#include "Comunicador.h"
#include "EventPump.h"
#include "core_fakes.h"
#include "LogFolder.h"
#include "TestPaths.h"
#include "frmComm.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using corefakes::FakeSerial;
using corefakes::FakeSocket;

// Reads a whole file as UTF-8 text; a file that cannot be opened reads as an empty string, so a
// log that was never written compares as empty instead of stopping the test here.
QString leer(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A fresh object counts nothing, has its port closed, holds the default settings text and a window
// whose frames run from ":" to CR LF; counting is then shown on fake media that never answer.
TEST(ObjetoComunicador, NewObjectCountsNothingAndResetZeroes)
{
    Comunicador com;
    EXPECT_EQ(com.PaquetesEnviados(), 0);
    EXPECT_EQ(com.RespuestasValidas(), 0);
    EXPECT_EQ(com.RespuestasInvalidas(), 0);
    EXPECT_EQ(com.PaquetesSinRespuesta(), 0);
    EXPECT_FALSE(com.EstadoPuerto());
    EXPECT_EQ(com.ConfiguracionDelPuerto().toString(), QStringLiteral("9600,n,8,1"));
    ASSERT_NE(com.ventana(), nullptr);
    EXPECT_EQ(com.ventana()->StartASCII(), QStringLiteral(":"));
    EXPECT_EQ(com.ventana()->EndASCII(), QStringLiteral("\r\n"));

    // Counting, then resetting.
    ManualClock clock;
    VirtualEventPump pump(clock);
    FakeSerial serie;
    FakeSocket socket;
    com.setTiming(&clock, &pump);
    com.setMedia(&serie, &socket);
    // Nothing answers on the fake serial line, so with these arguments the call makes three sends,
    // and each is counted as without reply.
    com.MandarAlCom(QStringLiteral(":010303E8000809\r\n"), 43, 1, 2);
    EXPECT_EQ(com.PaquetesEnviados(), 3);
    EXPECT_EQ(com.PaquetesSinRespuesta(), 3);
    com.ResetCommCounter();
    EXPECT_EQ(com.PaquetesEnviados(), 0);
    EXPECT_EQ(com.PaquetesSinRespuesta(), 0);
    // The fakes were declared after the object, so they are destroyed before it; detaching them
    // first keeps the object's shutdown, which closes its media, away from fakes that no longer
    // exist.
    com.setMedia(nullptr, nullptr);
}

TEST(ObjetoComunicador, ErrorLogAppendsOneRecordPerErrorInOrder)
{
    QTemporaryDir dir;
    Comunicador com;
    com.setLogFolder(dir.path());
    EXPECT_EQ(com.ArchivoErrores(), QDir(dir.path()).filePath(QStringLiteral("Telvia20.err")));
    EXPECT_EQ(com.ArchivoBitacora(), QDir(dir.path()).filePath(QStringLiteral("Telvia20.log")));
    QFile previo(com.ArchivoErrores());
    ASSERT_TRUE(previo.open(QIODevice::WriteOnly));
    previo.write("previo\r\n");
    previo.close();

    const QDateTime antes = QDateTime::currentDateTime();
    // Two failing calls in a row, a clock payload that is not decimal and a port number that is
    // not a number; each must add exactly one record.
    EXPECT_THROW(com.ArmarPaqueteModbus(130, 1, 0, 0, QStringLiteral("xx")), RuntimeError);
    EXPECT_THROW(com.ConfigurarPort(QStringLiteral("9600,n,8,1"), QStringLiteral("uno")), RuntimeError);
    const QStringList lineas = leer(com.ArchivoErrores()).split(QStringLiteral("\r\n"));
    // Every record ends with CR LF, so splitting leaves one empty piece after the last record: one
    // old line plus two records gives four pieces.
    ASSERT_EQ(lineas.size(), 4); // the old line, two records, the empty rest
    EXPECT_EQ(lineas[0], QStringLiteral("previo"));
    // A record opens with the error number, 13 for the type mismatch, and the library's name in
    // quotes, and closes with the object and the method that failed.
    EXPECT_TRUE(lineas[1].startsWith(QStringLiteral("13,\"Telvia20\",\"")));
    EXPECT_TRUE(lineas[1].endsWith(QStringLiteral(",\"Comunicador\",\"ArmarPaqueteModbus\"")));
    EXPECT_TRUE(lineas[2].endsWith(QStringLiteral(",\"Comunicador\",\"ConfigurarPort\"")));
    // The date field: #yyyy-mm-dd hh:mm:ss#
    const int p = lineas[1].indexOf(u'#');
    ASSERT_GT(p, 0);
    const QDateTime cuando = QDateTime::fromString(lineas[1].mid(p + 1, 19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ASSERT_TRUE(cuando.isValid()) << lineas[1].toStdString();
    // The 19 characters after the first "#" are the record's time; up to five seconds from the
    // time taken before the calls allows for a slow run.
    EXPECT_LE(qAbs(cuando.secsTo(antes)), 5);
}

// With a log folder that cannot be created, writing the record fails, yet the caller still
// receives the original type mismatch and not an error of the log file.
TEST(ObjetoComunicador, UnwritableErrorLogDoesNotReplaceTheError)
{
    Comunicador com;
    com.setLogFolder(QStringLiteral("/proc/sin-permiso/nada"));
    try {
        com.ArmarPaqueteModbus(130, 1, 0, 0, QStringLiteral("xx"));
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), ErrorNumber::TypeMismatch);
    }
}

// Each call appends its text and CR LF, so an empty text leaves a bare CR LF; the text passed in
// stays unchanged, and a folder that cannot be written makes the call raise nothing.
TEST(ObjetoComunicador, BitacoraAppendsLinesAndIgnoresFailures)
{
    QTemporaryDir dir;
    Comunicador com;
    com.setLogFolder(dir.path());
    QString linea = QStringLiteral("14/12/2026 10:00:00 Leyendo configuración General");
    com.Bitacora(linea);
    QString vacia;
    com.Bitacora(vacia);
    QString modem = QStringLiteral("Modem mando OK");
    com.Bitacora(modem);
    EXPECT_EQ(linea, QStringLiteral("14/12/2026 10:00:00 Leyendo configuración General"));
    EXPECT_EQ(leer(com.ArchivoBitacora()),
              QStringLiteral("14/12/2026 10:00:00 Leyendo configuración General\r\n\r\nModem mando OK\r\n"));

    com.setLogFolder(QStringLiteral("/proc/sin-permiso/nada"));
    EXPECT_NO_THROW(com.Bitacora(linea));
}

TEST(ObjetoComunicador, DefaultLogFolderIsWritable)
{
    Comunicador com;
    const QString carpeta = QFileInfo(com.ArchivoErrores()).absolutePath();
    EXPECT_TRUE(QFileInfo(carpeta).isWritable()) << carpeta.toStdString();
    EXPECT_EQ(QFileInfo(com.ArchivoBitacora()).fileName(), QStringLiteral("Telvia20.log"));
}

// carpetaDeLogs keeps a writable folder as given; a folder that is not writable, does not exist or
// is empty gives AdminHv7203 under $XDG_CONFIG_HOME, created by the call.
TEST(ObjetoComunicador, LogFolderFallsBackToTheUserConfiguration)
{
    QTemporaryDir dir;
    const QByteArray anterior = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    EXPECT_EQ(telvia::carpetaDeLogs(dir.path()), dir.path()); // writable: kept
    const QString respaldo = dir.path() + QStringLiteral("/AdminHv7203");
    for (const QString& lib : {QStringLiteral("/proc"), QStringLiteral("/no/existe"), QString()}) {
        SCOPED_TRACE(lib.toStdString());
        EXPECT_EQ(telvia::carpetaDeLogs(lib), respaldo);
        EXPECT_TRUE(QFileInfo(respaldo).isDir());
    }
    // The checks above use EXPECT, which does not leave the test on failure, so this restoring
    // still runs; a null array means the variable was unset before.
    if (anterior.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", anterior);
    // The library's own folder is the folder of libTelvia20.
    EXPECT_TRUE(QFileInfo::exists(telvia::carpetaLibreria() + QStringLiteral("/libTelvia20.so")));
}

// Sets an environment variable (or removes it) for the life of the object.
class Variable {
public:
    // Records whether the variable existed and its old value, then puts back exactly that state on
    // destruction; a null value removes the variable. Only the name's pointer is kept, so the name
    // must outlive the object, as the string literals used here do.
    Variable(const char* nombre, const QByteArray* valor) : nombre_(nombre), antes_(qgetenv(nombre))
    {
        tenia_ = qEnvironmentVariableIsSet(nombre);
        if (valor)
            qputenv(nombre, *valor);
        else
            qunsetenv(nombre);
    }
    ~Variable()
    {
        if (tenia_)
            qputenv(nombre_, antes_);
        else
            qunsetenv(nombre_);
    }

private:
    const char* nombre_;
    QByteArray antes_;
    bool tenia_ = false;
};

// With the library's folder closed to writing, the logs go to the user's folder, by the
// program's own rule: $XDG_CONFIG_HOME/AdminHv7203 only when that is an absolute path, else
// ~/.config/AdminHv7203. A relative value names no folder, so nothing is made under the
// folder the program was started from.
TEST(ObjetoComunicador, LogFolderIgnoresARelativeXdgConfigHome)
{
    auto casa = testsupport::makeTempDir();
    auto trabajo = testsupport::makeTempDir();
    auto xdg = testsupport::makeTempDir();
    const QByteArray home = casa->path().toLocal8Bit();
    Variable h("HOME", &home);
    const QString deCasa = casa->path() + QStringLiteral("/.config/AdminHv7203");
    const QString deXdg = xdg->path() + QStringLiteral("/AdminHv7203");

    struct Caso {
        const char* xdg; // null: not set
        QString carpeta;
    };
    const QByteArray absoluta = xdg->path().toLocal8Bit();
    // Unset, empty, "cfg" and "./cfg" all fall back to the home folder; only the absolute path is
    // used as it stands.
    const Caso casos[] = {
        {nullptr, deCasa}, {"", deCasa}, {"cfg", deCasa}, {"./cfg", deCasa}, {absoluta.constData(), deXdg},
    };
    const QString antes = QDir::currentPath();
    // Working from an empty folder lets the check below see anything a relative path would have
    // made; the earlier folder is put back after the loop.
    ASSERT_TRUE(QDir::setCurrent(trabajo->path()));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(sin XDG_CONFIG_HOME)");
        // Four cases share the home folder, so it is removed first to show that each case creates
        // it anew.
        QDir(c.carpeta).removeRecursively();
        const QByteArray valor = c.xdg;
        Variable x("XDG_CONFIG_HOME", c.xdg ? &valor : nullptr);

        const QString carpeta = telvia::carpetaDeLogs(QStringLiteral("/proc"));
        EXPECT_EQ(carpeta.toStdString(), c.carpeta.toStdString());
        Comunicador com;
        com.setLogFolder(carpeta);
        QString linea = QStringLiteral("Leyendo configuración General");
        com.Bitacora(linea);
        EXPECT_EQ(leer(c.carpeta + QStringLiteral("/Telvia20.log")).toStdString(),
                  "Leyendo configuración General\r\n");
        EXPECT_EQ(QDir(trabajo->path())
                      .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                      .join(QLatin1Char(' '))
                      .toStdString(),
                  "") << "nothing made under the working folder";
        // Made for the user alone, as the program makes it.
        EXPECT_EQ(QFileInfo(c.carpeta).permissions() & 0x0077, QFileDevice::Permissions());
    }
    QDir::setCurrent(antes);
}

// ConfigurarPort prepares the object again but keeps its window, and frames still pass from the
// window to the object afterwards.
TEST(ObjetoComunicador, PreparingAgainKeepsTheSameWindow)
{
    ManualClock clock;
    VirtualEventPump pump(clock);
    FakeSerial serie;
    FakeSocket socket;
    Comunicador com;
    com.setTiming(&clock, &pump);
    frmComm* ventana = com.ventana();
    com.setMedia(&serie, &socket);
    com.ConfigurarPort(QStringLiteral("9600,n,8,1"), QStringLiteral("1")); // prepares again
    EXPECT_EQ(com.ventana(), ventana);
    // Frames of the window reach the object (a register write, answered by its echo).
    serie.onOutput = [&](const QString&) {
        // The echo is delivered 5 ms later through the event pump rather than inside output, so it
        // reaches the library after the send has returned.
        pump.scheduleIn(5, [&] { serie.feed(QStringLiteral(":01060000008079\r\n")); });
    };
    EXPECT_EQ(com.MandarAlCom(QStringLiteral(":01060000008079\r\n"), 17, 1).toString(),
              QStringLiteral(":01060000008079\r\n"));
    com.setMedia(nullptr, nullptr);
}

// The media are marked open and connected directly after being attached; destroying the object
// must then leave both closed.
TEST(ObjetoComunicador, TerminationClosesBothMedia)
{
    FakeSerial serie;
    FakeSocket socket;
    {
        Comunicador com;
        com.setMedia(&serie, &socket);
        serie.open = true;
        socket.st = SocketControl::Connected;
    }
    EXPECT_FALSE(serie.open);
    EXPECT_EQ(socket.st, SocketControl::Closed);
}

// oComunicador hands out one object per process until releaseComunicador ends it; the next call
// makes a fresh object with zeroed counters, and the final release leaves none behind for later
// tests.
TEST(ObjetoComunicador, ProcessInstanceLivesUntilReleased)
{
    Comunicador& a = oComunicador();
    Comunicador& b = oComunicador();
    EXPECT_EQ(&a, &b);
    releaseComunicador();
    Comunicador& c = oComunicador();
    EXPECT_EQ(c.PaquetesEnviados(), 0);
    releaseComunicador();
}

} // namespace
