// Single instance: two real copies of the program, installed in a folder of their own.
#include "InstanciaUnica.h"
#include "ProgramPaths.h"
#include "TestPaths.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A socket standing at a path that takes no call: its queue of calls is full and nobody
// accepts them, so a caller waits until it gives up.
class SocketMudo {
public:
    explicit SocketMudo(const QString& ruta)
    {
        const QByteArray r = QFile::encodeName(ruta);
        sockaddr_un direccion{};
        direccion.sun_family = AF_UNIX;
        if (r.isEmpty() || size_t(r.size()) >= sizeof(direccion.sun_path))
            return;
        std::memcpy(direccion.sun_path, r.constData(), size_t(r.size()));
        ::unlink(r.constData());
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const auto* d = reinterpret_cast<const sockaddr*>(&direccion);
        if (fd_ < 0 || ::bind(fd_, d, sizeof direccion) != 0 || ::listen(fd_, 0) != 0)
            return;
        for (int i = 0; i < 64; ++i) {
            const int c = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (::connect(c, d, sizeof direccion) != 0) {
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
        // The socket name the copies in that folder use.
        programpaths::setOverride(dir_->path(), QStringLiteral("AdminHv7203"));
        servidor_ = InstanciaUnica::NombreServidor();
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
        QLocalServer::removeServer(servidor_); // the socket file of a killed copy
        QFile::remove(bloqueo_);
    }

    // Starts a copy without waiting for it to be under way. With `enEspera`, a shell stands
    // first in its place and runs the program once a line comes on its input (`soltar`).
    QProcess* lanzar(bool enEspera = false)
    {
        auto* p = new QProcess;
        procesos_.push_back(p);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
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

    // Waits until a copy listens on the folder's socket.
    bool escuchando(int ms = 10000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            QLocalSocket s;
            s.connectToServer(servidor_);
            if (s.waitForConnected(200))
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    // The path of the folder's socket.
    QString rutaSocket() const
    {
        QLocalServer::removeServer(servidor_); // a socket file left by a killed copy
        QLocalServer prueba;
        if (!prueba.listen(servidor_))
            return {};
        return prueba.fullServerName(); // the file goes when `prueba` closes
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

    std::unique_ptr<QTemporaryDir> dir_;
    QString programa_;
    QString servidor_;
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
        SocketMudo mudo(rutaSocket());
        ASSERT_TRUE(mudo.listo());
        dosCopiasALaVez();
    }
}

// A symbolic link standing where the lock file goes (anybody may make one in a shared
// temporary folder) is not followed: the file it names stays untouched, and the program still
// starts and still keeps a second copy out.
TEST_F(Instancia, LinkInPlaceOfTheLockFileIsNotFollowed)
{
    const QString destino = dir_->filePath(QStringLiteral("destino"));
    QFile::remove(bloqueo_);
    ASSERT_TRUE(QFile::link(destino, bloqueo_));

    QProcess* primera = iniciar();
    ASSERT_TRUE(escuchando()) << primera->readAllStandardError().toStdString();
    QProcess* segunda = iniciar();
    ASSERT_TRUE(segunda->waitForFinished(10000));
    EXPECT_TRUE(segunda->readAllStandardError().contains("Instancia no deseada"));
    EXPECT_EQ(primera->state(), QProcess::Running);
    EXPECT_FALSE(QFileInfo::exists(destino));
}

} // namespace
