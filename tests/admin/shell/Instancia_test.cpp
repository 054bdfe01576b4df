// Single instance: two real copies of the program, installed in a folder of their own.
#include "InstanciaUnica.h"
#include "ProgramPaths.h"
#include "TestPaths.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>
#include <csignal>

namespace {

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

    QProcess* iniciar()
    {
        auto* p = new QProcess;
        procesos_.push_back(p);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("hv.instancia.info=true"));
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(dir_->path());
        p->start(programa_, {});
        EXPECT_TRUE(p->waitForStarted(5000));
        return p;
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

    std::unique_ptr<QTemporaryDir> dir_;
    QString programa_;
    QString servidor_;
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
}

} // namespace
