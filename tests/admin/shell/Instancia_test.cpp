// Single instance: two real copies of the program, installed in a folder of their own.
#include "InstanciaUnica.h"
#include "ProgramPaths.h"
#include "TestPaths.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <csignal>
#include <cstring>
#include <memory>
#include <tuple>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The address of a socket named in the kernel's own namespace, as the program names its own.
struct DireccionAbstracta {
    explicit DireccionAbstracta(const QString& nombre)
    {
        const QByteArray n = QFile::encodeName(nombre);
        direccion.sun_family = AF_UNIX;
        if (n.isEmpty() || size_t(n.size()) + 1 >= sizeof(direccion.sun_path))
            return;
        std::memcpy(direccion.sun_path + 1, n.constData(), size_t(n.size()));
        largo = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(n.size()));
    }
    const sockaddr* sockaddr_() const { return reinterpret_cast<const sockaddr*>(&direccion); }

    sockaddr_un direccion{};
    socklen_t largo = 0;
};

// A socket of this user's holding the name, that takes no call: its queue of calls is full
// and nobody accepts them, so a caller waits until it gives up.
class SocketMudo {
public:
    explicit SocketMudo(const QString& nombre)
    {
        const DireccionAbstracta d(nombre);
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (d.largo == 0 || fd_ < 0 || ::bind(fd_, d.sockaddr_(), d.largo) != 0 || ::listen(fd_, 0) != 0)
            return;
        for (int i = 0; i < 64; ++i) {
            const int c = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (::connect(c, d.sockaddr_(), d.largo) != 0) {
                lleno_ = errno == EAGAIN;
                ::close(c);
                break;
            }
            llamadas_.push_back(c);
        }
    }
    ~SocketMudo()
    {
        for (int c : llamadas_)
            ::close(c);
        if (fd_ >= 0)
            ::close(fd_);
    }
    SocketMudo(const SocketMudo&) = delete;
    SocketMudo& operator=(const SocketMudo&) = delete;

    bool listo() const { return lleno_; }

private:
    int fd_ = -1;
    std::vector<int> llamadas_;
    bool lleno_ = false;
};

// Another user: the one nobody logs in as.
constexpr uid_t kOtroUsuario = 65534;

// A socket of another user's holding the name: it takes calls and answers none. Made by a
// process of that user's, so only a test run by the administrator can make it.
class SocketAjeno {
public:
    explicit SocketAjeno(const QString& nombre)
    {
        const DireccionAbstracta d(nombre);
        int listo[2], fin[2];
        if (d.largo == 0 || ::pipe2(listo, O_CLOEXEC) != 0)
            return;
        if (::pipe2(fin, O_CLOEXEC) != 0) {
            ::close(listo[0]);
            ::close(listo[1]);
            return;
        }
        hijo_ = ::fork();
        if (hijo_ == 0) {
            // Only calls that are safe after a fork: the process becomes the other user, holds
            // the name, says so, and stays until the test lets it go.
            ::close(listo[0]);
            ::close(fin[1]);
            const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (::setgid(kOtroUsuario) == 0 && ::setuid(kOtroUsuario) == 0 && s >= 0
                && ::bind(s, d.sockaddr_(), d.largo) == 0 && ::listen(s, 16) == 0)
                (void)!::write(listo[1], "1", 1);
            ::close(listo[1]);
            char c;
            (void)!::read(fin[0], &c, 1);
            ::_exit(0);
        }
        ::close(listo[1]);
        ::close(fin[0]);
        fin_ = fin[1];
        char c = 0;
        listo_ = hijo_ > 0 && ::read(listo[0], &c, 1) == 1;
        ::close(listo[0]);
    }
    ~SocketAjeno()
    {
        if (fin_ >= 0)
            ::close(fin_);
        if (hijo_ > 0)
            ::waitpid(hijo_, nullptr, 0);
    }
    SocketAjeno(const SocketAjeno&) = delete;
    SocketAjeno& operator=(const SocketAjeno&) = delete;

    bool listo() const { return listo_; }

private:
    pid_t hijo_ = -1;
    int fin_ = -1;
    bool listo_ = false;
};

class Instancia : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = testsupport::makeTempDir();
        // The program as installed: executable, libraries, help and installation settings.
        const QDir bin = QFileInfo(QStringLiteral(HV_PROGRAMA)).absoluteDir();
        for (const QFileInfo& f : bin.entryInfoList(
                 {QStringLiteral("AdminHv7203"), QStringLiteral("*.so"), QStringLiteral("*.ini")},
                 QDir::Files))
            ASSERT_TRUE(QFile::copy(f.absoluteFilePath(), dir_->filePath(f.fileName())));
        QDir(dir_->path()).mkpath(QStringLiteral("Ayuda"));
        ASSERT_TRUE(QFile::copy(bin.filePath(QStringLiteral("Ayuda/AdminHv7203.html")),
                                dir_->filePath(QStringLiteral("Ayuda/AdminHv7203.html"))));
        programa_ = dir_->filePath(QStringLiteral("AdminHv7203"));
        // The socket names and the lock file the copies in that folder use.
        programpaths::setOverride(dir_->path(), QStringLiteral("AdminHv7203"));
        servidores_.clear();
        for (int orden = 0; orden < InstanciaUnica::kNombres; ++orden)
            servidores_ << InstanciaUnica::NombreServidor(orden);
        bloqueo_ = InstanciaUnica::ArchivoBloqueo();
        programpaths::clearOverride();
    }

    void TearDown() override
    {
        for (QProcess* p : procesos_) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
            delete p;
        }
    }

    // Starts a copy without waiting for it to be under way. With `enEspera`, a shell stands
    // first in its place and runs the program once a line comes on its input (`soltar`).
    QProcess* lanzar(bool enEspera = false, const QProcessEnvironment& cambios = {})
    {
        auto* p = new QProcess;
        procesos_.push_back(p);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& clave : cambios.keys()) {
            if (cambios.value(clave).isEmpty())
                env.remove(clave);
            else
                env.insert(clave, cambios.value(clave));
        }
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("hv.instancia.info=true"));
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(dir_->path());
        if (enEspera)
            p->start(QStringLiteral("/bin/sh"),
                     {QStringLiteral("-c"), QStringLiteral("read linea && exec \"$0\""), programa_});
        else
            p->start(programa_, {});
        return p;
    }

    static void soltar(QProcess* p)
    {
        p->write("\n");
        p->closeWriteChannel();
    }

    QProcess* iniciar()
    {
        QProcess* p = lanzar();
        EXPECT_TRUE(p->waitForStarted(5000));
        return p;
    }

    // Waits at most `ms` until `cuantas` of the copies have ended; gives how many have.
    static int esperarFinales(const std::vector<QProcess*>& copias, int cuantas, int ms)
    {
        const auto terminadas = [&] {
            return int(std::count_if(copias.begin(), copias.end(), [](QProcess* p) {
                return p->state() == QProcess::NotRunning;
            }));
        };
        QEventLoop espera;
        QTimer limite;
        limite.setSingleShot(true);
        QObject::connect(&limite, &QTimer::timeout, &espera, &QEventLoop::quit);
        for (QProcess* p : copias)
            QObject::connect(p, &QProcess::finished, &espera, [&] {
                if (terminadas() >= cuantas)
                    espera.quit();
            });
        if (terminadas() < cuantas) {
            limite.start(ms);
            espera.exec();
        }
        return terminadas();
    }

    static void matar(QProcess* p)
    {
        if (p->state() != QProcess::NotRunning) {
            ::kill(pid_t(p->processId()), SIGKILL);
            p->waitForFinished(5000);
        }
    }

    // Waits until a copy of this user's listens on one of the folder's socket names.
    static bool escuchando(int ms = 10000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            for (const QString& nombre : servidores_) {
                QLocalSocket s;
                s.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
                s.connectToServer(nombre);
                ucred quien{};
                socklen_t largo = sizeof quien;
                if (s.waitForConnected(200)
                    && ::getsockopt(int(s.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &quien, &largo) == 0
                    && quien.uid == ::geteuid())
                    return true;
            }
            QThread::msleep(50);
        }
        return false;
    }

    // Starts two copies at the same moment; one must end, handing over, and the other run on.
    // The one left running is killed at the end.
    void dosCopiasALaVez()
    {
        constexpr int kCopias = 2;
        std::vector<QProcess*> copias;
        for (int i = 0; i < kCopias; ++i)
            copias.push_back(lanzar(true));
        for (QProcess* p : copias)
            ASSERT_TRUE(p->waitForStarted(5000));
        for (QProcess* p : copias)
            soltar(p);

        const int terminadas = esperarFinales(copias, kCopias - 1, 10000);
        std::string salida;
        for (QProcess* p : copias)
            if (p->state() != QProcess::NotRunning)
                salida += p->readAllStandardError().toStdString();
        if (terminadas != kCopias - 1) {
            for (QProcess* p : copias)
                matar(p);
            FAIL() << kCopias - terminadas << " copies keep running\n" << salida;
        }
        QProcess* sigue = nullptr;
        for (QProcess* p : copias) {
            if (p->state() != QProcess::NotRunning) {
                sigue = p;
                continue;
            }
            EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(p->exitCode(), 0);
            EXPECT_TRUE(p->readAllStandardError().contains("Instancia no deseada"));
        }
        // The one left is the running copy: it answers on the folder's socket.
        ASSERT_NE(sigue, nullptr);
        EXPECT_TRUE(escuchando()) << salida;
        EXPECT_EQ(sigue->state(), QProcess::Running);
        matar(sigue);
        EXPECT_FALSE(QFile::exists(dir_->filePath(QStringLiteral("AdminHv7203.dll"))));
        // The lock file is the user's alone.
        EXPECT_EQ(QFileInfo(bloqueo_).permissions() & 0x0077, QFileDevice::Permissions());
    }

    // Reads what the copy writes to its error output until the text comes, for at most `ms`.
    static QByteArray esperarTexto(QProcess* p, const QByteArray& texto, int ms = 5000)
    {
        QElapsedTimer t;
        t.start();
        QByteArray salida = p->readAllStandardError();
        while (t.elapsed() < ms && !salida.contains(texto)) {
            p->waitForReadyRead(100);
            salida += p->readAllStandardError();
        }
        return salida;
    }

    std::unique_ptr<QTemporaryDir> dir_;
    QString programa_;
    static inline QStringList servidores_;
    QString bloqueo_;
    std::vector<QProcess*> procesos_;
};

TEST_F(Instancia, SecondCopyBringsTheFirstToTheFrontAndEnds)
{
    QProcess* primera = iniciar();
    ASSERT_TRUE(escuchando()) << primera->readAllStandardError().toStdString();

    QProcess* segunda = iniciar();
    ASSERT_TRUE(segunda->waitForFinished(10000));
    EXPECT_EQ(segunda->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(segunda->exitCode(), 0);
    EXPECT_TRUE(segunda->readAllStandardError().contains("Instancia no deseada"));

    // The first copy, still at its login window, was asked to come to the front.
    QElapsedTimer t;
    t.start();
    QByteArray salida;
    while (t.elapsed() < 5000 && !salida.contains("traída al frente")) {
        primera->waitForReadyRead(200);
        salida += primera->readAllStandardError();
    }
    EXPECT_TRUE(salida.contains("traída al frente por una segunda copia")) << salida.toStdString();
    EXPECT_TRUE(salida.contains("frmLogin")) << salida.toStdString();
    EXPECT_EQ(primera->state(), QProcess::Running);
    // Neither copy wrote settings.
    EXPECT_FALSE(QFile::exists(dir_->filePath(QStringLiteral("AdminHv7203.dll"))));
}

TEST_F(Instancia, CopyThatEndedAbnormallyDoesNotBlockTheNextStart)
{
    QProcess* primera = iniciar();
    ASSERT_TRUE(escuchando());
    ::kill(pid_t(primera->processId()), SIGKILL); // its socket file stays behind
    primera->waitForFinished(5000);

    QProcess* nueva = iniciar();
    ASSERT_TRUE(escuchando()) << "the new copy runs as the first one";
    EXPECT_FALSE(nueva->waitForFinished(500));
    EXPECT_EQ(nueva->state(), QProcess::Running);

    // The new copy holds the claim now: a further copy hands over to it and ends.
    QProcess* otra = iniciar();
    ASSERT_TRUE(otra->waitForFinished(10000));
    EXPECT_EQ(otra->exitCode(), 0);
    EXPECT_TRUE(otra->readAllStandardError().contains("Instancia no deseada"));
    EXPECT_EQ(nueva->state(), QProcess::Running);
}

// Two copies started at the same moment, before either can take the folder: one runs, the
// other hands over to it and ends, every time. The one left running is then killed, so each
// new round also starts after a copy that died holding its claim.
TEST_F(Instancia, TwoCopiesStartedAtTheSameMomentLeaveOneRunning)
{
    for (int ronda = 1; ronda <= 10 && !HasFatalFailure(); ++ronda) {
        SCOPED_TRACE("ronda " + std::to_string(ronda));
        dosCopiasALaVez();
    }
}

// The same while the folder's socket path holds a socket that takes no call: every copy's
// look at it lasts until it gives up on it, so both copies look before either takes the
// folder. Looking first and taking after would leave both running.
TEST_F(Instancia, TwoCopiesSlowToFindTheSocketSilentLeaveOneRunning)
{
    for (int ronda = 1; ronda <= 3 && !HasFatalFailure(); ++ronda) {
        SCOPED_TRACE("ronda " + std::to_string(ronda));
        SocketMudo mudo(servidores_.front());
        ASSERT_TRUE(mudo.listo());
        dosCopiasALaVez();
    }
}

// What may stand where the lock file goes, put there by somebody else.
enum class EnElBloqueo {
    Nada,
    Enlace,         // a symbolic link to a file that does not exist
    Carpeta,        // a folder
    ArchivoAjeno,   // a file of another user's
};
struct AjenoCase {
    const char* nombre;
    EnElBloqueo bloqueo;
    bool socketAjeno;   // another user's socket holds the first socket name
};

// Whatever somebody else sets where the lock file or the socket stand is never followed,
// never written, and never keeps the program from starting: the first copy runs, a second
// one still brings it to the front and ends.
TEST_F(Instancia, WhatSomebodyElseSetsWhereTheClaimStandsIsLeftAlone)
{
    const AjenoCase casos[] = {
        {"a link where the lock goes", EnElBloqueo::Enlace, false},
        {"a folder where the lock goes", EnElBloqueo::Carpeta, false},
        {"another user's file where the lock goes", EnElBloqueo::ArchivoAjeno, false},
        {"another user's socket on the name", EnElBloqueo::Nada, true},
        {"a folder where the lock goes and another user's socket", EnElBloqueo::Carpeta, true},
    };
    const bool administrador = ::geteuid() == 0;
    int probados = 0;
    for (const AjenoCase& c : casos) {
        // Only the administrator can act as another user.
        if (!administrador && (c.socketAjeno || c.bloqueo == EnElBloqueo::ArchivoAjeno))
            continue;
        SCOPED_TRACE(c.nombre);
        ++probados;
        const QString destino = dir_->filePath(QStringLiteral("destino"));
        const QByteArray ajeno = QByteArrayLiteral("de otro usuario\n");
        QFile::remove(bloqueo_);
        switch (c.bloqueo) {
        case EnElBloqueo::Nada:
            break;
        case EnElBloqueo::Enlace:
            ASSERT_TRUE(QFile::link(destino, bloqueo_));
            break;
        case EnElBloqueo::Carpeta:
            ASSERT_TRUE(QDir().mkdir(bloqueo_));
            break;
        case EnElBloqueo::ArchivoAjeno: {
            QFile f(bloqueo_);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(ajeno);
            f.close();
            ASSERT_EQ(::chown(QFile::encodeName(bloqueo_).constData(), kOtroUsuario, kOtroUsuario), 0);
            ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                         | QFileDevice::ReadOther | QFileDevice::WriteOther));
            break;
        }
        }
        const QDateTime antes = QFileInfo(bloqueo_).lastModified();
        std::unique_ptr<SocketAjeno> socket;
        if (c.socketAjeno) {
            socket = std::make_unique<SocketAjeno>(servidores_.front());
            ASSERT_TRUE(socket->listo());
        }

        QProcess* primera = iniciar();
        ASSERT_TRUE(escuchando()) << primera->readAllStandardError().toStdString();
        QProcess* segunda = iniciar();
        ASSERT_TRUE(segunda->waitForFinished(10000));
        EXPECT_EQ(segunda->exitCode(), 0);
        EXPECT_TRUE(segunda->readAllStandardError().contains("Instancia no deseada"));
        const QByteArray salida = esperarTexto(primera, "traída al frente por una segunda copia");
        EXPECT_TRUE(salida.contains("traída al frente por una segunda copia")) << salida.toStdString();
        EXPECT_EQ(primera->state(), QProcess::Running);
        matar(primera);

        // What stood there stands as it was.
        const QFileInfo queda(bloqueo_);
        switch (c.bloqueo) {
        case EnElBloqueo::Nada:
            break;
        case EnElBloqueo::Enlace:
            EXPECT_TRUE(queda.isSymLink());
            EXPECT_FALSE(QFileInfo::exists(destino));
            break;
        case EnElBloqueo::Carpeta:
            EXPECT_TRUE(queda.isDir());
            EXPECT_TRUE(QDir(bloqueo_).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
            break;
        case EnElBloqueo::ArchivoAjeno:
            EXPECT_EQ(queda.ownerId(), kOtroUsuario);
            EXPECT_EQ(testsupport::readFile(bloqueo_), ajeno);
            EXPECT_EQ(queda.lastModified(), antes);
            break;
        }
        if (c.bloqueo == EnElBloqueo::Carpeta)
            QDir(bloqueo_).removeRecursively();
        else
            QFile::remove(bloqueo_);
    }
    EXPECT_GT(probados, 0);
}

// The environment of a copy: its runtime folder and its temporary folder.
enum class Runtime {
    Ninguno,   // no XDG_RUNTIME_DIR, as under su, cron or a plain ssh session; TMPDIR is a
               // folder of its own
    A,         // a private runtime folder, as a desktop session gives
    B,         // another private runtime folder
};
struct Entorno {
    Runtime runtime = Runtime::Ninguno;
    bool otroTmp = false;   // TMPDIR set to a folder of its own
};
struct EntornoCase {
    const char* nombre;
    Entorno primera;
    Entorno segunda;
};

void PrintTo(const EntornoCase& c, std::ostream* os)
{
    *os << c.nombre;
}

class InstanciaEntornos : public Instancia,
                          public ::testing::WithParamInterface<std::tuple<EntornoCase, bool>> {
protected:
    QProcessEnvironment Cambios(const Entorno& e)
    {
        QProcessEnvironment cambios;
        const QString runtime = e.runtime == Runtime::A   ? runtimeA_.path()
                                : e.runtime == Runtime::B ? runtimeB_.path()
                                                          : QString();
        cambios.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        // Without a runtime folder Qt makes one in the temporary folder: a folder of the test's
        // own, so that nothing is left in the shared one.
        const QString tmp = e.otroTmp                       ? otroTmp_.path()
                            : e.runtime == Runtime::Ninguno ? tmpSinRuntime_.path()
                                                            : QString();
        cambios.insert(QStringLiteral("TMPDIR"), tmp);
        return cambios;
    }

    QTemporaryDir runtimeA_, runtimeB_, otroTmp_, tmpSinRuntime_;   // made for this user alone
};

// Two copies of one folder, by one user, started from environments that differ as a desktop
// and a terminal differ: the one that runs first runs on and is brought to the front; the
// other ends. Whatever they claim is not in their runtime or temporary folders.
TEST_P(InstanciaEntornos, OneCopyRunsWhateverTheEnvironment)
{
    const auto& [caso, aLaVez] = GetParam();
    ASSERT_TRUE(runtimeA_.isValid() && runtimeB_.isValid() && otroTmp_.isValid() && tmpSinRuntime_.isValid());
    std::vector<QProcess*> copias;
    if (aLaVez) {
        copias = {lanzar(true, Cambios(caso.primera)), lanzar(true, Cambios(caso.segunda))};
        for (QProcess* p : copias)
            ASSERT_TRUE(p->waitForStarted(5000));
        for (QProcess* p : copias)
            soltar(p);
    } else {
        copias.push_back(lanzar(false, Cambios(caso.primera)));
        ASSERT_TRUE(copias[0]->waitForStarted(5000));
        QThread::sleep(3);
        ASSERT_EQ(copias[0]->state(), QProcess::Running) << copias[0]->readAllStandardError().toStdString();
        copias.push_back(lanzar(false, Cambios(caso.segunda)));
        ASSERT_TRUE(copias[1]->waitForStarted(5000));
    }

    const int terminadas = esperarFinales(copias, 1, 10000);
    QProcess* sigue = nullptr;
    for (QProcess* p : copias)
        if (p->state() != QProcess::NotRunning)
            sigue = p;
    if (terminadas != 1 || !sigue) {
        std::string salida;
        for (QProcess* p : copias)
            salida += p->readAllStandardError().toStdString();
        for (QProcess* p : copias)
            matar(p);
        FAIL() << 2 - terminadas << " copies keep running\n" << salida;
    }
    if (!aLaVez) {
        EXPECT_EQ(sigue, copias[0]) << "the copy that ran first runs on";
    }
    QProcess* termino = sigue == copias[0] ? copias[1] : copias[0];
    EXPECT_EQ(termino->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(termino->exitCode(), 0);
    EXPECT_TRUE(termino->readAllStandardError().contains("Instancia no deseada"));

    // The copy that runs on was asked to come to the front.
    const QByteArray salida = esperarTexto(sigue, "traída al frente por una segunda copia");
    EXPECT_TRUE(salida.contains("traída al frente por una segunda copia")) << salida.toStdString();
    EXPECT_EQ(sigue->state(), QProcess::Running);
    matar(sigue);

    // Nothing of the claim stands in the folders the environment named.
    for (const QTemporaryDir* d : {&runtimeA_, &runtimeB_, &otroTmp_}) {
        EXPECT_TRUE(QDir(d->path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            << d->path().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Entornos, InstanciaEntornos,
    ::testing::Combine(
        ::testing::Values(
            EntornoCase{"SameEnvironment", {Runtime::A}, {Runtime::A}},
            EntornoCase{"FirstWithRuntimeFolderSecondWithout", {Runtime::A}, {Runtime::Ninguno}},
            EntornoCase{"FirstWithoutRuntimeFolderSecondWith", {Runtime::Ninguno}, {Runtime::A}},
            EntornoCase{"EachWithARuntimeFolderOfItsOwn", {Runtime::A}, {Runtime::B}},
            EntornoCase{"SecondWithAnotherTmpdir", {Runtime::A}, {Runtime::A, true}}),
        ::testing::Bool()),
    [](const auto& i) {
        return std::string(std::get<0>(i.param).nombre)
               + (std::get<1>(i.param) ? "_AtTheSameMoment" : "_ThreeSecondsApart");
    });

} // namespace
